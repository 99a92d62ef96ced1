// The song file: the worked example byte for byte, round trips of every
// effect kind and value, refusal of malformed files with the document left
// alone, the fallbacks for stored values out of range, and saving that never
// destroys the previous file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDirFixture.h"
#include "model/DocumentDump.h"
#include "model/DocumentFile.h"
#include "model/PlektrixDoc.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened reads as empty, so a missing one makes a byte comparison fail
// instead of stopping the run with an exception.
Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes when the function returns, so the bytes can be read back right after the call.
// Earlier contents are cut off first.
void WriteBytes(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Reads the file afresh on each call, so a test may patch its copy without affecting the others.
Bytes Fixture() { return ReadBytes(fs::path(PLK_TEST_DATA) / "new-default.plkt"); }

// Writes the low byte first, over four existing bytes, so nothing behind them moves. The cast to
// unsigned comes before the shift: -25 is 0xFFFFFFE7 and is stored as E7 FF FF FF. The caller must
// leave room for all four bytes.
void PutInt32(Bytes& b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// Everything behind the spot moves by the difference in length: two bytes replaced by six shift it
// by four. The offset constants for later fields no longer hold after such a call.
void Splice(Bytes& b, std::size_t at, std::size_t erase, const Bytes& insert) {
  b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + erase));
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), insert.begin(), insert.end());
}

// Keeps every hint in order, so a test can demand exactly one notification or none. It lives on
// the test's stack and is registered by address, so it is removed again before it goes away.
struct HintRecorder : IDocObserver {
  std::vector<int> hints;
  void OnUpdate(int hint) override { hints.push_back(hint); }
};

// Offsets in the worked example.
constexpr std::size_t kOffStavesPerPage = 7, kOffNumStrings = 11, kOffPositionWidth = 15;
constexpr std::size_t kOffStaveSpacing = 23, kOffStringSpacing = 27, kOffRootNote = 33;
// kOffMidi is the first of seven 32-bit values in a row: volume, instrument, tempo, ring notes,
// pan, reverb and chorus, four bytes apart.
constexpr std::size_t kOffCustomTuning = 34, kOffMidi = 38;
// The count at 109 takes two bytes. The first string then brings its class record: name length at
// 115 and ten characters from 117 to 126, which puts the string's own data at 127.
constexpr std::size_t kOffStringCount = 109, kOffNoteClassSchema = 134;
constexpr std::size_t kOffFirstStringNumber = 127, kOffFirstNoteCount = 130, kOffFirstFret = 143;
constexpr std::size_t kOffFirstNoteString = 145, kOffFirstDuration = 146, kOffFirstEffectCount = 147;
// The second string names its class by index, so its record is much shorter. It starts with a
// two-byte class reference at 149, and its single note starts with another at 156.
constexpr std::size_t kOffSecondString = 149, kOffSecondName = 153, kOffSecondNoteClass = 156;

// Gives each kind that carries a text or number a telling value, so that a mix-up between classes
// or a dropped value shows after loading. The remaining kinds come from the class table as they
// are.
std::unique_ptr<CEffect> MakeEffect(const EffectClassInfo& info, int k) {
  const std::string name = info.name;
  const std::string label = std::string("\xBC\xBD\xBE ") + name;  // bytes 188..190
  if (name == "CBend") return std::make_unique<CBend>("Full");
  if (name == "CBendPreBend") return std::make_unique<CBendPreBend>(label);
  if (name == "CBendPreBendRelease") return std::make_unique<CBendPreBendRelease>("\xBD");
  if (name == "CComment") return std::make_unique<CComment>(label);
  if (name == "CTremoloDip") return std::make_unique<CTremoloDip>("-1/2");
  if (name == "CTremoloDive") return std::make_unique<CTremoloDive>(label);
  // The direction depends on k, and the legato slide uses the opposite formula, so the values
  // stored are not simply the same constant.
  if (name == "CSlide") return std::make_unique<CSlide>(k % 2);
  if (name == "CLegatoSlide") return std::make_unique<CLegatoSlide>(1 - k % 2);
  // 287 does not fit in one byte, so a tempo stored too narrowly would come back changed.
  if (name == "CTempo") return std::make_unique<CTempo>(287);
  if (name == "CSeparatorRepeatStart") return std::make_unique<CSeparatorRepeatStart>(7);
  return info.create();
}

class DocumentFileTest : public DocumentTest {
 protected:

