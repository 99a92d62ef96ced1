/*
 * Stores and loads the primitive values and class headers of a song file. Both directions hand out
 * running indices in the same order, one for a class at its first appearance and one for each
 * object; if they differed in a single step, later records would name the wrong class. A fixed
 * table of classes links names, schemas and kinds, and records refer to its entries by address.
 */
#include "model/Archive.h"

#include <cstring>

#include "model/Effect.h"
#include "model/GtrString.h"
#include "model/Note.h"

namespace {

// Effects start at slot 2 in the order of EffectClasses(); SerialClassOfEffect computes slots from
// that order.
struct Registry {
  std::array<SerialClass, kSerialClassCount> classes{};
  Registry() {
    classes[0] = {CGtrString::kClassName, CGtrString::kSchema, ObjectKind::String, nullptr};
    classes[1] = {CNote::kClassName, CNote::kSchema, ObjectKind::Note, nullptr};
    const EffectClassInfo* effects = EffectClasses();
    for (int i = 0; i < kEffectClassCount; ++i)
      classes[2 + i] = {effects[i].name, CEffect::kSchema, ObjectKind::Effect, &effects[i]};
  }
};

const Registry& TheRegistry() {
  // Built on first use and kept until the program ends, so pointers to its entries stay valid.
  static const Registry registry;
  return registry;
}

[[noreturn]] void Fail(CArchiveException::Cause cause, const char* what) { throw CArchiveException(cause, what); }

}  // namespace

const SerialClass* SerialClasses() { return TheRegistry().classes.data(); }

const SerialClass* FindSerialClass(const std::string& name) {
  for (const SerialClass& c : TheRegistry().classes)
    if (name == c.name) return &c;
  return nullptr;
}

const SerialClass* SerialClassOfEffect(const char* className) {
  const EffectClassInfo* info = className ? FindEffectClassByName(className) : nullptr;
  if (!info) return nullptr;
  // The place in the effect table gives the slot, so info has to point into EffectClasses()
  // itself.
  return &TheRegistry().classes[2 + (info - EffectClasses())];
}

CArchive::CArchive() : m_storing(true) {}

CArchive::CArchive(const std::uint8_t* data, std::size_t size) : m_storing(false), m_data(data), m_size(size) {
  // With a size of 0 the first read of a null buffer fails as end of file.
  if (!data) m_size = 0;
}

std::uint32_t CArchive::TakeIndex() {
  // Past this the large forms could no longer tell classes from objects.
  if (m_nextIndex >= kBigClassTag) Fail(CArchiveException::kTooLarge, "too many objects");
  return m_nextIndex++;
}

// ---- storing

void CArchive::WriteByte(std::uint8_t v) { m_out.push_back(v); }

