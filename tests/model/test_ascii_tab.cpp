// ASCII tablature out and in: the exact text of a small song, a table of
// tabs as they are found on the web, broken ones, and the round trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/AsciiTab.h"
#include "model/PlektrixDoc.h"
#include "tests/model/TempDirFixture.h"

namespace {

// The song as one line: positions separated by spaces; a column position is
// its tag in brackets; an ordinary one lists string:fret with "+TAG" per
// effect (and "g" for a ghost), or "-" when empty. The end position is left
// out.
std::string Describe(const CPlektrixDoc& doc) {
  const CStave& song = doc.m_song;
  std::string out;
  // The last position is the song's end position, so the loop stops one short of it. A new song
  // has only that one and is described as an empty string.
  for (int p = 0; p + 1 < song.GetPositionCount(); ++p) {
    if (!out.empty()) out += ' ';
    std::string pos;
    for (int s = 1; s <= kStringCount; ++s) {
      const CNote* n = song.NoteAt(p, s);
      // In a column only the tags are printed. The fret is the same on every string, so listing it
      // would add nothing, and the item may hang on whichever string holds it.
      if (song.IsColumnAt(p)) {
        for (const auto& e : n->m_effects) pos += "[" + e->GetTag() + "]";
        continue;
      }
      // A note without a fret still counts when it carries an effect: a rest on string 6 comes out
      // as "6:+00BR", with nothing between colon and plus.
      if (n->m_fret == kFretEmpty && n->m_effects.empty()) continue;
      if (!pos.empty()) pos += ',';
      // Only kFretEmpty is blanked. A muffled note prints its raw value, which is why the table
      // below expects "1:-2" for an "x".
      pos += std::to_string(s) + ":" + (n->m_fret == kFretEmpty ? "" : std::to_string(n->m_fret));
      if (n->m_ghost) pos += "g";
      for (const auto& e : n->m_effects) pos += "+" + e->GetTag();
    }
    out += pos.empty() ? "-" : pos;
  }
  return out;
}

std::string Lines(const std::vector<asciitab::Warning>& warnings) {
  std::string out;
  for (const auto& w : warnings) out += std::to_string(w.line) + " ";
  return out;
}

class AsciiTabTest : public DocumentTest {};

TEST_F(AsciiTabTest, WritesHeaderStavesAndEffectLetters) {
  doc->m_title = "Caf\xE9";  // Windows-1252 in the song, UTF-8 out
  doc->m_writtenBy = "Someone";
  CStave& s = song();
  // A new song already has its end position, so three appends make four positions: 0 to 2 are
  // filled below and 3 stays the empty end.
  s.AppendPosition(4);
  s.AppendPosition(4);
  s.AppendPosition(4);
  s.NoteAt(0, 1)->m_fret = 0;
  s.NoteAt(0, 2)->m_fret = 12;
  s.NoteAt(0, 2)->m_effects.push_back(std::make_unique<CHammerOn>());
  // A column position needs kFretColumn on every string, whereas the bar item itself sits on just
  // one of them.
  for (int str = 1; str <= kStringCount; ++str) s.NoteAt(1, str)->m_fret = kFretColumn;
  s.NoteAt(1, 1)->m_effects.push_back(std::make_unique<CSeparatorBar>());
  s.NoteAt(2, 6)->m_fret = 3;
  s.NoteAt(2, 6)->m_ghost = 1;
  s.NoteAt(2, 5)->m_fret = 5;
  // The half sign is one byte in the song and two in the UTF-8 output. The expected A line is thus
  // one byte longer than its neighbours although it has the same number of characters, so padding
  // must count characters.
  s.NoteAt(2, 5)->m_effects.push_back(std::make_unique<CBend>("1 \xBD"));
  // The comment sits on a string without a fret and is written above the stave, indented by 12
  // characters to where the cell of position 2 begins. Its inner double quotes turn into single
  // ones because double quotes delimit the label.
  s.NoteAt(2, 1)->m_effects.push_back(std::make_unique<CComment>("Solo \"loud\""));

  EXPECT_EQ(asciitab::WriteSong(*doc),
            "Title: Caf\xC3\xA9\n"
            "Written by: Someone\n"
            "\n"
            "            \"Solo 'loud'\"\n"
            "e|--0----|-----------\n"
            "B|--12h--|-----------\n"
            "G|-------|-----------\n"
            "D|-------|-----------\n"
            "A|-------|--5b(1 \xC2\xBD)--\n"
            "E|-------|--(3)------\n");
  // A range for the clipboard: no header, only the positions asked for.
  EXPECT_EQ(asciitab::WriteRange(*doc, 1, 1), "e|--|\nB|--|\nG|--|\nD|--|\nA|--|\nE|--|\n");
  // The song ends at position 3, so a range from 5 to 9 covers nothing and gives an empty text.
  EXPECT_EQ(asciitab::WriteRange(*doc, 5, 9), "");
  // A new song is one empty stave, which reads back as a new song.
  CPlektrixDoc empty;
  EXPECT_EQ(asciitab::WriteSong(empty), "e|--\nB|--\nG|--\nD|--\nA|--\nE|--\n");
  std::vector<asciitab::Warning> warnings;
  std::string error;
  // Import replaces the song already in doc, so the four positions from above must be gone
  // afterwards and only the end position remain.
  ASSERT_TRUE(asciitab::Import(*doc, asciitab::WriteSong(empty), warnings, error));
  EXPECT_EQ(doc->m_song.GetPositionCount(), 1);
}

TEST_F(AsciiTabTest, StavesBreakAsTheSongLaysThemOut) {
  // Position width 25: 28 positions per stave.
  for (int p = 0; p < 30; ++p) song().AppendPosition(4);
  // The song now has positions 0 to 30. Position 27 is the last of the first stave, and 28 and 29
  // open the second.
  song().NoteAt(29, 1)->m_fret = 7;
  // The range crosses the stave break and therefore comes out as two blocks with a blank line
  // between. An empty position is one dash wide after its two leading dashes, so position 27 alone
  // gives "-----".
  const std::string text = asciitab::WriteRange(*doc, 27, 29);
  EXPECT_EQ(text,
            "e|-----\n"
            "B|-----\n"
            "G|-----\n"
            "D|-----\n"
            "A|-----\n"
            "E|-----\n"
            "\n"
            "e|-----7--\n"
            "B|--------\n"
            "G|--------\n"
            "D|--------\n"
            "A|--------\n"
            "E|--------\n");
}

// One import: the text goes in, and the other fields are what Describe(), Lines() and m_numStrings
// must give afterwards. Warning lines count from 1 over the whole text, header and blank lines
// included.
struct ReadCase {
  const char* name;
  const char* text;
  const char* song;      // Describe() of the result
  const char* warnings;  // lines reported
  int numStrings;
};

// ReadsHeaderTuningAndCounts picks entries 2 and 3 by index, so new cases belong at the end. In
// entry 3 the long gap between "0" and "x" yields an empty position, shown as "-". In entry 4 the
// "?" leaves such a position too, while the 35 leaves no note.
const ReadCase kReadCases[] = {
    {"plain chord and notes",
     "e|--0--3--|\n"
     "B|--1-----|\n"
     "G|--0-----|\n"
     "D|--2-----|\n"
     "A|--3-----|\n"
     "E|--------|\n",
     "1:0,2:1,3:0,4:2,5:3 1:3 [03SEPB]", "", 6},
    {"letters, two-digit frets and a label; four strings",
     "G|--5h7--7b(Full)--12p10--|\n"
     "D|------------------------|\n"
     "A|------------------------|\n"
     "E|------------------------|\n",
     "1:5+10HO 1:7 1:7+10B 1:12+10PO 1:10 [03SEPB]", "", 4},
    {"header, chords and lyrics between nameless blocks",
     "Title: Song\n"
     "Tabbed by: Me\n"
     "\n"
     "Am        G\n"
     "|--0--|\n"
     "|--1--|\n"
     "|--2--|\n"
     "|--2--|\n"
     "|--0--|\n"
     "|-----|\n"
     "Some lyrics: here\n"
     "|--3--|\n"
     "|--0--|\n"
     "|--0--|\n"
     "|--0--|\n"
     "|--2--|\n"
     "|--3--|\n",
     "1:0,2:1,3:2,4:2,5:0 [03SEPB] 1:3,2:0,3:0,4:0,5:2,6:3 [03SEPB]", "", 6},
    {"repeats, counts, rests, muffled, ghost, slides and markers",
     "       3x                  tempo=90\n"
     "e|--|:--0-----x--(5)~--3/--5--:|--\n"
     "B|--|:------------------------:|--\n"
     "G|--|:------------------------:|--\n"
     "D|--|:------------------------:|--\n"
     "A|--|:------------------------:|--\n"
     "D|--|:-----------r------------:|--\n",
     "[03SEPRS] 1:0 - 1:-2 1:5g+10V,6:+00BR 1:3+00SL 1:5+02TEMPO [03SEPRE]", "", 6},
    {"broken text inside and around blocks",
     "e|--0--?--3--|\n"
     "B|--1-----35-|   x3\n"
     "G|--------h--|\n"
     "D|-----------|\n"
     "A|-----------|\n"
     "E|-----------|\n"
     "\n"
     "e|--7--|\n"
     "B|--7--|\n"
     "G|--7--|\n",
     "1:0,2:1 - 1:3 [03SEPB]", "1 2 2 3 8 ", 6},
    {"a block of another size than the first is left out",
     "e|--1--|\nB|--1--|\nG|--1--|\nD|--1--|\nA|--1--|\nE|--1--|\n\n"
     "G|--2--|\nD|--2--|\nA|--2--|\nE|--2--|\n",
     "1:1,2:1,3:1,4:1,5:1,6:1 [03SEPB]", "8 ", 6},
};

TEST_F(AsciiTabTest, ReadsTheCommonLayouts) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    std::vector<asciitab::Warning> warnings;
    std::string error;
    // All cases import into the same document, so each import also has to undo the one before it.
    // The four-string case, for example, is followed by one that must set the count back to six.
    ASSERT_TRUE(asciitab::Import(*doc, c.text, warnings, error)) << error;
    EXPECT_EQ(Describe(*doc), c.song);
    EXPECT_EQ(Lines(warnings), c.warnings);
    EXPECT_EQ(doc->m_numStrings, c.numStrings);
    // Imported text is not saved anywhere as a song yet, so the document must count as modified.
    EXPECT_TRUE(doc->IsModified());
  }
}