  // A song with every effect kind (column items at column positions), all
  // value kinds, a note with four effects, ghost, muffled and empty notes,
  // varied durations and texts with bytes outside ASCII.
  static void FillRichSong(CPlektrixDoc& d) {
    d.m_title = "Caf\xE9 \x80 \"quoted\"\\";
    d.m_artist = "The \xBC\xBD\xBE Band";
    // 300 characters are more than a one-byte length can tell, so this title needs the longer
    // length form: 0xFF followed by a two-byte count.
    d.m_album = std::string(300, 'a');
    d.m_writtenBy = "Writer\ttab";
    d.m_transcribedBy = "Tran Scriber";
    d.m_copyrightYear = "1999";
    d.m_midiInstrument = 29;
    d.m_midiVolume = 90;
    d.m_midiTempo = 133;
    d.m_midiPan = 10;
    d.m_midiReverb = 0;
    d.m_midiChorus = 127;
    d.m_midiRingNotes = 1;
    d.m_rootNote = "D";
    d.m_customTuning = 1;
    d.m_tabFont = LogFont::Make("Liberation Sans Narrow", -12, 700, true);
    CStave& s = d.m_song;
    const int durations[] = {1, 2, 4, 8, 16};
    const EffectClassInfo* kinds = EffectClasses();
    for (int k = 0; k < kEffectClassCount; ++k) {
      s.AppendPosition(durations[k % 5]);
      // The append goes behind the old end position, which is then free to fill. Starting from a
      // new document, kind k therefore lands on position k, and the code below relies on that.
      const int pos = s.GetPositionCount() - 2;  // keep an empty end position
      // Cycles through strings 1 to 6. String 7, not in use by default, gets its own item further
      // down.
      const int string = k % 6 + 1;
      std::unique_ptr<CEffect> e = MakeEffect(kinds[k], k);
      // Kinds of group 3 take up a whole column. All strings, the unused one included, must carry
      // the marker, because the reader refuses a column that covers only some of them.
      if (e->GroupDigit() == '3') {
        for (auto& str : s.m_strings) str->NoteAt(pos)->m_fret = kFretColumn;
      } else if (e->NeedsFret()) {
        // The remainder keeps the fret within 0 to 24, the range the reader accepts.
        s.NoteAt(pos, string)->m_fret = k % 25;
      }  // standalone kinds stay on an empty note
      s.NoteAt(pos, string)->m_effects.push_back(std::move(e));
    }
    // Four effects of four groups on one note, a comment on a column.
    s.AppendPosition(4);
    // This is the position after the last kind, index 28, which the round-trip test looks up by
    // that number.
    int pos = s.GetPositionCount() - 2;
    CNote* full = s.NoteAt(pos, 2);
    full->m_fret = 24;
    full->m_ghost = 1;
    full->m_effects.push_back(std::make_unique<CBend>("1/2"));
    full->m_effects.push_back(std::make_unique<CHarmonicNatural>());
    // 260 bytes again go past the one-byte length, this time inside an effect and with a byte
    // above 127.
    full->m_effects.push_back(std::make_unique<CComment>(std::string(260, '\xE9')));
    full->m_effects.push_back(std::make_unique<CTap>());
    s.NoteAt(pos, 3)->m_fret = kFretMuffled;
    s.NoteAt(pos, 4)->m_fret = 0;
    // With 28 kinds this is 21, the position of the kind with that index. The assertion after it
    // catches a class table whose order has changed. It ends only this helper, and the calling
    // test goes on.
    const int barPos = kEffectClassCount - 1 - 6;  // a column position (CSeparatorBar)
    ASSERT_TRUE(s.IsColumnAt(barPos));
    // The comment sits on string 7, which is out of use in a six-string song. It has to survive
    // loading because it belongs to a column.
    s.NoteAt(barPos, 7)->m_effects.push_back(std::make_unique<CComment>("over the bar"));
    d.m_song.SetTuning({"D", "A", "F#", "D", "A", "D", "C#"});
  }

  // Tests compare two documents by this text, which covers the whole song in one comparison and
  // shows a readable difference when it fails.
  static std::string Dump(const CPlektrixDoc& d) { return DocumentToJson(d); }

};

TEST_F(DocumentFileTest, NewDocumentSavesToTheWorkedExampleAndLoadsBack) {
  // Set beforehand so that the check after saving proves the save cleared it.
  doc->SetModifiedFlag(true);
  std::string error;
  ASSERT_TRUE(doc->OnSaveDocument("new.plkt", error)) << error;
  EXPECT_FALSE(doc->IsModified());
  const Bytes fixture = Fixture();
  // The size follows from the layout: the second string begins at 149, and each of the six short
  // string records takes 15 bytes, so 149 + 6 * 15 = 239.
  ASSERT_EQ(fixture.size(), 239u);
  EXPECT_EQ(ReadBytes("new.plkt"), fixture);

  CPlektrixDoc other;
  // The target is filled with other content first, so loading has to replace it and not merely
  // find the defaults in place. The extra position must vanish as well.
  other.m_title = "something else";
  other.m_song.AppendPosition(4);
  other.SetModifiedFlag(true);
  HintRecorder rec;
  other.AddObserver(&rec);
  ASSERT_TRUE(other.OnOpenDocument((fs::path(PLK_TEST_DATA) / "new-default.plkt").string(), error)) << error;
  other.RemoveObserver(&rec);
  EXPECT_EQ(Dump(other), Dump(*doc));
  EXPECT_EQ(other.m_tabFont, CPlektrixDoc::DefaultTabFont());
  EXPECT_EQ(other.m_titleFont, CPlektrixDoc::DefaultTitleFont());
  EXPECT_EQ(other.m_artistFont, CPlektrixDoc::DefaultArtistFont());
  EXPECT_EQ(other.m_attributesFont, CPlektrixDoc::DefaultAttributesFont());
  EXPECT_EQ(other.m_song.GetPositionCount(), 1);
  EXPECT_FALSE(other.IsModified());
  // Observers hear of a load once, through a single kHintLoaded, however many fields have changed.
  EXPECT_EQ(rec.hints, std::vector<int>{kHintLoaded});
}

