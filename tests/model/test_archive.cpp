// The object archive: counted strings and counts in all their forms, object
// records with the one running index, and the reader's refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/Archive.h"
#include "model/Effect.h"
#include "model/GtrString.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One byte per character, with neither a length nor a terminator; callers put the length in front
// themselves.
Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Builds by hand the record that introduces a class: the tag 0xFFFF, the schema and the name
// length as 16-bit words with the low byte first, then the bare name. "CNote" with schema 1
// becomes FF FF 01 00 05 00 and five letters.
Bytes NewClass(const std::string& name, std::uint16_t schema) {
  const auto len = static_cast<std::uint16_t>(name.size());
  return Concat({{0xFF, 0xFF, static_cast<std::uint8_t>(schema), static_cast<std::uint8_t>(schema >> 8),
                  static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8)},
                 Ascii(name)});
}

// Pass only registered names, since the result is dereferenced. The reference is to the registry's
// own entry, so tests can compare classes by address.
const SerialClass& ClassNamed(const char* name) {
  const SerialClass* c = FindSerialClass(name);
  EXPECT_NE(c, nullptr) << name;
  return *c;
}

TEST(ArchiveRegistry, HoldsTheThirtyClassesWithTheirSchemasAndKinds) {
  std::set<std::string> names;
  for (int i = 0; i < kSerialClassCount; ++i) {
    const SerialClass& c = SerialClasses()[i];
    names.insert(c.name);
    // Looking the name up must lead back to this very entry, so a second entry under the same name
    // would fail here.
    EXPECT_EQ(FindSerialClass(c.name), &c);
    EXPECT_EQ(c.schema, std::string(c.name) == "CNote" ? 1 : 0) << c.name;
    if (c.kind == ObjectKind::Effect) {
      ASSERT_NE(c.effect, nullptr);
      EXPECT_STREQ(c.effect->name, c.name);
      EXPECT_EQ(SerialClassOfEffect(c.name), &c);
    }
  }
  // The set drops duplicates, so this counts distinct names.
  EXPECT_EQ(names.size(), 30u);
  EXPECT_EQ(ClassNamed("CGtrString").kind, ObjectKind::String);
  EXPECT_EQ(ClassNamed("CNote").kind, ObjectKind::Note);
  // Classes that never stand in an object record are unknown to the reader.
  for (const char* name : {"CEffect", "CStave", "CPlektrixDoc", "CTextEffect", "cnote", ""})
    EXPECT_EQ(FindSerialClass(name), nullptr) << name;
}