void CArchive::WriteWord(std::uint16_t v) {
  m_out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  m_out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void CArchive::WriteDWord(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) m_out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// The length takes the shortest form that holds it: 254 fits one byte, 300 is written FF 2C 01 in
// hex, and from 0xFFFE on FF FF FF comes before four bytes. 0xFFFE itself marks another kind of
// string and so cannot be a length.
void CArchive::WriteString(const std::string& s) {
  const std::size_t n = s.size();
  if (n < 0xFF) {
    WriteByte(static_cast<std::uint8_t>(n));
  } else if (n < 0xFFFE) {
    WriteByte(0xFF);
    WriteWord(static_cast<std::uint16_t>(n));
  } else {
    if (n > 0xFFFFFFFFu) Fail(CArchiveException::kTooLarge, "string too long");
    WriteByte(0xFF);
    WriteWord(0xFFFF);
    WriteDWord(static_cast<std::uint32_t>(n));
  }
  m_out.insert(m_out.end(), s.begin(), s.end());
}

void CArchive::WriteCount(std::size_t count) {
  // 0xFFFF announces the long form, so a count of exactly 65535 already needs it.
  if (count < 0xFFFF) {
    WriteWord(static_cast<std::uint16_t>(count));
    return;
  }
  if (count > 0xFFFFFFFFu) Fail(CArchiveException::kTooLarge, "count too large");
  WriteWord(0xFFFF);
  WriteDWord(static_cast<std::uint32_t>(count));
}

void CArchive::WriteObjectHeader(const SerialClass& cls) {
  // The slot comes from the address, so cls must be an entry of SerialClasses(), not a copy.
  const std::size_t slot = static_cast<std::size_t>(&cls - SerialClasses());
  if (slot >= m_storedIndex.size()) Fail(CArchiveException::kBadClass, "class not registered");
  const std::uint32_t known = m_storedIndex[slot];
  // Indices start at 1, which leaves 0 free for "not yet written". The first record of a new
  // archive spells out its class, which gets index 1, and its object gets 2; the next of that
  // class is just the tag 0x8001.
  if (known == 0) {
    const std::size_t len = std::strlen(cls.name);
    WriteWord(kNewClassTag);
    WriteWord(static_cast<std::uint16_t>(cls.schema));
    WriteWord(static_cast<std::uint16_t>(len));
    m_out.insert(m_out.end(), cls.name, cls.name + len);
    m_storedIndex[slot] = TakeIndex();
  } else if (known < kBigObjectTag) {
    WriteWord(static_cast<std::uint16_t>(kClassTag | known));
  } else {
    // Index 0x7FFF in the short form would give 0xFFFF, the new-class tag, so the long form starts
    // there.
    WriteWord(kBigObjectTag);
    WriteDWord(kBigClassTag | known);
  }
  TakeIndex();  // the object itself
}

// ---- loading

void CArchive::FailEndOfFile() { Fail(CArchiveException::kEndOfFile, "unexpected end of file"); }

std::uint32_t CArchive::ReadDWord() {
  Need(4);
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | m_data[m_pos + static_cast<std::size_t>(i)];
  m_pos += 4;
  return v;
}

std::string CArchive::ReadString() {
  std::size_t len = ReadByte();
  if (len == 0xFF) {
    const std::uint16_t w = ReadWord();
    // 0xFFFE announces the wide-character form, which our files never use.
    if (w == 0xFFFE) Fail(CArchiveException::kBadValue, "wide-character string");
    len = w == 0xFFFF ? ReadDWord() : w;
  }
  // Checked before the string is made, so a false length cannot cause a large allocation.
  Need(len);
  std::string s(reinterpret_cast<const char*>(m_data + m_pos), len);
  m_pos += len;
  return s;
}

void CArchive::FailCountExceedsData() { Fail(CArchiveException::kEndOfFile, "count exceeds the data"); }

// Starts from the tag again, since the inline lookup moves nothing when it finds no match.
const SerialClass& CArchive::ReadObjectHeaderSlow(ObjectKind expected) {
  const std::uint16_t tag = ReadWord();
  const SerialClass* cls = nullptr;
  std::uint32_t index;
  if (tag == kNewClassTag) {
    const std::uint16_t schema = ReadWord();
    const std::uint16_t len = ReadWord();
    if (len > kMaxClassNameLength) Fail(CArchiveException::kBadClass, "class name too long");
    Need(len);
    const std::string name(reinterpret_cast<const char*>(m_data + m_pos), len);
    m_pos += len;
    cls = FindSerialClass(name);
    if (!cls) Fail(CArchiveException::kBadClass, "unknown class");
    if (schema != cls->schema) Fail(CArchiveException::kBadSchema, "schema mismatch");
    index = TakeIndex();
    // Later records look the class up by this index.
    m_loadedClasses.emplace_back(index, cls);
  } else {
    if (tag == kBigObjectTag) {
      const std::uint32_t big = ReadDWord();
      // Without the top bit the index would name an object, not a class.
      if (!(big & kBigClassTag)) Fail(CArchiveException::kBadRecord, "object reference");
      index = big & ~kBigClassTag;
    } else {
      if (tag == kNullTag) Fail(CArchiveException::kBadRecord, "null record");
      if (!(tag & kClassTag)) Fail(CArchiveException::kBadRecord, "object reference");
      index = tag & ~kClassTag;
    }
    for (const auto& entry : m_loadedClasses)
      if (entry.first == index) {
        cls = entry.second;
        break;
      }
    // Also catches an index that was given to an object.
    if (!cls) Fail(CArchiveException::kBadIndex, "index names no class");
  }
  if (cls->kind != expected) Fail(CArchiveException::kBadClass, "class of the wrong kind");
  TakeIndex();  // the object itself
  // Lets the next record of this class take the inline path, even if this one spelled the class
  // out. Index 1 gives tag 0x8001 and slot 1; index 65 shares that slot and replaces it.
  if (index < kBigObjectTag) {
    const auto shortTag = static_cast<std::uint16_t>(kClassTag | index);
    m_shortTags[shortTag % m_shortTags.size()] = {shortTag, cls};
  }
  return *cls;
}