TEST_F(DocumentFileTest, EveryEffectKindAndValueRoundTripsAndResavesToTheSameBytes) {
  FillRichSong(*doc);
  std::string error;
  ASSERT_TRUE(doc->OnSaveDocument("rich.plkt", error)) << error;
  // Kept for the end of the test, where the loaded song is saved again and must give the same
  // bytes.
  const Bytes saved = ReadBytes("rich.plkt");

  CPlektrixDoc loaded;
  ASSERT_TRUE(loaded.OnOpenDocument("rich.plkt", error)) << error;
  EXPECT_EQ(Dump(loaded), Dump(*doc));
  EXPECT_EQ(loaded.m_tabFont.lfFaceName, "Liberation Sans Narrow");
  EXPECT_EQ(loaded.m_tabFont.lfHeight, -12);
  EXPECT_EQ(loaded.m_tabFont.lfWeight, 700);
  EXPECT_EQ(loaded.m_tabFont.lfItalic, 1);

  // Tags, marker flags and values come back by class.
  int kinds = 0;
  for (int s = 1; s <= kStringCount; ++s)
    for (int p = 0; p < doc->m_song.GetPositionCount(); ++p) {
      const CNote* a = doc->m_song.NoteAt(p, s);
      const CNote* b = loaded.m_song.NoteAt(p, s);
      // Stops the test on unequal counts, since the loop below indexes both lists with the same i.
      ASSERT_EQ(a->m_effects.size(), b->m_effects.size());
      for (std::size_t i = 0; i < a->m_effects.size(); ++i) {
        const CEffect& ea = *a->m_effects[i];
        const CEffect& eb = *b->m_effects[i];
        EXPECT_STREQ(ea.ClassName(), eb.ClassName());
        EXPECT_EQ(eb.GetTag(), eb.ClassTag());
        EXPECT_EQ(ea.IsMarker(), eb.IsMarker()) << eb.ClassName();
        EXPECT_EQ(ea.GetTextValue(), eb.GetTextValue());
        EXPECT_EQ(ea.GetNumberValue(), eb.GetNumberValue());
        ++kinds;
      }
    }
  // One effect for each kind, four on the crowded note and the comment over the bar: 28 + 4 + 1 =
  // 33. The count guards against a loop that compared two empty songs.
  EXPECT_EQ(kinds, kEffectClassCount + 4 + 1);
  EXPECT_EQ(loaded.m_song.NoteAt(28, 2)->m_ghost, 1);
  EXPECT_EQ(loaded.m_song.GetFret(28, 3), kFretMuffled);

  ASSERT_TRUE(loaded.OnSaveDocument("again.plkt", error)) << error;
  EXPECT_EQ(ReadBytes("again.plkt"), saved);
}

TEST_F(DocumentFileTest, ASongPastIndex7FFFUsesTheLargeClassFormAndLoadsBack) {
  CStave& s = doc->m_song;
  while (s.GetPositionCount() < 4700) s.AppendPosition(4);  // 7 x 4700 notes
  // 7 * 4700 is 32900 notes, and each takes an index, as do strings and classes. That passes
  // 0x7FFF (32767) within the seventh string.
  const int last = s.GetPositionCount() - 1;
  // Two taps are needed: the first one writes the class name and receives an index beyond 0x7FFF,
  // and the second has to refer back to that index.
  for (int p : {last - 1, last}) {
    // String 7 is written last, after every other note has taken an index.
    s.NoteAt(p, 7)->m_fret = 3;
    s.NoteAt(p, 7)->m_effects.push_back(std::make_unique<CTap>());
  }
  const Bytes b = SaveDocumentToBytes(*doc);
  // The second tap names its class as 0x7FFF, then 0x80000000 + index.
  const Bytes name = {'C', 'T', 'a', 'p'};
  auto at = std::search(b.begin(), b.end(), name.begin(), name.end());
  ASSERT_NE(at, b.end());
  const Bytes bigTag = {0xFF, 0x7F};
  // The search starts at the class name, so the same byte pair earlier in the file cannot be taken
  // for the tag.
  const auto big = std::search(at, b.end(), bigTag.begin(), bigTag.end());
  ASSERT_LT(big + 5, b.end());
  // Bytes 2 to 5 after the tag form a 32-bit number, low byte first. Byte 5 is the highest: 0x80
  // is the class flag alone, since an index of about 33000 fits in the lower bytes.
  EXPECT_EQ(big[5], 0x80);

  CPlektrixDoc loaded;
  std::string error;
  ASSERT_TRUE(LoadDocumentFromBytes(loaded, b.data(), b.size(), error)) << error;
  EXPECT_EQ(Dump(loaded), Dump(*doc));
  EXPECT_TRUE(loaded.m_song.NoteAt(last, 7)->HasEffectTag(CTap::kTag));
}

