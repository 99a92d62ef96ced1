// The song's editing rules: fret entry, growth, removal, power chords,
// attaching effects, columns, layout, hints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDirFixture.h"
#include "model/PlektrixDoc.h"

namespace {

// Keeps hints in arrival order, so a test can look at the last one or compare the whole list.
// Tests that expect an exact list clear it just before the call under test.
struct HintRecorder : IDocObserver {
  std::vector<int> hints;
  int beeps = 0;
  void OnUpdate(int hint) override { hints.push_back(hint); }
  void OnBeep() override { ++beeps; }
};

class SongTest : public DocumentTest {
 protected:
  // The base SetUp has to run first, because the next statement already uses doc.
  void SetUp() override {
    DocumentTest::SetUp();
    doc->AddObserver(&rec);
  }
  // Teardown mirrors setup: the recorder is unregistered while doc is still usable, and only then
  // does the base clean up.
  void TearDown() override {
    doc->RemoveObserver(&rec);
    DocumentTest::TearDown();
  }
  // Fills the song up to `count` positions (end position included).
  void GrowTo(int count) {
    while (song().GetPositionCount() < count) song().AppendPosition(4);
  }
  // Registered with the document by address, so it has to stay alive until TearDown has removed
  // it.
  HintRecorder rec;
};

TEST_F(SongTest, NewDocumentHasOneEmptyPositionOnSevenStrings) {
  ASSERT_EQ(song().m_strings.size(), 7u);
  const char* names[] = {"E", "B", "G", "D", "A", "E", "A"};
  // String numbers start at 1 and the array at 0, hence s - 1: string 1 is the first "E", string 7
  // the last "A".
  for (int s = 1; s <= 7; ++s) {
    const CGtrString* str = song().GetString(s);
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(str->GetNoteCount(), 1);
    EXPECT_EQ(str->m_noteName, names[s - 1]);
    EXPECT_EQ(str->NoteAt(0)->m_fret, kFretEmpty);
    EXPECT_EQ(str->NoteAt(0)->m_string, s);
    EXPECT_EQ(str->NoteAt(0)->m_duration, 4);
  }
  EXPECT_EQ(song().GetPositionCount(), 1);
  EXPECT_EQ(doc->GetPageCount(), 1);
  EXPECT_EQ(doc->m_stavesPerPage, 7);
  EXPECT_EQ(doc->m_numStrings, song().m_numStrings);
  // The clip has the same seven strings as the song but zero positions; the song itself starts
  // with one.
  EXPECT_EQ(doc->m_clipStave.m_strings.size(), 7u);
  EXPECT_EQ(doc->m_clipStave.GetPositionCount(), 0);
  EXPECT_FALSE(doc->IsModified());
}

// Digits combine while the result is within the last fret: 1 then 2 gives 12, and 2 then 4 gives
// 24. With 2 then 5 the result would be 25, so the 5 starts a new number; 1, 2, 3 ends at 3 for
// the same reason. Muting a muted note empties it. A column note ignores digits and muting and
// yields only to kFretEmpty.
TEST(NoteEnterFret, DigitSequences) {
  struct Case {
    int start;
    std::vector<int> values;
    int fret;
  } cases[] = {
      {kFretEmpty, {1, 2}, 12},  {kFretEmpty, {2, 5}, 5},     {kFretEmpty, {0, 7}, 7},
      {kFretEmpty, {2, 4}, 24},  {kFretMuffled, {3}, 3},      {kFretEmpty, {1, 2, 3}, 3},
      {10, {5}, 5},              {7, {kFretMuffled}, kFretMuffled},
      {kFretMuffled, {kFretMuffled}, kFretEmpty},             {kFretColumn, {5}, kFretColumn},
      {kFretColumn, {kFretMuffled}, kFretColumn},             {kFretColumn, {kFretEmpty}, kFretEmpty},
      {3, {kFretColumn}, kFretColumn},
  };
  for (const Case& c : cases) {
    CNote n(c.start, 1, 4);
    // The row that enters the column code passes a limit of 1 instead of kMaxFret, and the code
    // must still be stored.
    for (int v : c.values) n.EnterFret(v, c.values.back() == kFretColumn ? 1 : kMaxFret);
    EXPECT_EQ(n.m_fret, c.fret) << "start " << c.start << " last " << c.values.back();
  }
  CNote empty(kFretEmpty, 1, 4);
  // The result tells whether anything changed, so clearing an already empty note gives false.
  EXPECT_FALSE(empty.EnterFret(kFretEmpty, kMaxFret));
}

TEST(NoteEnterFret, MutingKeepsEffectsClearingDropsThem) {
  CNote n(5, 1, 4);
  n.m_ghost = 1;
  std::unique_ptr<CEffect> e = std::make_unique<CHammerOn>();
  ASSERT_TRUE(n.AddEffect(e));
  EXPECT_TRUE(n.EnterFret(kFretMuffled, kMaxFret));
  EXPECT_EQ(n.m_fret, kFretMuffled);
  // The ghost flag goes as soon as the note is no longer fretted, although the hammer-on stays.
  EXPECT_EQ(n.m_ghost, 0);
  EXPECT_EQ(n.m_effects.size(), 1u);
  // Back to a fretted note with the flag set, so that clearing has a ghost flag to drop as well.
  n.EnterFret(7, kMaxFret);
  n.m_ghost = 1;
  EXPECT_TRUE(n.EnterFret(kFretEmpty, kMaxFret));
  EXPECT_EQ(n.m_fret, kFretEmpty);
  EXPECT_EQ(n.m_ghost, 0);
  EXPECT_TRUE(n.m_effects.empty());
}

TEST_F(SongTest, TypingOnTheEndPositionAppendsWithTheCallersDuration) {
  doc->EnterFret(0, 2, 7, 8);
  EXPECT_EQ(song().GetPositionCount(), 2);
  EXPECT_EQ(song().GetFret(0, 2), 7);
  // The duration passed in is checked on the appended position 1, not on position 0 where the fret
  // was typed.
  EXPECT_EQ(song().GetDurationAt(1), 8);
  EXPECT_EQ(song().GetFret(1, 2), kFretEmpty);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(rec.hints.back(), kHintCursorBox);
  // Clearing an already empty end position still grows the song.
  doc->SetModifiedFlag(false);
  doc->EnterFret(1, 1, kFretEmpty, 4);
  EXPECT_EQ(song().GetPositionCount(), 3);
  // Growth alone is no edit: the note was empty before and after, so the flag stays clear.
  EXPECT_FALSE(doc->IsModified());
  // Elsewhere typing does not grow it.
  doc->EnterFret(0, 3, 5, 4);
  EXPECT_EQ(song().GetPositionCount(), 3);
}

TEST_F(SongTest, PageLimitStopsGrowthAndInsertion) {
  // 28 pages at the default layout: 168 + 26 * 196 = 5264 positions fill
  // 27 pages, one more position opens the 28th.
  GrowTo(5265);
  ASSERT_EQ(doc->GetPageCount(), 28);
  const int end = doc->GetEndPosition();
  doc->EnterFret(end, 1, 3, 4);
  // At the limit the fret is still stored, but nothing is appended after it. The end position is
  // then a fretted note instead of an empty one.
  EXPECT_EQ(song().GetPositionCount(), 5265);
  EXPECT_EQ(song().GetFret(end, 1), 3);
  EXPECT_FALSE(doc->InsertPosition(10, kFretEmpty, 4));
  // One beep in total, so only the refused insertion beeps; typing at the limit stays silent.
  EXPECT_EQ(rec.beeps, 1);
  EXPECT_EQ(song().GetPositionCount(), 5265);
  // One page fewer and both work again.
  song().RemovePositions(0, 0);
  ASSERT_EQ(doc->GetPageCount(), 27);
  // The limit is tested against the page count before the insertion: this one goes from 5264 to
  // 5265 positions and so opens page 28 again.
  EXPECT_TRUE(doc->InsertPosition(0, kFretEmpty, 4));
}

TEST_F(SongTest, InsertPositionHints) {
  EXPECT_TRUE(doc->InsertPosition(0, kFretEmpty, 2));
  EXPECT_EQ(rec.hints.back(), kHintCursorBox);  // new position right before the end
  EXPECT_EQ(song().GetDurationAt(0), 2);
  GrowTo(5);
  // Position 1 of 5 has other positions after it that move right, so a cursor box hint would not
  // be enough.
  EXPECT_TRUE(doc->InsertPosition(1, kFretEmpty, 4));
  EXPECT_EQ(rec.hints.back(), kHintRepaintAll);
  for (int s = 1; s <= 7; ++s) EXPECT_EQ(song().GetString(s)->GetNoteCount(), 6);
  // Nothing may follow the end position.
  doc->m_undo.Clear();
  // With six positions the end is at 5. Index 5 would still be a valid place to insert before; 6
  // is the first one past it.
  EXPECT_FALSE(doc->InsertPosition(6, kFretEmpty, 4));
  EXPECT_FALSE(doc->InsertPosition(-1, kFretEmpty, 4));
  EXPECT_EQ(song().GetPositionCount(), 6);
  EXPECT_FALSE(doc->m_undo.CanUndo());
}

TEST_F(SongTest, RangeRemovalReachingPastTheSongUndoesExactly) {
  GrowTo(6);
  // Frets 3 to 7 are all different, so a note restored to the wrong position would show. Position
  // 5 stays the empty end.
  for (int p = 0; p < 5; ++p) song().EnterFretOnString(p, 2, p + 3);
  doc->RemovePositions(2, 40);
  // The range is cut to 2 through 5. Positions 2, 3 and 4 go and the end position stays, which
  // leaves 0, 1 and the end.
  EXPECT_EQ(song().GetPositionCount(), 3);
  ASSERT_TRUE(doc->m_undo.CanUndo());
  const UndoResult r = doc->m_undo.Undo(song());
  // Every removed note is back in its place.
  for (int p = 0; p < 5; ++p) EXPECT_EQ(song().GetFret(p, 2), p + 3) << p;
  // The cursor goes to the last position that really was in the range, 5, not to the requested 40.
  EXPECT_EQ(r.position, 5);
}

TEST_F(SongTest, RemovingPositionsKeepsTheEndPosition) {
  GrowTo(5);
  for (int p = 0; p < 5; ++p) song().EnterFretOnString(p, 1, p + 1);
  doc->RemovePositions(2, 4);  // up to and including the end position
  // Positions 2 and 3 are deleted; position 4 is only cleared and becomes position 2.
  EXPECT_EQ(song().GetPositionCount(), 3);
  EXPECT_EQ(song().GetFret(1, 1), 2);
  EXPECT_EQ(song().GetFret(2, 1), kFretEmpty);  // the cleared end position
  EXPECT_EQ(rec.hints.back(), kHintRepaintAll);
  EXPECT_TRUE(doc->IsModified());
  rec.hints.clear();
  doc->SetModifiedFlag(false);
  doc->RemovePositions(1, 50);  // a range past the end still keeps the end position
  EXPECT_EQ(song().GetPositionCount(), 2);
  EXPECT_EQ(song().GetFret(1, 1), kFretEmpty);
  rec.hints.clear();
  doc->SetModifiedFlag(false);
  doc->RemovePositions(1, 1);  // starting at the end position: nothing
  EXPECT_EQ(song().GetPositionCount(), 2);
  EXPECT_TRUE(rec.hints.empty());
  EXPECT_FALSE(doc->IsModified());
  // Removing the previous position does nothing at 0; a removal is an edit
  // the user must be offered to save.
  doc->RemovePreviousPosition(0);
  EXPECT_EQ(song().GetPositionCount(), 2);
  EXPECT_FALSE(doc->IsModified());
  doc->RemovePreviousPosition(1);
  // Position 0 was deleted and the empty end position moved into its place.
  EXPECT_EQ(song().GetPositionCount(), 1);
  EXPECT_EQ(song().GetFret(0, 1), kFretEmpty);
  EXPECT_TRUE(doc->IsModified());
  // Past the end position the position before pos is the end position, which
  // is never deleted: the song keeps its one position and nothing is recorded.
  doc->m_undo.Clear();
  doc->RemovePreviousPosition(1);
  EXPECT_EQ(song().GetPositionCount(), 1);
  EXPECT_FALSE(doc->m_undo.CanUndo());
}

TEST_F(SongTest, PowerChords) {
  struct Case {
    int size, string;
    std::vector<int> digits;
    int fret;               // on the typed string
    std::vector<int> above;  // frets of string - 1, string - 2
  } cases[] = {
      {3, 6, {5}, 5, {7, 7}},
      {2, 6, {5}, 5, {7, kFretEmpty}},
      {3, 2, {2, 3}, 23, {kFretEmpty}},  // 25 is past the last fret: cleared
      {3, 1, {4}, 4, {}},                // nothing above the top string
  };
  for (const Case& c : cases) {
    // A fresh document for each row also switches power chord mode off, so the mode has to be set
    // after this call.
    ASSERT_TRUE(doc->OnNewDocument());
    doc->m_powerChordMode = 1;
    doc->m_powerChordSize = c.size;
    GrowTo(3);
    // The chord follows the fret built so far, two frets higher: 5 on string 6 writes 7 on string
    // 5, and on string 4 too if the size is 3. The size counts the typed note. In the third row
    // the digits make 23, and 25 does not exist.
    for (int d : c.digits) doc->EnterFret(1, c.string, d, 4);
    EXPECT_EQ(song().GetFret(1, c.string), c.fret);
    for (std::size_t i = 0; i < c.above.size(); ++i)
      EXPECT_EQ(song().GetFret(1, c.string - 1 - static_cast<int>(i)), c.above[i])
          << "size " << c.size << " string " << c.string;
  }
  // Muting never writes a chord.
  ASSERT_TRUE(doc->OnNewDocument());
  EXPECT_EQ(doc->m_powerChordMode, 0);
  doc->m_powerChordMode = 1;
  GrowTo(2);
  doc->EnterFret(0, 6, kFretMuffled, 4);
  // String 5 is where the chord's first added note would have gone.
  EXPECT_EQ(song().GetFret(0, 5), kFretEmpty);
  // Past fret 24 the chord's note is cleared outright, even an empty one
  // that still carries effects.
  song().NoteAt(1, 1)->m_effects.push_back(std::make_unique<CSlide>(0));
  song().NoteAt(1, 1)->m_ghost = 1;
  doc->EnterFret(1, 2, 2, 4);
  doc->EnterFret(1, 2, 3, 4);
  EXPECT_EQ(song().GetFret(1, 2), 23);
  EXPECT_EQ(song().GetFret(1, 1), kFretEmpty);
  EXPECT_TRUE(song().NoteAt(1, 1)->m_effects.empty());
  EXPECT_EQ(song().NoteAt(1, 1)->m_ghost, 0);
}

TEST(NoteAddEffect, GroupsLimitsAndFretRule) {
  CNote n(kFretEmpty, 1, 4);
  std::unique_ptr<CEffect> bend = std::make_unique<CBend>("Full");
  EXPECT_FALSE(n.AddEffect(bend));  // needs a fretted note
  ASSERT_NE(bend, nullptr);         // refused: still the caller's
  std::unique_ptr<CEffect> slide = std::make_unique<CSlide>(0);
  EXPECT_TRUE(n.AddEffect(slide));  // standalone kinds may stand on an empty note
  // An accepted effect is moved out of the caller's pointer, which is left null.
  EXPECT_EQ(slide, nullptr);

  n.EnterFret(5, kMaxFret);
  EXPECT_TRUE(n.AddEffect(bend));  // replaces the slide: both group 0
  ASSERT_EQ(n.m_effects.size(), 1u);
  EXPECT_EQ(n.m_effects[0]->GetTag(), "10B");
  std::unique_ptr<CEffect> more[] = {std::make_unique<CHarmonicNatural>(), std::make_unique<CComment>("x"),
                                     std::make_unique<CTap>()};
  for (auto& e : more) EXPECT_TRUE(n.AddEffect(e));
  // The bend plus three effects that replace neither it nor each other: four, the most a note
  // takes.
  EXPECT_EQ(n.m_effects.size(), 4u);
  std::unique_ptr<CEffect> vib = std::make_unique<CVibrato>();
  EXPECT_FALSE(n.AddEffect(vib));  // a fifth is refused, even one that would replace
  EXPECT_NE(vib, nullptr);
  // The refusal comes before any replacing, so the bend is still there.
  EXPECT_EQ(n.m_effects[0]->GetTag(), "10B");
}

TEST_F(SongTest, ColumnPositionsTakeNoFretsAndOnlyCommentsOrDashes) {
  GrowTo(3);
  doc->EnterFret(1, 2, 5, 4);
  ASSERT_TRUE(doc->InsertPosition(1, kFretEmpty, 4));
  std::unique_ptr<CEffect> bar = std::make_unique<CSeparatorBar>();
  // AddEffect takes bar over, so a second object is needed to name the kind in the calls that
  // follow.
  const CSeparatorBar probe;
  ASSERT_TRUE(doc->AddEffect(bar, 1, 3, true));
  // A bar is made in a fixed order: insert an empty position, add the effect to one string, then
  // mark the column, after which every string holds the column code.
  song().MarkColumn(probe, 1, 3);
  EXPECT_TRUE(song().IsColumnAt(1));
  for (int s = 1; s <= 7; ++s) EXPECT_EQ(song().GetFret(1, s), kFretColumn);
  EXPECT_TRUE(song().NoteAt(1, 3)->HasEffectTag("03SEPB"));
  // The column code does not count as a note, even on the string that carries the bar.
  EXPECT_FALSE(song().HasNoteAt(1, 3));

  doc->EnterFret(1, 1, 7, 4);
  EXPECT_EQ(song().GetFret(1, 1), kFretColumn);
  std::unique_ptr<CEffect> tap = std::make_unique<CTap>();
  EXPECT_FALSE(doc->AddEffect(tap, 1, 1, false));
  std::unique_ptr<CEffect> comment = std::make_unique<CComment>("Verse");
  EXPECT_TRUE(doc->AddEffect(comment, 1, 1, false));
  std::unique_ptr<CEffect> dash = std::make_unique<CDash>();
  EXPECT_TRUE(doc->AddEffect(dash, 1, 2, false));

  // Removing any group-3 item turns the whole column back into an empty position.
  doc->SetModifiedFlag(false);
  // String 5 carries no effect; the bar is on string 3. The call still empties all seven strings,
  // including the comment on string 1 and the dash on string 2.
  doc->RemoveEffect(probe, 1, 5);
  EXPECT_FALSE(song().IsColumnAt(1));
  EXPECT_TRUE(doc->IsModified());
  for (int s = 1; s <= 7; ++s) {
    EXPECT_EQ(song().GetFret(1, s), kFretEmpty);
    EXPECT_TRUE(song().NoteAt(1, s)->m_effects.empty());
  }
  EXPECT_EQ(song().GetFret(2, 2), 5);  // the note that moved right is untouched
}

TEST_F(SongTest, ClearingANoteRemovesTheMarkersOfItsPosition) {
  GrowTo(3);
  std::unique_ptr<CEffect> slide = std::make_unique<CSlide>(1);
  std::unique_ptr<CEffect> hold = std::make_unique<CBendHoldBend>();
  ASSERT_TRUE(doc->AddEffect(slide, 0, 2, false));
  ASSERT_TRUE(doc->AddEffect(hold, 0, 3, false));
  rec.hints.clear();
  // String 1 is already empty, yet the call still takes the marker off string 3. That removal is
  // what makes it an edit and calls for a full repaint.
  doc->EnterFret(0, 1, kFretEmpty, 4);
  EXPECT_TRUE(song().NoteAt(0, 2)->HasEffectTag("00SL"));  // a slide is no marker
  EXPECT_FALSE(song().NoteAt(0, 3)->HasEffectTag("00BHB"));
  EXPECT_EQ(rec.hints, std::vector<int>{kHintRepaintAll});
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(SongTest, EffectRemovalHintsAndFinds) {
  GrowTo(3);
  doc->EnterFret(0, 1, 5, 4);
  std::unique_ptr<CEffect> c = std::make_unique<CComment>("Solo");
  ASSERT_TRUE(doc->AddEffect(c, 0, 1, false));
  // The text differs from "Solo" on purpose: finding and removing go by the kind of effect, not by
  // its value.
  const CComment probe("1");
  EXPECT_TRUE(doc->FindEffectAtPosition(0, probe, 1));
  EXPECT_FALSE(doc->FindEffectOnString(0, 2, probe));
  EXPECT_TRUE(doc->FindEffectOnString(0, 1, probe));
  doc->SetModifiedFlag(false);
  rec.hints.clear();
  doc->RemoveEffectFromAllStrings(probe, 0);
  EXPECT_FALSE(song().HasEffectAtPosition(0, probe));
  EXPECT_EQ(rec.hints, std::vector<int>{kHintRepaintAll});
  EXPECT_TRUE(doc->IsModified());
  std::unique_ptr<CEffect> h = std::make_unique<CHammerOn>();
  ASSERT_TRUE(doc->AddEffect(h, 0, 1, false));
  doc->SetModifiedFlag(false);
  rec.hints.clear();
  doc->RemoveEffect(CHammerOn(), 0, 1);
  EXPECT_TRUE(song().NoteAt(0, 1)->m_effects.empty());
  // Taking one effect off one note asks for the wide box only, unlike the removal from all strings
  // above.
  EXPECT_EQ(rec.hints, std::vector<int>{kHintWideBox});
  EXPECT_TRUE(doc->IsModified());
  // Removing what is not there is no edit.
  doc->SetModifiedFlag(false);
  doc->RemoveEffect(CHammerOn(), 0, 1);
  doc->RemoveEffectFromAllStrings(probe, 0);
  EXPECT_FALSE(doc->IsModified());
  doc->RemoveEffect(CSeparatorBar(), 1, 1);  // an empty ordinary position
  EXPECT_FALSE(doc->IsModified());
  // A column kind empties the whole position, notes included: an edit.
  doc->RemoveEffect(CSeparatorBar(), 0, 1);
  EXPECT_EQ(song().GetFret(0, 1), kFretEmpty);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(SongTest, LoweringTheStringCountClearsTheStringsTakenOutOfUse) {
  GrowTo(2);
  // Each fret equals its string number, so the checks below show which strings were cleared.
  for (int s = 1; s <= 6; ++s) doc->EnterFret(0, s, s, 4);
  song().SetLayout(4, 10, 25, 80);
  EXPECT_EQ(song().GetFret(0, 4), 4);
  EXPECT_EQ(song().GetFret(0, 5), kFretEmpty);
  EXPECT_EQ(song().GetFret(0, 6), kFretEmpty);
  song().SetLayout(6, 10, 25, 80);
  // Raising the count again brings the string back empty; its old fret 5 is gone for good.
  EXPECT_EQ(song().GetFret(0, 5), kFretEmpty);
}

TEST_F(SongTest, GhostNotesOnlyOnFrettedNotes) {
  GrowTo(3);
  song().EnterFretOnString(1, 1, kFretMuffled);
  // Position 0 is empty and position 1 muted. On both the toggle must do nothing at all: no flag,
  // no hint, no edit.
  for (int pos : {0, 1}) {
    rec.hints.clear();
    doc->ToggleGhostNote(pos, 1);
    EXPECT_EQ(song().NoteAt(pos, 1)->m_ghost, 0);
    EXPECT_TRUE(rec.hints.empty());
  }
  EXPECT_FALSE(doc->IsModified());
  // Writing through song() sends no hint and leaves the modified flag alone, so the single hint
  // expected below comes from the toggle.
  song().EnterFretOnString(0, 1, 3);
  doc->ToggleGhostNote(0, 1);
  EXPECT_EQ(song().NoteAt(0, 1)->m_ghost, 1);
  EXPECT_EQ(rec.hints, std::vector<int>{kHintCursorBox});
  EXPECT_TRUE(doc->IsModified());
  doc->ToggleGhostNote(0, 1);
  EXPECT_EQ(song().NoteAt(0, 1)->m_ghost, 0);
}

TEST_F(SongTest, StavesPerPageAndPageCount) {
  struct Case {
    int strings, spacing, staveSpacing, spp;
  } cases[] = {{6, 10, 80, 7}, {7, 20, 100, 4}, {4, 8, 80, 9}};
  for (const Case& c : cases) {
    doc->m_numStrings = c.strings;
    doc->m_stringSpacing = c.spacing;
    doc->m_staveSpacing = c.staveSpacing;
    // The fields are set directly, so the derived staves per page stays out of date until this
    // call.
    doc->RecalcStavesPerPage();
    EXPECT_EQ(doc->m_stavesPerPage, c.spp) << c.strings << " strings";
  }
  // The last row left a layout with nine staves per page. The position counts below hold for this
  // one, with seven.
  doc->m_numStrings = 6;
  doc->m_stringSpacing = 10;
  doc->m_staveSpacing = 80;
  doc->RecalcStavesPerPage();
  // 168 positions are the most the first page holds; the next one opens page two.
  GrowTo(168);
  EXPECT_EQ(doc->GetPageCount(), 1);
  GrowTo(169);
  EXPECT_EQ(doc->GetPageCount(), 2);
  EXPECT_EQ(doc->GetDocumentSize().cx, 810);
  // The height is 1160 for each page, so two pages make 2320.
  EXPECT_EQ(doc->GetDocumentSize().cy, 2 * 1160);
}

TEST_F(SongTest, PasteInsertsCopiesOfTheClipBeforeThePosition) {
  GrowTo(2);
  EXPECT_FALSE(doc->PasteAt(0));  // empty clip
  doc->EnterFret(0, 1, 9, 4);
  // Both ends of the range are included, so 0 to 0 copies one position.
  song().CopyRangeTo(0, 0, doc->m_clipStave);
  // Typing the 9 set the flag; it is cleared so that the last check sees only what the paste does.
  doc->SetModifiedFlag(false);
  EXPECT_TRUE(doc->PasteAt(1));
  EXPECT_EQ(song().GetPositionCount(), 3);
  // The copy takes position 1 and pushes the end position to 2.
  EXPECT_EQ(song().GetFret(1, 1), 9);
  EXPECT_TRUE(doc->IsModified());
}

}  // namespace