TEST_F(AsciiTabTest, ReadsHeaderTuningAndCounts) {
  std::vector<asciitab::Warning> warnings;
  std::string error;
  // Entry 3 names its lowest line D, which makes the tuning a custom one. Its lower-case "e" for
  // the top string is stored as "E".
  ASSERT_TRUE(asciitab::Import(*doc, kReadCases[3].text, warnings, error));
  EXPECT_EQ(doc->m_song.GetString(6)->m_noteName, "D");
  EXPECT_EQ(doc->m_song.GetString(1)->m_noteName, "E");
  EXPECT_EQ(doc->m_customTuning, 1);
  // The "3x" written above the stave ends up as the count of the repeat start at position 0.
  EXPECT_EQ(doc->m_song.NoteAt(0, 1)->GetRepeatCount(), 3);
  // Position 6 is the last one before the repeat end, counting the repeat start as 0 and the empty
  // position as 2. The tempo text stands above that note.
  EXPECT_EQ(doc->m_song.NoteAt(6, 1)->GetTempo(), 90);

  // Importing into the document that was just given a custom tuning shows that the flag is set
  // back, not merely left alone.
  ASSERT_TRUE(asciitab::Import(*doc, kReadCases[2].text, warnings, error));
  EXPECT_EQ(doc->m_title, "Song");
  // "Tabbed by:" is accepted as another wording for the transcriber line.
  EXPECT_EQ(doc->m_transcribedBy, "Me");
  EXPECT_EQ(doc->m_customTuning, 0);  // nameless lines keep the tuning
  // Flat names become the sharps the song uses; the header leaves no trace.
  ASSERT_TRUE(asciitab::Import(*doc, "Eb|--1--\nBb|--1--\nGb|--1--\nDb|--1--\n", warnings, error));
  // Only four lines are given, so they are strings 1 to 4: Eb is stored as D# on string 1 and Gb
  // as F# on string 3.
  EXPECT_EQ(doc->m_song.GetString(1)->m_noteName, "D#");
  EXPECT_EQ(doc->m_song.GetString(3)->m_noteName, "F#");
  EXPECT_EQ(doc->m_title, "");
}