TEST_F(DocumentFileTest, MalformedFilesAreRefusedAndTheDocumentIsLeftAlone) {
  const Bytes good = Fixture();
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  std::vector<Case> cases;
  // Damages a fresh copy of the good file, so each case has just the one defect. Most cases expect
  // the format message. Only a wrong signature gives the other one.
  auto mutate = [&](const char* what, auto change, const char* message = kMsgUnexpectedFormat) {
    Bytes b = good;
    change(b);
    cases.push_back({what, b, message});
  };
  cases.push_back({"empty file", {}, kMsgNotPlektrixFile});
  cases.push_back({"five bytes", Bytes(good.begin(), good.begin() + 5), kMsgNotPlektrixFile});
  mutate("wrong signature", [](Bytes& b) { b[5] = 'G'; }, kMsgNotPlektrixFile);
  mutate("lower-case signature", [](Bytes& b) { b[2] = 'p'; }, kMsgNotPlektrixFile);
  // The signature letters are intact, so the file passes as a song file, but its first string
  // claims 254 bytes where 238 follow. That is why this case expects the format message.
  mutate("signature longer than the file", [](Bytes& b) { b[0] = 0xFE; });
  mutate("unknown class", [](Bytes& b) { b[126] = 'X'; });
  mutate("class name of 64 characters", [](Bytes& b) {
    b[115] = 64;
    // The ten characters of the real name are replaced by 64, in step with the length set just
    // before. The length itself is then truthful, and only the size of the name is at fault.
    Splice(b, 117, 10, Bytes(64, 'C'));
  });
  mutate("schema mismatch", [](Bytes& b) { b[kOffNoteClassSchema] = 0; });
  // Classes and objects share one numbering: 1 is the string class, 2 the first string, 3 the note
  // class and 4 the first note. A reference to a class has the top bit set, so the bytes here read
  // 0x8009, an index not handed out yet.
  mutate("index naming nothing", [](Bytes& b) { b[kOffSecondString] = 0x09; });
  mutate("index naming an object", [](Bytes& b) { b[kOffSecondString] = 0x02; });
  mutate("null record", [](Bytes& b) {
    b[kOffSecondString] = 0x00;
    b[kOffSecondString + 1] = 0x00;
  });
  // Without the top bit the value 0x0001 refers to an earlier object instead of announcing a new
  // one. A song holds each string and note once, so no such reference is accepted.
  mutate("back-reference", [](Bytes& b) { b[kOffSecondString + 1] = 0x00; });
  // The same in the large form: 0x7FFF, then the 32-bit value 2 without its top bit, which points
  // at the first string.
  mutate("large back-reference", [](Bytes& b) { Splice(b, kOffSecondString, 2, {0xFF, 0x7F, 0x02, 0, 0, 0}); });
  mutate("note in the string list", [](Bytes& b) { b[kOffSecondString] = 0x03; });
  // The reference is well formed here but names the string class (1) where a note is expected, so
  // the reader must check the kind as well as the index.
  mutate("string in a note array", [](Bytes& b) { b[kOffSecondNoteClass] = 0x01; });
  // Spells out a new class record: the marker 0xFFFF, schema 0, a name length of 4 and the name.
  // The class is known but is not a note.
  mutate("effect class in a note array", [](Bytes& b) { Splice(b, kOffSecondNoteClass, 2, {0xFF, 0xFF, 0, 0, 4, 0, 'C', 'T', 'a', 'p'}); });
  mutate("string in an effect list", [](Bytes& b) { Splice(b, kOffFirstEffectCount, 2, {1, 0, 0x01, 0x80}); });
  mutate("six strings", [](Bytes& b) { b[kOffStringCount] = 6; });
  mutate("eight strings", [](Bytes& b) { b[kOffStringCount] = 8; });
  // The count 0xFFFF means that a 32-bit count follows, here 4294967295. The file holds nowhere
  // near as much, and the reader must refuse it and not try to make room for it. The same form is
  // used for notes and effects below.
  mutate("4 billion strings", [](Bytes& b) { Splice(b, kOffStringCount, 2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}); });
  mutate("4 billion notes", [](Bytes& b) { Splice(b, kOffFirstNoteCount, 2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}); });
  mutate("4 billion effects", [](Bytes& b) { Splice(b, kOffFirstEffectCount, 2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}); });
  // Each length form hands over to the next larger one when it is full: one byte 0xFF, two bytes
  // 0xFFFF, then four bytes with the real length.
  mutate("title of 4 billion bytes", [](Bytes& b) { Splice(b, 19, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}); });
  // After 0xFF the two bytes FE FF mark a text in two-byte characters. One such character follows,
  // but only single-byte text is accepted.
  mutate("wide-character title", [](Bytes& b) { Splice(b, 19, 1, {0xFF, 0xFE, 0xFF, 0x01, 'a', 0}); });
  // 25 is one past the highest fret, and 103 is one past the column code 102 that the next case
  // uses.
  for (int fret : {25, 99, 103, 255})
    mutate("fret byte out of range", [fret](Bytes& b) { b[kOffFirstFret] = static_cast<std::uint8_t>(fret); });
  mutate("column on one string only", [](Bytes& b) { b[kOffFirstFret] = 102; });
  // Every cut of the file after the signature ends too early.
  for (std::size_t n = 6; n < good.size(); ++n) cases.push_back({"cut short", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), kMsgUnexpectedFormat});

  // The target is a full song with the flag set and the transcriber field open. Any field a
  // refused load had already written would differ from this state.
  FillRichSong(*doc);
  doc->m_transcriberEditable = 1;
  doc->SetModifiedFlag(true);
  const std::string before = Dump(*doc);
  HintRecorder rec;
  doc->AddObserver(&rec);
  // Every case loads into the same document, so a change slipping through in one of them is still
  // there at the comparison after the loop.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadDocumentFromBytes(*doc, c.bytes.data(), c.bytes.size(), error)) << c.what;
    // The size is printed because the many shortened files share one description, and only their
    // length tells them apart.
    EXPECT_EQ(error, c.message) << c.what << " (" << c.bytes.size() << " bytes)";
  }
  doc->RemoveObserver(&rec);
  EXPECT_EQ(Dump(*doc), before);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->m_transcriberEditable, 1);
  EXPECT_TRUE(rec.hints.empty());
}

