#pragma once
// The object archive the song files are written in: little-endian numbers,
// counted strings, counted collections and self-describing object records.
// One running index, starting at 1, numbers every class written for the first
// time and every object, so that later records can name a class by index.
//
// Storing appends to a byte buffer; loading reads from a byte range that the
// caller keeps alive. Every read checks the remaining length first, so a
// count or length read from a file never reserves memory by itself: it fails
// at the end of the data instead. Any malformed input throws
// CArchiveException.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct EffectClassInfo;

// Thrown for every kind of malformed content; the user sees one message.
class CArchiveException : public std::runtime_error {
 public:
  enum Cause {
    kEndOfFile,
    kBadClass,   // unknown name, name of 64+ characters, wrong kind for its place
    kBadSchema,
    kBadIndex,   // a class index that names no class read so far
    kBadRecord,  // null record or back-reference, which our files never hold
    kBadValue,   // a field whose value breaks the song's structure
    kTooLarge,   // more than the format can express (storing)
  };
  CArchiveException(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) {}
  Cause GetCause() const { return m_cause; }

 private:
  Cause m_cause;
};

// What may stand at a place of the file.
enum class ObjectKind { String, Note, Effect };

// One serialisable class: its file name, schema and kind.
struct SerialClass {
  const char* name;
  int schema;
  ObjectKind kind;
  const EffectClassInfo* effect;  // the effect kind; nullptr for strings and notes
};

constexpr int kSerialClassCount = 30;
// CGtrString, CNote, then the 28 effect kinds in the order of EffectClasses().
const SerialClass* SerialClasses();
const SerialClass* FindSerialClass(const std::string& name);
// The class record of an effect kind (by its class name), or nullptr.
const SerialClass* SerialClassOfEffect(const char* className);

class CArchive {
 public:
  // Archive tags of the object records.
  static constexpr std::uint16_t kNullTag = 0x0000;
  static constexpr std::uint16_t kNewClassTag = 0xFFFF;
  static constexpr std::uint16_t kClassTag = 0x8000;
  static constexpr std::uint16_t kBigObjectTag = 0x7FFF;
  static constexpr std::uint32_t kBigClassTag = 0x80000000u;
  // A class name must fit a buffer of this size with its terminator.
  static constexpr std::size_t kMaxClassNameLength = 63;

  // An archive that stores into its own buffer.
  CArchive();
  // An archive that loads from [data, data + size).
  CArchive(const std::uint8_t* data, std::size_t size);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsStoring() const { return m_storing; }
  bool IsLoading() const { return !m_storing; }

  // Storing.
  void WriteByte(std::uint8_t v);
  void WriteWord(std::uint16_t v);
  void WriteDWord(std::uint32_t v);
  void WriteInt32(std::int32_t v) { WriteDWord(static_cast<std::uint32_t>(v)); }
  void WriteString(const std::string& s);
  void WriteCount(std::size_t count);
  // The class part of an object record; the object takes the next index.
  void WriteObjectHeader(const SerialClass& cls);
  const std::vector<std::uint8_t>& Buffer() const { return m_out; }
  std::vector<std::uint8_t> TakeBuffer() { return std::move(m_out); }

  // Loading. The small reads are inline: a song file is mostly bytes and words.
  std::uint8_t ReadByte() {
    Need(1);
    return m_data[m_pos++];
  }
  std::uint16_t ReadWord() {
    Need(2);
    const auto v = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return v;
  }
  // The next n bytes, which the caller decodes itself.
  const std::uint8_t* ReadBytes(std::size_t n) {
    Need(n);
    const std::uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
  }
  std::uint32_t ReadDWord();
  std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadDWord()); }
  std::string ReadString();
  // A count of items that each take at least minItemBytes of the remaining
  // data: a count the data cannot hold fails here, before anything is made.
  std::size_t ReadCount(std::size_t minItemBytes) {
    std::size_t count = ReadWord();
    if (count == 0xFFFF) count = ReadDWord();
    // Counts and sizes are below 2^32 and 2^16: the product cannot overflow,
    // and most counts (a note's effects) are 0.
    if (count > 0 && static_cast<std::uint64_t>(count) * minItemBytes > Remaining()) FailCountExceedsData();
    return count;
  }
  // Reads the class part of an object record and returns its class, which
  // must be of the kind expected at this place.
  const SerialClass& ReadObjectHeader(ObjectKind expected) {
    // Nearly every record names a class read before in the short form: those
    // are looked up in a small table of the forms met so far.
    if (Remaining() >= 2 && m_nextIndex < kBigClassTag) {
      const auto tag = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
      const ShortClassTag& known = m_shortTags[tag % m_shortTags.size()];
      if (known.cls && known.tag == tag && known.cls->kind == expected) {
        m_pos += 2;
        ++m_nextIndex;  // the object itself
        return *known.cls;
      }
    }
    return ReadObjectHeaderSlow(expected);
  }
  std::size_t Remaining() const { return m_size - m_pos; }
  std::size_t Position() const { return m_pos; }

  // The next running index (for tests of the index forms).
  std::uint32_t NextIndex() const { return m_nextIndex; }

 private:
  void Need(std::size_t bytes) const {
    if (bytes > m_size - m_pos) FailEndOfFile();
  }
  [[noreturn]] static void FailEndOfFile();
  [[noreturn]] static void FailCountExceedsData();
  const SerialClass& ReadObjectHeaderSlow(ObjectKind expected);
  std::uint32_t TakeIndex();

  bool m_storing;
  std::uint32_t m_nextIndex = 1;
  // Storing: the index each class was given, 0 while it is unwritten.
  std::array<std::uint32_t, kSerialClassCount> m_storedIndex{};
  std::vector<std::uint8_t> m_out;
  // Loading: the classes read so far with their indices.
  std::vector<std::pair<std::uint32_t, const SerialClass*>> m_loadedClasses;
  // Short known-class tags met so far and their classes, by tag modulo the
  // size (a clash only sends the record the long way).
  struct ShortClassTag {
    std::uint16_t tag = 0;
    const SerialClass* cls = nullptr;
  };
  std::array<ShortClassTag, 64> m_shortTags{};
  const std::uint8_t* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_pos = 0;
};