// The prefix is one byte up to 254, then 0xFF and a 16-bit length, then 0xFF 0xFFFF and a 32-bit
// length. Each string is written, compared byte by byte at its prefix and read back.
TEST(Archive, CountedStringsUseTheirThreePrefixForms) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // The lengths sit on both sides of each change of form. 255 cannot be a single byte because 0xFF
  // is the escape. 0xFFFE already takes the 32-bit form: as a word it would give FF FE FF, the
  // start of a wide-character string, which the reader refuses.
  const Case cases[] = {
      {0, {0x00}},
      {5, {0x05}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0x12345, {0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    std::string s(c.length, 'x');
    // A last byte outside ASCII shows that bytes pass through unconverted and that the string is
    // kept to its very end.
    if (!s.empty()) s.back() = '\xBE';
    CArchive out;
    out.WriteString(s);
    const Bytes& b = out.Buffer();
    ASSERT_EQ(b.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix) << c.length;
    CArchive in(b.data(), b.size());
    EXPECT_EQ(in.ReadString(), s) << c.length;
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(Archive, CountsUseTheWordOrTheEscapedFourByteForm) {
  struct Case {
    std::size_t count;
    Bytes bytes;
  };
  // Only 0xFFFF is the escape here, so 0xFFFE still fits the word, unlike in string lengths. The
  // count 0xFFFF itself has to be escaped.
  const Case cases[] = {
      {0, {0x00, 0x00}},
      {7, {0x07, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x123456, {0xFF, 0xFF, 0x56, 0x34, 0x12, 0x00}},
  };
  for (const Case& c : cases) {
    CArchive out;
    out.WriteCount(c.count);
    EXPECT_EQ(out.Buffer(), c.bytes) << c.count;
    CArchive in(c.bytes.data(), c.bytes.size());
    // With 0 as the argument, a count is accepted although no data follows it; the refusal test
    // further down passes 2 and expects an oversized count to throw.
    EXPECT_EQ(in.ReadCount(0), c.count);
  }
}

TEST(Archive, ReaderAcceptsLongerPrefixFormsThanNeeded) {
  // The writer would store this length as the single byte 02; both longer spellings must give the
  // same string.
  const Bytes word = {0xFF, 0x02, 0x00, 'h', 'i'};
  const Bytes dword = {0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 'h', 'i'};
  for (const Bytes& b : {word, dword}) {
    CArchive in(b.data(), b.size());
    EXPECT_EQ(in.ReadString(), "hi");
  }
}

// A class takes an index when first written and its object takes the next one; later objects of
// that class take one index each. Writer and reader must count alike, or later class references
// would point at the wrong entry.
TEST(Archive, ClassesAndObjectsShareOneRunningIndex) {
  CArchive out;
  const SerialClass& str = ClassNamed("CGtrString");
  const SerialClass& note = ClassNamed("CNote");
  out.WriteObjectHeader(str);   // class 1, object 2
  out.WriteObjectHeader(note);  // class 3, object 4
  out.WriteObjectHeader(str);   // object 5
  out.WriteObjectHeader(note);  // object 6
  EXPECT_EQ(out.NextIndex(), 7u);
  // A known class is named by its index with the top bit set: class 1 is 0x8001, stored as 01 80,
  // and class 3 is 0x8003, stored as 03 80.
  const Bytes expected = Concat({NewClass("CGtrString", 0), NewClass("CNote", 1), {0x01, 0x80, 0x03, 0x80}});
  EXPECT_EQ(out.Buffer(), expected);

  CArchive in(expected.data(), expected.size());
  EXPECT_EQ(&in.ReadObjectHeader(ObjectKind::String), &str);
  EXPECT_EQ(&in.ReadObjectHeader(ObjectKind::Note), &note);
  EXPECT_EQ(&in.ReadObjectHeader(ObjectKind::String), &str);
  EXPECT_EQ(&in.ReadObjectHeader(ObjectKind::Note), &note);
  EXPECT_EQ(in.NextIndex(), 7u);
}

TEST(Archive, AClassFirstWrittenPastIndex7FFEIsNamedInTheLargeForm) {
  const SerialClass& note = ClassNamed("CNote");
  const SerialClass& tap = ClassNamed("CTap");
  const SerialClass& bend = ClassNamed("CBend");
  CArchive out;
  out.WriteObjectHeader(bend);  // class 1, object 2: stays in the small form
  while (out.NextIndex() < 0x7FFF) out.WriteObjectHeader(note);
  // The loop stops with 0x7FFF as the next index, so CTap gets exactly that. In the small form it
  // would be 0x8000 | 0x7FFF = 0xFFFF, the tag of a new class.
  const std::uint32_t tapIndex = out.NextIndex();
  out.WriteObjectHeader(tap);
  // Taken after CTap's first record, which spells out the name, so the tail holds only the two
  // references by index.
  const std::size_t before = out.Buffer().size();
  out.WriteObjectHeader(tap);
  out.WriteObjectHeader(bend);
  const Bytes& b = out.Buffer();
  const Bytes tail(b.begin() + static_cast<std::ptrdiff_t>(before), b.end());
  const std::uint32_t big = 0x80000000u | tapIndex;
  // The tag 0x7FFF announces a 32-bit index with its top bit set: 0x80007FFF is stored as FF 7F 00
  // 80. CBend keeps the short 01 80, because the form depends on the class's own index and not on
  // how far the running index has come.
  const Bytes expectedTail = {0xFF, 0x7F, static_cast<std::uint8_t>(big), static_cast<std::uint8_t>(big >> 8),
                              static_cast<std::uint8_t>(big >> 16), static_cast<std::uint8_t>(big >> 24),
                              0x01, 0x80};
  EXPECT_EQ(tail, expectedTail);

  CArchive in(b.data(), b.size());
  EXPECT_EQ(&in.ReadObjectHeader(ObjectKind::Effect), &bend);
  while (in.NextIndex() < 0x7FFF) ASSERT_EQ(&in.ReadObjectHeader(ObjectKind::Note), &note);
  EXPECT_EQ(&in.ReadObjectHeader(ObjectKind::Effect), &tap);
  EXPECT_EQ(&in.ReadObjectHeader(ObjectKind::Effect), &tap);
  EXPECT_EQ(&in.ReadObjectHeader(ObjectKind::Effect), &bend);
  EXPECT_EQ(in.Remaining(), 0u);
}

// 0xFFFF is the smallest count that needs the escape, checked here through a whole string of notes
// instead of a bare count.
TEST(Archive, AStringOf0xFFFFNotesWritesTheEscapedCount) {
  CGtrString s(3, false, 4);
  s.m_noteName = "G";
  for (int i = 0; i < 0xFFFF; ++i) s.AppendPosition(8);
  // One note that differs from its neighbours shows on reading back that positions have not
  // shifted.
  s.m_notes[100]->m_fret = 12;
  CArchive out;
  s.Serialize(out);
  const Bytes& b = out.Buffer();
  // number, name "G", then the count.
  const Bytes head = {0x03, 0x01, 'G', 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
  ASSERT_GT(b.size(), head.size());
  EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(head.size())), head);

  CArchive in(b.data(), b.size());
  CGtrString back;
  back.Serialize(in);
  EXPECT_EQ(back.GetNoteCount(), 0xFFFF);
  EXPECT_EQ(back.NoteAt(100)->m_fret, 12);
  // 0xFFFE is the last index of 0xFFFF notes.
  EXPECT_EQ(back.NoteAt(0xFFFE)->m_duration, 8);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Archive, ReaderRefusesMalformedRecords) {
  using C = CArchiveException;
  // Reading this record fills index 1 with the class and index 2 with its object; the cases below
  // refer to those two.
  const Bytes stringClass = NewClass("CGtrString", 0);
  struct Case {
    const char* what;
    Bytes bytes;
    ObjectKind expected;  // kind wanted at the last record
    int records;          // records to read
    C::Cause cause;
  };
  // A tag without the top bit points back at an object, as 0x0002 does, and is refused as a bad
  // record. With the top bit it must name a class: 0x8005 is not yet assigned, 0x8002 is the
  // object, and 0x8000 is index zero. The cut cases end inside a tag, a name or a large index.
  const Case cases[] = {
      {"null record", {0x00, 0x00}, ObjectKind::String, 1, C::kBadRecord},
      {"back-reference", Concat({stringClass, {0x02, 0x00}}), ObjectKind::String, 2, C::kBadRecord},
      {"large back-reference", Concat({stringClass, {0xFF, 0x7F, 0x02, 0, 0, 0}}), ObjectKind::String, 2,
       C::kBadRecord},
      {"index names nothing", Concat({stringClass, {0x05, 0x80}}), ObjectKind::String, 2, C::kBadIndex},
      {"index names an object", Concat({stringClass, {0x02, 0x80}}), ObjectKind::String, 2, C::kBadIndex},
      {"index zero", {0x00, 0x80}, ObjectKind::String, 1, C::kBadIndex},
      {"large index names nothing", Concat({stringClass, {0xFF, 0x7F, 0x09, 0, 0, 0x80}}), ObjectKind::String, 2,
       C::kBadIndex},
      {"unknown class", NewClass("CGtrStrinX", 0), ObjectKind::String, 1, C::kBadClass},
      {"abstract base class", NewClass("CEffect", 0), ObjectKind::Effect, 1, C::kBadClass},
      {"name of 64 characters", NewClass(std::string(64, 'C'), 0), ObjectKind::String, 1, C::kBadClass},
      {"schema mismatch", NewClass("CNote", 0), ObjectKind::Note, 1, C::kBadSchema},
      {"effect schema mismatch", NewClass("CTap", 1), ObjectKind::Effect, 1, C::kBadSchema},
      {"note where a string belongs", NewClass("CNote", 1), ObjectKind::String, 1, C::kBadClass},
      {"string where a note belongs", NewClass("CGtrString", 0), ObjectKind::Note, 1, C::kBadClass},
      {"effect where a note belongs", NewClass("CTap", 0), ObjectKind::Note, 1, C::kBadClass},
      {"known class of the wrong kind", Concat({stringClass, {0x01, 0x80}}), ObjectKind::Note, 2, C::kBadClass},
      {"cut in the tag", {0xFF}, ObjectKind::String, 1, C::kEndOfFile},
      {"cut in the name", Bytes(stringClass.begin(), stringClass.end() - 1), ObjectKind::String, 1, C::kEndOfFile},
      {"cut in the large index", {0xFF, 0x7F, 0x01, 0x00}, ObjectKind::String, 1, C::kEndOfFile},
  };
  for (const Case& c : cases) {
    CArchive in(c.bytes.data(), c.bytes.size());
    try {
      // The records before the last are valid strings that only fill the index table; the refusal
      // is expected from the last one.
      for (int i = 1; i < c.records; ++i) in.ReadObjectHeader(ObjectKind::String);
      in.ReadObjectHeader(c.expected);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.GetCause(), c.cause) << c.what << ": " << e.what();
    }
  }
}

TEST(Archive, LengthsAndCountsTheDataCannotHoldFailBeforeAnythingIsMade) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool isCount;
  };
  // Each length or count either claims more than the bytes behind it or is itself incomplete,
  // except the wide-character marker, which is refused as such. Only the exception type is checked
  // here, not its cause.
  const Case cases[] = {
      {"string of 4 billion", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, false},
      {"string longer than the data", {0x05, 'a', 'b'}, false},
      {"word length past the end", {0xFF, 0x10, 0x00, 'a'}, false},
      {"wide-character string", {0xFF, 0xFE, 0xFF, 0x01, 'a', 0x00}, false},
      {"count of 4 billion", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, true},
      {"count cut short", {0xFF, 0xFF, 0x01}, true},
  };
  for (const Case& c : cases) {
    CArchive in(c.bytes.data(), c.bytes.size());
    if (c.isCount)
      EXPECT_THROW(in.ReadCount(2), CArchiveException) << c.what;
    else
      EXPECT_THROW(in.ReadString(), CArchiveException) << c.what;
  }
}

}  // namespace