TEST_F(DocumentFileTest, NotesThatBreakTheNoteRulesAreRefused) {
  struct Case {
    const char* what;
    void (*change)(CNote&);
  };
  const Case cases[] = {
      {"five effects",
       [](CNote& n) {
         n.m_effects.push_back(std::make_unique<CBend>("Full"));
         n.m_effects.push_back(std::make_unique<CHarmonicNatural>());
         n.m_effects.push_back(std::make_unique<CComment>("c"));
         n.m_effects.push_back(std::make_unique<CTap>());
         n.m_effects.push_back(std::make_unique<CPickSlide>());
       }},
      {"two effects of one group",
       [](CNote& n) {
         // Both kinds belong to the same group, and a note may hold one effect of each group. They
         // are pushed straight into the list because that skips the checks made when an effect is
         // added.
         n.m_effects.push_back(std::make_unique<CBend>("Full"));
         n.m_effects.push_back(std::make_unique<CVibrato>());
       }},
  };
  for (const Case& c : cases) {
    CPlektrixDoc bad;
    CNote& n = *bad.m_song.NoteAt(0, 1);
    n.m_fret = 5;
    c.change(n);
    // The writer stores the note as it stands, so the rule is enforced by the reader alone in this
    // test.
    const Bytes b = SaveDocumentToBytes(bad);
    std::string error;
    EXPECT_FALSE(LoadDocumentFromBytes(*doc, b.data(), b.size(), error)) << c.what;
    EXPECT_EQ(error, kMsgUnexpectedFormat) << c.what;
  }
  // Our own writer can produce unequal strings only from a broken song, and
  // the reader does not take it.
  CPlektrixDoc uneven;
  // Appending to one string instead of the stave gives string 3 two notes while the others keep
  // one.
  uneven.m_song.GetString(3)->AppendPosition(4);
  const Bytes b = SaveDocumentToBytes(uneven);
  std::string error;
  EXPECT_FALSE(LoadDocumentFromBytes(*doc, b.data(), b.size(), error));
}

TEST_F(DocumentFileTest, StoredValuesOutOfRangeFallBackToTheirDefaults) {
  using M = std::int32_t CPlektrixDoc::*;
  struct Case {
    std::size_t offset;
    std::int32_t stored;
    M member;
    std::int32_t expected;
  };
  // Values outside the range are replaced by the default and not moved to the nearest limit: a
  // stave spacing of 101 becomes 80, not 100. Rows with the limits themselves, such as 20 and 70
  // for the position width, show that these are still accepted.
  const Case cases[] = {
      {kOffPositionWidth, 0, &CPlektrixDoc::m_positionWidth, 25},
      {kOffPositionWidth, -25, &CPlektrixDoc::m_positionWidth, 25},
      {kOffPositionWidth, 711, &CPlektrixDoc::m_positionWidth, 25},
      {kOffPositionWidth, 20, &CPlektrixDoc::m_positionWidth, 20},
      {kOffPositionWidth, 70, &CPlektrixDoc::m_positionWidth, 70},
      {kOffStaveSpacing, 0, &CPlektrixDoc::m_staveSpacing, 80},
      {kOffStaveSpacing, 101, &CPlektrixDoc::m_staveSpacing, 80},
      {kOffStaveSpacing, 100, &CPlektrixDoc::m_staveSpacing, 100},
      {kOffStringSpacing, 0, &CPlektrixDoc::m_stringSpacing, 10},
      {kOffStringSpacing, 21, &CPlektrixDoc::m_stringSpacing, 10},
      {kOffStringSpacing, 8, &CPlektrixDoc::m_stringSpacing, 8},
      {kOffNumStrings, 0, &CPlektrixDoc::m_numStrings, 6},
      {kOffNumStrings, 3, &CPlektrixDoc::m_numStrings, 6},
      {kOffNumStrings, 8, &CPlektrixDoc::m_numStrings, 6},
      {kOffNumStrings, 7, &CPlektrixDoc::m_numStrings, 7},
      {kOffStavesPerPage, 0, &CPlektrixDoc::m_stavesPerPage, 7},
      {kOffStavesPerPage, -7, &CPlektrixDoc::m_stavesPerPage, 7},
      {kOffStavesPerPage, 8, &CPlektrixDoc::m_stavesPerPage, 7},  // cannot fit this layout
      {kOffStavesPerPage, 3, &CPlektrixDoc::m_stavesPerPage, 3},  // kept as stored
      {kOffCustomTuning, 2, &CPlektrixDoc::m_customTuning, 0},
      {kOffMidi + 0, 128, &CPlektrixDoc::m_midiVolume, 100},
      {kOffMidi + 0, 0, &CPlektrixDoc::m_midiVolume, 0},
      {kOffMidi + 4, 128, &CPlektrixDoc::m_midiInstrument, 0},
      {kOffMidi + 4, 127, &CPlektrixDoc::m_midiInstrument, 127},
      {kOffMidi + 8, 0, &CPlektrixDoc::m_midiTempo, 100},
      {kOffMidi + 8, 401, &CPlektrixDoc::m_midiTempo, 100},
      {kOffMidi + 8, 2, &CPlektrixDoc::m_midiTempo, 2},
      {kOffMidi + 12, -1, &CPlektrixDoc::m_midiRingNotes, 0},
      {kOffMidi + 12, 1, &CPlektrixDoc::m_midiRingNotes, 1},
      {kOffMidi + 16, 200, &CPlektrixDoc::m_midiPan, 64},
      {kOffMidi + 20, -5, &CPlektrixDoc::m_midiReverb, 50},
      {kOffMidi + 24, 128, &CPlektrixDoc::m_midiChorus, 0},
  };
  for (const Case& c : cases) {
    // Starts from the unpatched file each time, so the rows do not influence each other.
    Bytes b = Fixture();
    PutInt32(b, c.offset, c.stored);
    CPlektrixDoc d;
    std::string error;
    ASSERT_TRUE(LoadDocumentFromBytes(d, b.data(), b.size(), error)) << c.offset << ": " << error;
    EXPECT_EQ(d.*c.member, c.expected) << "offset " << c.offset << " stored " << c.stored;
    // The string count is held both in the document and in its song, and the two must agree after
    // a replacement as well.
    EXPECT_EQ(d.m_song.m_numStrings, d.m_numStrings);
    EXPECT_GE(d.GetPageCount(), 1);
  }
  // A layout value replaced by its default takes the staves per page with it.
  Bytes b = Fixture();
  PutInt32(b, kOffNumStrings, 4);
  PutInt32(b, kOffStringSpacing, 8);
  PutInt32(b, kOffStavesPerPage, 9);
  PutInt32(b, kOffStaveSpacing, 0);
  CPlektrixDoc d;
  std::string error;
  ASSERT_TRUE(LoadDocumentFromBytes(d, b.data(), b.size(), error));
  EXPECT_EQ(d.m_staveSpacing, 80);
  // Nine staves are more than the seven allowed for the default layout, because four strings at
  // spacing 8 take less height. The limit depends on the other layout values, not on a fixed
  // number.
  EXPECT_EQ(d.m_stavesPerPage, 9);  // 4 strings, spacing 8, stave spacing 80
}