TEST_F(AsciiTabTest, TextWithoutATabBlockIsRefused) {
  // The title and the cleared flag are set first so that a refused import which touched either of
  // them would show at the end.
  doc->m_title = "Kept";
  doc->SetModifiedFlag(false);
  // The last text looks like tab but has three lines. Four are enough in the table above, so it
  // probes just below the smallest block. The second text has a bar sign in ordinary prose.
  for (const char* text : {"", "just some words\nand more | of them\n", "e|--0--|\nB|--0--|\nG|--0--|\n"}) {
    std::vector<asciitab::Warning> warnings;
    std::string error;
    EXPECT_FALSE(asciitab::Import(*doc, text, warnings, error));
    EXPECT_EQ(error, asciitab::kMsgNoTabBlock);
  }
  EXPECT_EQ(doc->m_title, "Kept");
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(AsciiTabTest, ImportStopsAtThePageLimit) {
  std::string line = "|";
  // Each "--1" is one position, so every line holds 6000 of them, more than the page limit lets
  // in.
  for (int i = 0; i < 6000; ++i) line += "--1";
  std::string text;
  for (int s = 0; s < 6; ++s) text += line + "\n";
  std::vector<asciitab::Warning> warnings;
  std::string error;
  // Running into the limit still counts as success. The song is cut and the loss is told in a
  // single warning: of 6000 positions 541 are left out, so 5459 are kept.
  ASSERT_TRUE(asciitab::Import(*doc, text, warnings, error));
  EXPECT_EQ(doc->GetPageCount(), kMaxPages);
  // This must stop the test when it fails, because the next lines index the first warning.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line, 1);
  EXPECT_EQ(warnings[0].message, "the song is full at 28 pages; 541 positions are left out");
}

// Every one of the 28 kinds, frets of one and two digits, ghost and muffled
// notes, rests and more than one stave: written and read back, the song is
// the same but for the durations.
TEST_F(AsciiTabTest, RoundTripKeepsFretsBarsAndEffectKinds) {
  CStave& s = song();
  // Makes a whole column: the marker fret on all strings, the item on string 1. The item is moved
  // in, so the song owns it afterwards.
  auto column = [&s](int pos, std::unique_ptr<CEffect> item) {
    for (int str = 1; str <= kStringCount; ++str) s.NoteAt(pos, str)->m_fret = kFretColumn;
    s.NoteAt(pos, 1)->m_effects.push_back(std::move(item));
  };
  // Effects that stand alone are passed with kFretEmpty, and a plain note leaves the effect out.
  // The note's earlier contents are not cleared, so each place is set once.
  auto note = [&s](int pos, int str, int fret, std::unique_ptr<CEffect> e = nullptr) {
    CNote* n = s.NoteAt(pos, str);
    n->m_fret = fret;
    if (e) n->m_effects.push_back(std::move(e));
  };
  // Together with the end position this makes 71 positions. At 28 to a stave, position 69 lies on
  // the third stave (56 to 83). The untouched ones, such as 25 and 27 to 29, check that empty
  // positions are kept.
  for (int p = 0; p < 70; ++p) s.AppendPosition(8);
  column(0, std::make_unique<CSeparatorRepeatStart>(4));
  note(1, 1, 0, std::make_unique<CBend>("\xBD"));
  note(1, 3, 12, std::make_unique<CHarmonicNatural>());
  note(2, 2, 24, std::make_unique<CBendPreBend>("Full"));
  note(3, 6, 3, std::make_unique<CBendPreBendRelease>("1 \xBC"));
  note(4, 1, kFretEmpty, std::make_unique<CBendHoldBend>());
  note(5, 2, kFretEmpty, std::make_unique<CBendRelease>());
  note(6, 4, 5, std::make_unique<CHammerOn>());
  note(7, 4, 7, std::make_unique<CPullOff>());
  note(8, 5, 2, std::make_unique<CSlide>(0));
  note(9, 5, 4, std::make_unique<CSlide>(1));
  note(10, 3, 9, std::make_unique<CLegatoSlide>(0));
  note(11, 3, 11, std::make_unique<CLegatoSlide>(1));
  note(12, 2, 1, std::make_unique<CVibrato>());
  note(13, 2, 1, std::make_unique<CVibratoWide>());
  note(14, 2, 1, std::make_unique<CTrill>());
  note(15, 6, 7, std::make_unique<CHarmonicArtificial>());
  note(16, 6, 7, std::make_unique<CPalmMute>());
  note(17, 6, 7, std::make_unique<CTremolo>());
  note(18, 1, kFretEmpty, std::make_unique<CDash>());
  note(19, 1, kFretEmpty, std::make_unique<CDashEnd>());
  note(20, 1, 3, std::make_unique<CComment>("Chorus"));
  note(21, 1, 3, std::make_unique<CTempo>(140));
  column(22, std::make_unique<CPickSlide>());
  column(23, std::make_unique<CSeparatorBar>());
  column(24, std::make_unique<CSeparatorDoubleBar>());
  column(26, std::make_unique<CSeparatorRepeatEnd>());
  column(30, std::make_unique<CTremoloDip>("\xBE"));
  column(31, std::make_unique<CTremoloDive>("2 \xBD"));
  note(32, 4, 14, std::make_unique<CTap>());
  note(33, 2, kFretMuffled);
  note(33, 3, 8);
  s.NoteAt(33, 3)->m_ghost = 1;
  // Two effects of different groups on one note keep their order.
  note(40, 5, 10, std::make_unique<CPalmMute>());
  s.NoteAt(40, 5)->m_effects.push_back(std::make_unique<CVibrato>());
  note(69, 1, 5);  // the third stave; the end position stays empty
  // The names are given as sharps because import stores flats as sharps. A flat here would come
  // back under another name and fail the comparison.
  s.SetTuning({"D#", "A#", "F#", "C#", "G#", "C#", "A"});
  doc->m_title = "T";
  doc->m_artist = "Ar";
  doc->m_album = "Al";
  doc->m_writtenBy = "W";
  doc->m_transcribedBy = "Tr";
  doc->m_copyrightYear = "1999";

  const std::string before = Describe(*doc);
  const std::string text = asciitab::WriteSong(*doc);
  std::vector<asciitab::Warning> warnings;
  std::string error;
  CPlektrixDoc back;
  ASSERT_TRUE(asciitab::Import(back, text, warnings, error)) << error;
  // Text the writer made itself must be read without a single complaint. On failure the first
  // warning and the whole text are printed.
  EXPECT_EQ(Lines(warnings), "") << (warnings.empty() ? "" : warnings[0].message) << "\n" << text;
  EXPECT_EQ(Describe(back), before) << text;
  // Describe() leaves out the end position, so a lost or doubled one shows only in this count.
  EXPECT_EQ(back.m_song.GetPositionCount(), s.GetPositionCount());
  EXPECT_EQ(back.m_song.GetTuning(), s.GetTuning());
  for (auto field : {&CPlektrixDoc::m_title, &CPlektrixDoc::m_artist, &CPlektrixDoc::m_album,
                     &CPlektrixDoc::m_writtenBy, &CPlektrixDoc::m_transcribedBy, &CPlektrixDoc::m_copyrightYear})
    EXPECT_EQ(back.*field, (*doc).*field);

  // The values travel too.
  auto value = [&back](int pos, int str) { return back.m_song.NoteAt(pos, str)->m_effects.at(0).get(); };
  // Describe() prints tags, and a tag belongs to the class. Both slide directions look the same
  // there, so the values behind the tags are compared here.
  EXPECT_EQ(value(0, 1)->GetNumberValue(), 4);
  EXPECT_EQ(value(1, 1)->GetTextValue(), "\xBD");
  EXPECT_EQ(value(3, 6)->GetTextValue(), "1 \xBC");
  EXPECT_EQ(value(9, 5)->GetNumberValue(), 1);
  EXPECT_EQ(value(10, 3)->GetNumberValue(), 0);
  EXPECT_EQ(value(11, 3)->GetNumberValue(), 1);
  EXPECT_EQ(value(20, 1)->GetTextValue(), "Chorus");
  EXPECT_EQ(value(21, 1)->GetNumberValue(), 140);
  EXPECT_EQ(value(31, 1)->GetTextValue(), "2 \xBD");
  // And the text is the same when written again.
  EXPECT_EQ(asciitab::WriteSong(back), text);
}

}  // namespace