TEST_F(DocumentFileTest, PerNoteValuesOutOfRangeAreMendedFromTheirPlace) {
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint8_t stored;
  };
  // Each of these is replaced by what belongs at that place, for example a string's number by its
  // place in the list. The result must then equal a new document in full.
  const Case cases[] = {
      {"duration 0", kOffFirstDuration, 0},
      {"duration 3", kOffFirstDuration, 3},
      {"duration 255", kOffFirstDuration, 255},
      {"string number 9", kOffFirstStringNumber, 9},
      {"note on string 200", kOffFirstNoteString, 200},
      {"note name X", kOffSecondName, 'X'},
      {"root note H", kOffRootNote, 'H'},
  };
  for (const Case& c : cases) {
    Bytes b = Fixture();
    b[c.offset] = c.stored;
    CPlektrixDoc d;
    std::string error;
    ASSERT_TRUE(LoadDocumentFromBytes(d, b.data(), b.size(), error)) << c.what << ": " << error;
    EXPECT_EQ(Dump(d), Dump(*doc)) << c.what;
  }
  // A valid duration on the first string is what the whole position gets.
  Bytes b = Fixture();
  // Only the note on string 1 is patched, and the other six still store the old duration. After
  // loading all seven must read 16, since a position has one duration.
  b[kOffFirstDuration] = 16;
  std::string error;
  ASSERT_TRUE(LoadDocumentFromBytes(*doc, b.data(), b.size(), error));
  for (int s = 1; s <= kStringCount; ++s) EXPECT_EQ(doc->m_song.NoteAt(0, s)->m_duration, 16);

  // Tempo markers: playback divides by them.
  for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{0, 100}, {-3, 100}, {401, 100}, {400, 400}}) {
    // The marker is built with the bad number directly and sent through the writer, so the limit
    // seen here is the reader's. 400 is the highest tempo kept, and 401 falls back to 100.
    CPlektrixDoc src;
    src.m_song.NoteAt(0, 1)->m_effects.push_back(std::make_unique<CTempo>(stored));
    const Bytes t = SaveDocumentToBytes(src);
    CPlektrixDoc d;
    ASSERT_TRUE(LoadDocumentFromBytes(d, t.data(), t.size(), error));
    EXPECT_EQ(d.m_song.NoteAt(0, 1)->GetTempo(), expected) << stored;
  }
}

TEST_F(DocumentFileTest, FirstStringBeginningWithTheSignatureIsReadWhole) {
  Bytes longer = Fixture();
  // The length byte is 10, for the five signature letters and "extra". The reader must step over
  // all ten characters, or every field behind them would be read from the wrong place.
  Splice(longer, 0, 6, {0x0A, '1', 'P', 'K', 'F', 'F', 'e', 'x', 't', 'r', 'a'});
  Bytes wordPrefix = Fixture();
  // Prefix 0xFF makes "1P" the word length: 0x5031 characters follow it.
  Bytes sig = {0xFF, '1', 'P', 'K', 'F', 'F'};
  // Three bytes are the prefix 0xFF and the two length bytes, which are also the letters '1' and
  // 'P' and read 0x5031, or 20529. The text then begins with "KFF" and is filled up with 'z'.
  sig.resize(3 + 0x5031, 'z');
  Splice(wordPrefix, 0, 6, sig);
  for (const Bytes& b : {longer, wordPrefix}) {
    CPlektrixDoc d;
    std::string error;
    ASSERT_TRUE(LoadDocumentFromBytes(d, b.data(), b.size(), error)) << error;
    EXPECT_EQ(Dump(d), Dump(*doc));
  }
}

TEST_F(DocumentFileTest, FontsKeepOnlyWhatTheRecordHolds) {
  // Each value here is more than the stored record can hold, so the loaded font shows what is cut:
  // the name after 31 characters and the height to its low byte.
  doc->m_tabFont = LogFont::Make("A face name that is far longer than thirty-one", -300, 500, false);
  doc->m_tabFont.lfItalic = 2;
  doc->m_titleFont = LogFont::Make("", 0, 700, true);
  const Bytes b = SaveDocumentToBytes(*doc);
  CPlektrixDoc d;
  std::string error;
  ASSERT_TRUE(LoadDocumentFromBytes(d, b.data(), b.size(), error));
  EXPECT_EQ(d.m_tabFont.lfFaceName, std::string("A face name that is far longer than thirty-one").substr(0, 31));
  // 300 & 0xFF is 44, so the height comes back as -44. The sign is kept.
  EXPECT_EQ(d.m_tabFont.lfHeight, -(300 & 0xFF));
  // The weight comes back as either 400 or 700 in this test: 500 turns into the normal weight,
  // while the title font keeps its 700.
  EXPECT_EQ(d.m_tabFont.lfWeight, 400);
  EXPECT_EQ(d.m_tabFont.lfItalic, 0);
  EXPECT_EQ(d.m_titleFont.lfFaceName, "");
  EXPECT_EQ(d.m_titleFont.lfHeight, 0);
  EXPECT_EQ(d.m_titleFont.lfWeight, 700);
  EXPECT_EQ(d.m_titleFont.lfItalic, 1);
}

TEST_F(DocumentFileTest, TranscriberLocksAndStaysLockedUntilANewDocument) {
  CPlektrixDoc filled;
  // Blanks, tabs and line ends after the name are cut off on loading, and the space inside it
  // stays.
  filled.m_transcribedBy = "Jo Doe \t\r\n ";
  const Bytes withName = SaveDocumentToBytes(filled);
  const Bytes blank = Fixture();
  CPlektrixDoc spaces;
  spaces.m_transcribedBy = "   ";
  const Bytes onlySpaces = SaveDocumentToBytes(spaces);

  std::string error;
  // The four steps work on one document and depend on their order. A name of only spaces is
  // trimmed to nothing and must not lock the field, so this has to come before the load that does.
  ASSERT_TRUE(LoadDocumentFromBytes(*doc, onlySpaces.data(), onlySpaces.size(), error));
  EXPECT_EQ(doc->m_transcribedBy, "");
  EXPECT_EQ(doc->m_transcriberEditable, 1);
  ASSERT_TRUE(LoadDocumentFromBytes(*doc, withName.data(), withName.size(), error));
  EXPECT_EQ(doc->m_transcribedBy, "Jo Doe");
  EXPECT_EQ(doc->m_transcriberEditable, 0);
  ASSERT_TRUE(LoadDocumentFromBytes(*doc, blank.data(), blank.size(), error));
  EXPECT_EQ(doc->m_transcribedBy, "");
  // The blank file has no transcriber, yet the lock from the load before remains. Only
  // OnNewDocument() opens the field again.
  EXPECT_EQ(doc->m_transcriberEditable, 0);
  doc->OnNewDocument();
  EXPECT_EQ(doc->m_transcriberEditable, 1);
}

TEST_F(DocumentFileTest, StringsOutOfUseAreClearedAgainstTheCountInUseBeforeTheLoad) {
  // A 4-string song that still holds notes on strings 5 and 6, and a column.
  CPlektrixDoc src;
  // The count is set in the document and in the song, as both hold it. No note is cleared by these
  // assignments, which is how strings 5 and 6 can keep theirs.
  src.m_numStrings = 4;
  src.m_song.m_numStrings = 4;
  src.m_song.AppendPosition(4);
  src.m_song.AppendPosition(4);
  for (int s = 1; s <= 6; ++s) src.m_song.NoteAt(0, s)->m_fret = s;
  for (auto& str : src.m_song.m_strings) str->NoteAt(1)->m_fret = kFretColumn;
  // The bar item is put on string 5, one of those out of use, so clearing that string without
  // regard to columns would lose it.
  src.m_song.NoteAt(1, 5)->m_effects.push_back(std::make_unique<CSeparatorBar>());
  const Bytes b = SaveDocumentToBytes(src);

  struct Case {
    int inUseBefore;
    bool string5Kept;
  };
  // Going from six strings to four clears strings 5 and 6. When the document already used four,
  // the count does not change and the stored notes stay.
  for (const Case c : {Case{6, false}, Case{4, true}}) {
    CPlektrixDoc d;
    d.m_numStrings = c.inUseBefore;
    d.m_song.SetLayout(c.inUseBefore, 10, 25, 80);
    std::string error;
    ASSERT_TRUE(LoadDocumentFromBytes(d, b.data(), b.size(), error));
    EXPECT_EQ(d.m_numStrings, 4);
    EXPECT_EQ(d.m_song.m_numStrings, 4);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(d.m_song.GetFret(0, s), s);
    EXPECT_EQ(d.m_song.GetFret(0, 5), c.string5Kept ? 5 : kFretEmpty) << c.inUseBefore;
    EXPECT_EQ(d.m_song.GetFret(0, 6), c.string5Kept ? 6 : kFretEmpty) << c.inUseBefore;
    // A column stays a column on every string, item included.
    for (int s = 1; s <= kStringCount; ++s) EXPECT_EQ(d.m_song.GetFret(1, s), kFretColumn) << s;
    EXPECT_TRUE(d.m_song.NoteAt(1, 5)->HasEffectTag(CSeparatorBar::kTag));
  }
}

TEST_F(DocumentFileTest, ASongWithoutPositionsGetsOne) {
  CPlektrixDoc src;
  src.m_song.RemoveAllPositions();
  const Bytes b = SaveDocumentToBytes(src);
  // The file has no note to take a duration from, so the position added on loading gets the one
  // currently chosen in the receiving document.
  doc->m_noteDuration = 8;
  std::string error;
  ASSERT_TRUE(LoadDocumentFromBytes(*doc, b.data(), b.size(), error)) << error;
  EXPECT_EQ(doc->m_song.GetPositionCount(), 1);
  for (int s = 1; s <= kStringCount; ++s) {
    EXPECT_EQ(doc->m_song.NoteAt(0, s)->m_fret, kFretEmpty);
    EXPECT_EQ(doc->m_song.NoteAt(0, s)->m_string, s);
  }
  EXPECT_EQ(doc->m_song.GetDurationAt(0), 8);
}

TEST_F(DocumentFileTest, OpeningWhatIsNoSongFileChangesNothing) {
  fs::create_directory("folder");
  WriteBytes("short.plkt", {0x05, '1', 'P'});
  // Opening a pipe for reading normally waits for a writer, and there is none here. The load must
  // turn the path down without waiting, or the test would hang.
  ASSERT_EQ(mkfifo("pipe.plkt", 0600), 0);
  FillRichSong(*doc);
  doc->SetModifiedFlag(true);
  const std::string before = Dump(*doc);
  struct Case {
    const char* path;
    const char* message;  // nullptr: the file error, naming the file
  };
  const Case cases[] = {
      {"missing.plkt", nullptr}, {"folder", nullptr}, {"pipe.plkt", nullptr}, {"short.plkt", kMsgNotPlektrixFile}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(doc->OnOpenDocument(c.path, error)) << c.path;
    if (c.message)
      EXPECT_EQ(error, c.message);
    else
      EXPECT_EQ(error.rfind(c.path, 0), 0u) << error;
  }
  EXPECT_EQ(Dump(*doc), before);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocumentFileTest, SavingReplacesTheFileWholeAndKeepsItsPermissions) {
  // The old content is filler that no song file starts with, so any of it left after the save
  // would break the byte comparison.
  WriteBytes("song.plkt", Bytes(1000, 0xAA));
  ASSERT_EQ(chmod("song.plkt", 0640), 0);
  fs::create_symlink("song.plkt", "link.plkt");
  FillRichSong(*doc);
  doc->SetModifiedFlag(true);
  std::string error;
  // Saves through the link. The file it points to must change while the link itself stays a link,
  // which a plain replacement of the given path would not achieve.
  ASSERT_TRUE(doc->OnSaveDocument("link.plkt", error)) << error;
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(fs::is_symlink("link.plkt"));
  EXPECT_EQ(ReadBytes("song.plkt"), SaveDocumentToBytes(*doc));
  struct stat st {};
  ASSERT_EQ(stat("song.plkt", &st), 0);
  // The mask strips the file type from the mode and leaves the permission bits, which the new
  // content must take over from the old file.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Nothing but the song, its link and the test's own folder is left behind.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(Dir())) entries += e.path().filename() != "config";
  EXPECT_EQ(entries, 2);
}

TEST_F(DocumentFileTest, AFailedSaveLeavesTheOldFileAndTheModifiedFlag) {
  fs::create_directory("taken.plkt");
  // The file inside keeps the folder from being empty, so it cannot simply be replaced by a file,
  // and it shows afterwards whether the folder was touched.
  WriteBytes("taken.plkt/keep", {1, 2, 3});
  doc->SetModifiedFlag(true);
  struct Case {
    const char* path;
  };
  // The three paths fail for different reasons: a folder stands in the way, the parent folder does
  // not exist, or there is no name at all.
  for (const Case c : {Case{"taken.plkt"}, Case{"no/such/dir/song.plkt"}, Case{""}}) {
    std::string error;
    EXPECT_FALSE(doc->OnSaveDocument(c.path, error)) << c.path;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(doc->IsModified());
  }
  EXPECT_EQ(ReadBytes("taken.plkt/keep"), (Bytes{1, 2, 3}));
  // A read-only file stays (the superuser may write anything, so only others
  // can see the refusal).
  WriteBytes("locked.plkt", {7});
  ASSERT_EQ(chmod("locked.plkt", 0444), 0);
  std::string error;
  // The save is expected to succeed exactly when the test runs as the superuser, so one line
  // covers both outcomes.
  EXPECT_EQ(doc->OnSaveDocument("locked.plkt", error), geteuid() == 0) << error;
  if (geteuid() != 0) {
    EXPECT_EQ(ReadBytes("locked.plkt"), Bytes{7});
  }
  // Removed before counting, so that the one entry left is the folder made at the start.
  fs::remove("locked.plkt");
  int entries = 0;
  for (const auto& e : fs::directory_iterator(Dir())) entries += e.path().filename() != "config";
  EXPECT_EQ(entries, 1);  // no temporary file left behind
}

}  // namespace
