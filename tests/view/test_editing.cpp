// The editing commands and the clipboard run through the command table, as
// menus and keys run them, ending in the song, the cursor and Undo.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/AsciiTab.h"
#include "model/DocumentDump.h"
#include "model/PlektrixDoc.h"
#include "tests/view/ViewFixture.h"
#include "view/CommandIds.h"
#include "view/Commands.h"
#include "view/EditDialogs.h"
#include "view/PlektrixView.h"

namespace {

// Answers every question as told, and counts them.
class FakeDialogs : public IEditDialogs {
 public:
  bool AskBend(std::string& s) override { return Answer(s, bend); }
  bool AskComment(std::string& s) override { return Answer(s, comment); }
  bool AskRepeat(int& n) override { return Answer(n, repeat); }
  bool AskSlide(int& d) override { return Answer(d, slide); }
  bool AskTempo(int& t) override { return Answer(t, tempo); }
  bool AskTremoloBar(int& kind, std::string& step) override {
    kind = tremoloKind;
    return Answer(step, tremoloStep);
  }
  void ShowKeyboardReference() override { ++asked; }

  bool cancel = false;
  int asked = 0;
  std::string bend = "Full", comment = "Verse", tremoloStep = "1";
  int repeat = 3, slide = 1, tempo = 120, tremoloKind = 0;

 private:
  // Writes the value even when cancelled, so a command that ignored the returned false would go on
  // with a usable answer and change the song. Counting here lets tests tell whether a command
  // asked once or not at all.
  template <class T>
  bool Answer(T& out, const T& value) {
    ++asked;
    out = value;
    return !cancel;
  }
};

class Editing : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    view->SetDialogs(&dialogs);
  }
  // True says that the command was dispatched, not that the song changed: a cancelled dialog and a
  // blank comment return true as well.
  bool Run(int id) { return DispatchCommand(id, view->Context()); }
  bool Enabled(int id) { return IsCommandEnabled(id, view->Context()); }
  // Writes the note directly, outside the command table, so the setup adds no Undo step and leaves
  // the modified flag alone.
  void SetFret(int pos, int string, int fret) { doc->m_song.NoteAt(pos, string)->m_fret = fret; }
  int Fret(int pos, int string) const { return doc->m_song.GetFret(pos, string); }
  int Count() const { return doc->m_song.GetPositionCount(); }
  int Cursor() const { return view->m_cursor.m_position; }
  std::string Json() const { return DocumentToJson(*doc); }
  // The effect tags of one note, joined by spaces.
  std::string Tags(int pos, int string) const {
    std::string s;
    for (const auto& e : doc->m_song.NoteAt(pos, string)->m_effects) s += (s.empty() ? "" : " ") + e->GetTag();
    return s;
  }
  template <class T, class... A>
  void Add(int pos, int string, A... args) {
    // Appends directly, without the group and exclusivity rules the commands apply, so tests can
    // build the starting state they need.
    doc->m_song.NoteAt(pos, string)->m_effects.push_back(std::make_unique<T>(args...));
  }
  // A keyboard selection of positions first..last, Shift released.
  void Select(int first, int last) {
    // Anchors at first, then extends once per position, the last one included: 3..7 takes five
    // steps. An ASSERT that fails in here leaves this helper, not the calling test.
    PutCursor(first);
    view->m_selection.AnchorAtCursor(view->Layout(), view->m_cursor);
    for (int p = first; p <= last; ++p) ASSERT_TRUE(Run(cmd::kExtendRight));
    view->m_selection.EndKeyboardGesture();
    const CPageLayout lay = view->Layout();
    ASSERT_EQ(view->m_selection.FirstPosition(lay), first);
    ASSERT_EQ(view->m_selection.LastPosition(lay), last);
  }
  // Frets 1, 2, 3 ... on string 1 of positions 0 .. N - 2.
  void Numbered(int N) {
    // Each fret tells where its note began: position p holds p + 1 (after 24 it starts at 1
    // again), so a shift caused by an insertion or removal is visible. The last position stays
    // empty as the song's end.
    Grow(N);
    for (int p = 0; p < N - 1; ++p) SetFret(p, 1, p % 24 + 1);
  }

  FakeDialogs dialogs;
};

TEST_F(Editing, ColumnItemsGoBeforeTheCursorsNoteAndTheCursorStaysOnIt) {
  Grow(3);
  SetFret(0, 1, 5);
  PutCursor(0);
  const std::string before = Json();
  // The bar goes in at 0 and pushes fret 5 to position 1. The cursor follows its note, so a
  // repeated insert puts the next column after the previous one.
  ASSERT_TRUE(Run(cmd::kInsertBar));
  EXPECT_TRUE(doc->m_song.IsColumnAt(0));
  for (int s = 1; s <= kStringCount; ++s) EXPECT_EQ(Fret(0, s), kFretColumn) << s;
  EXPECT_EQ(Tags(0, 1), "03SEPB");
  EXPECT_EQ(Fret(1, 1), 5);
  EXPECT_EQ(Cursor(), 1);
  EXPECT_TRUE(view->m_noteAtCursor);

  // Twice in a row: two adjacent bar columns.
  ASSERT_TRUE(Run(cmd::kInsertBar));
  EXPECT_TRUE(doc->m_song.IsColumnAt(0) && doc->m_song.IsColumnAt(1));
  EXPECT_EQ(Fret(2, 1), 5);
  EXPECT_EQ(Cursor(), 2);

  // The dialog items carry their answers.
  ASSERT_TRUE(Run(cmd::kInsertRepeatStart));
  EXPECT_EQ(doc->m_song.NoteAt(2, 1)->GetRepeatCount(), 3);
  dialogs.tremoloKind = 1;
  dialogs.tremoloStep = "2 \xBD";
  ASSERT_TRUE(Run(cmd::kTremoloBar));
  EXPECT_EQ(Tags(3, 1), "03TREMDIVE");
  EXPECT_EQ(doc->m_song.NoteAt(3, 1)->m_effects[0]->GetTextValue(), "2 \xBD");
  EXPECT_EQ(Count(), 7);

  // Two bars, a repeat start and a tremolo bar were added to 3 positions, which made 7. Each is
  // one Undo step, so four steps bring the song back and leave nothing to undo.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Run(cmd::kEditUndo));
  EXPECT_EQ(Json(), before);
  EXPECT_FALSE(Enabled(cmd::kEditUndo));
}

TEST_F(Editing, ChordTogglesCarryTheValueToTheChordAndToggleOffWithoutAsking) {
  Grow(3);
  for (int s = 1; s <= 4; ++s) SetFret(0, s, 5);
  Add<CPullOff>(0, 2);
  Add<CPullOff>(0, 3);
  Add<CPalmMute>(0, 4);  // another group: stays
  PutCursor(0, 1);
  // Strings 2 and 3 hold a pull-off and get the hammer-on in its place. String 4 holds palm muting
  // alone and gets no hammer-on.
  ASSERT_TRUE(Run(cmd::kHammerOn));
  EXPECT_EQ(Tags(0, 1), "10HO");
  EXPECT_EQ(Tags(0, 2), "10HO");
  EXPECT_EQ(Tags(0, 3), "10HO");
  EXPECT_EQ(Tags(0, 4), "11PM");
  // Switching off acts on the cursor's string; string 2 keeps its hammer-on.
  ASSERT_TRUE(Run(cmd::kHammerOn));
  EXPECT_EQ(Tags(0, 1), "");
  EXPECT_EQ(Tags(0, 2), "10HO");

  // A bend asks once; the same kind again only removes it.
  dialogs.bend = "1 \xBD";
  ASSERT_TRUE(Run(cmd::kBend));
  EXPECT_EQ(dialogs.asked, 1);
  EXPECT_EQ(doc->m_song.NoteAt(0, 1)->m_effects[0]->GetTextValue(), "1 \xBD");
  EXPECT_EQ(doc->m_song.NoteAt(0, 3)->m_effects[0]->GetTextValue(), "1 \xBD");
  EXPECT_EQ(Tags(0, 3), "10B");
  ASSERT_TRUE(Run(cmd::kBend));
  EXPECT_EQ(dialogs.asked, 1);
  EXPECT_EQ(Tags(0, 1), "");
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(Editing, ExclusiveAndPositionTogglesKeepOneStringOfThePosition) {
  Grow(3);
  SetFret(0, 2, 3);
  SetFret(0, 4, 3);
  Add<CPalmMute>(0, 4);
  PutCursor(0, 2);
  // One string of a position holds the palm muting, so setting it on string 2 takes it off string
  // 4.
  ASSERT_TRUE(Run(cmd::kPalmMute));
  EXPECT_EQ(Tags(0, 2), "11PM");
  EXPECT_EQ(Tags(0, 4), "");

  // A dash on string 5 is switched off from string 2 as well.
  Add<CDash>(1, 5);
  PutCursor(1, 2);
  doc->SetModifiedFlag(false);
  ASSERT_TRUE(Run(cmd::kDash));
  EXPECT_EQ(Tags(1, 5), "");
  EXPECT_EQ(Tags(1, 2), "");
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(Editing, EndGrowthAndCommentsOnTheEndPosition) {
  PutCursor(0, 3);
  // A new song has just the end position. Putting an effect there appends another, so the count
  // goes to 2 and the song still finishes on an unused position.
  ASSERT_TRUE(Run(cmd::kSlide));
  EXPECT_EQ(Tags(0, 3), "00SL");
  EXPECT_EQ(doc->m_song.NoteAt(0, 3)->m_effects[0]->GetNumberValue(), 1);
  EXPECT_EQ(Count(), 2);

  // Blank comments insert nothing; others are trimmed.
  dialogs.comment = "   \t ";
  PutCursor(1, 1);
  const std::string before = Json();
  ASSERT_TRUE(Run(cmd::kInsertComment));
  EXPECT_EQ(Json(), before);
  dialogs.comment = "  Intro riff ";
  ASSERT_TRUE(Run(cmd::kInsertComment));
  EXPECT_EQ(doc->m_song.NoteAt(1, 1)->m_effects[0]->GetTextValue(), "Intro riff");
  EXPECT_EQ(Count(), 3);
  ASSERT_TRUE(Run(cmd::kInsertTempo));
  EXPECT_EQ(doc->m_song.NoteAt(1, 1)->GetTempo(), 120);
}

TEST_F(Editing, CancelInAnyDialogChangesNothing) {
  Grow(4);
  SetFret(1, 1, 5);
  dialogs.cancel = true;
  for (int id : {cmd::kBend, cmd::kPreBend, cmd::kPreBendRelease, cmd::kSlide, cmd::kLegatoSlide,
                 cmd::kInsertComment, cmd::kInsertTempo, cmd::kInsertRepeatStart, cmd::kTremoloBar}) {
    PutCursor(1, 1);
    const std::string before = Json();
    // Compared as a difference because the counter runs on over all nine commands. One more means
    // that the dialog was really reached, so the unchanged song is due to the cancel and not to a
    // command that did nothing.
    const int asked = dialogs.asked;
    ASSERT_TRUE(Run(id)) << id;
    EXPECT_EQ(dialogs.asked, asked + 1) << id;
    EXPECT_EQ(Json(), before) << id;
    EXPECT_FALSE(doc->IsModified()) << id;
    EXPECT_FALSE(Enabled(cmd::kEditUndo)) << id;
  }
}

TEST_F(Editing, RemovalsOfNotesColumnsAndPositions) {
  Numbered(12);
  // Delete on a bar column empties it and keeps the position.
  PutCursor(2);
  ASSERT_TRUE(Run(cmd::kInsertBar));
  // Inserting moved the cursor on to position 3 with its note, so it has to be put back on the
  // bar.
  PutCursor(2);
  doc->SetModifiedFlag(false);
  ASSERT_TRUE(Run(cmd::kRemoveNote));
  EXPECT_FALSE(doc->m_song.IsColumnAt(2));
  EXPECT_EQ(Tags(2, 1), "");
  EXPECT_EQ(Fret(2, 1), kFretEmpty);
  EXPECT_EQ(Count(), 13);
  EXPECT_TRUE(doc->IsModified());
  ASSERT_TRUE(Run(cmd::kEditUndo));
  EXPECT_TRUE(doc->m_song.IsColumnAt(2));
  // Ctrl+Delete takes the position out.
  PutCursor(2);
  ASSERT_TRUE(Run(cmd::kRemovePosition));
  EXPECT_EQ(Count(), 12);
  EXPECT_EQ(Fret(2, 1), 3);

  // Backspace at position 5 removes position 4; the cursor stays on its note.
  PutCursor(5);
  ASSERT_TRUE(Run(cmd::kRemovePreviousPosition));
  EXPECT_EQ(Count(), 11);
  EXPECT_EQ(Cursor(), 4);
  // Fret 6 stood at position 5 and moved to 4 when the position with fret 5 was taken out.
  EXPECT_EQ(Fret(4, 1), 6);

  // Ctrl+Delete over a selection of 3..7 puts the cursor on position 3.
  Select(3, 7);
  ASSERT_TRUE(Run(cmd::kRemovePosition));
  // 11 - 5 = 6. Frets 4, 6, 7, 8 and 9 are gone, since fret 5 was removed before, and that brings
  // fret 10 to position 3.
  EXPECT_EQ(Count(), 6);
  EXPECT_EQ(Cursor(), 3);
  EXPECT_EQ(Fret(3, 1), 10);
  EXPECT_FALSE(view->m_selection.HasSelection());
}

TEST_F(Editing, DeleteOverASelectionClearsItsNotes) {
  Numbered(10);
  Select(2, 4);
  ASSERT_TRUE(Run(cmd::kRemoveNote));
  for (int p = 2; p <= 4; ++p) EXPECT_EQ(Fret(p, 1), kFretEmpty) << p;
  // The neighbours on both sides and the count stay: this command clears notes without taking
  // positions out, unlike kRemovePosition over a selection.
  EXPECT_EQ(Fret(1, 1), 2);
  EXPECT_EQ(Fret(5, 1), 6);
  EXPECT_EQ(Count(), 10);
}

TEST_F(Editing, DeleteTakesAStandaloneEffectOffAnEmptyNote) {
  Grow(3);
  Add<CSlide>(1, 2, 0);
  Add<CBendHoldBend>(1, 2);
  PutCursor(1, 2);
  // Makes sure the test covers the case it is for: no note under the cursor, just effects.
  ASSERT_FALSE(view->m_noteAtCursor);
  const std::string before = Json();
  ASSERT_TRUE(Run(cmd::kRemoveNote));
  EXPECT_EQ(Tags(1, 2), "");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(Enabled(cmd::kRemoveNote));
  ASSERT_TRUE(Run(cmd::kEditUndo));
  EXPECT_EQ(Json(), before);
}

TEST_F(Editing, MuffledGhostAndSpace) {
  Grow(5);
  SetFret(2, 3, 7);
  PutCursor(2, 3);
  ASSERT_TRUE(Run(cmd::kGhostNote));
  EXPECT_EQ(doc->m_song.NoteAt(2, 3)->m_ghost, 1);
  ASSERT_TRUE(Run(cmd::kMuffledNote));
  EXPECT_EQ(Fret(2, 3), kFretMuffled);
  // The second toggle empties the note and does not bring back fret 7, which is why the fret is
  // set again below.
  ASSERT_TRUE(Run(cmd::kMuffledNote));
  EXPECT_EQ(Fret(2, 3), kFretEmpty);

  // Space goes before the cursor's note, with that position's duration.
  SetFret(2, 3, 7);
  doc->m_song.SetDurationRange(2, 2, 16);
  ASSERT_TRUE(Run(cmd::kInsertSpace));
  EXPECT_EQ(Count(), 6);
  EXPECT_EQ(Cursor(), 3);
  EXPECT_EQ(Fret(3, 3), 7);
  EXPECT_EQ(doc->m_song.GetDurationAt(2), 16);
  EXPECT_EQ(view->m_curDuration, 16);
}

TEST_F(Editing, DurationOnTheLastNoteCarriesToTheEndPositionWhichHasNone) {
  Grow(5);
  PutCursor(3);
  ASSERT_TRUE(Run(cmd::kDurationEighth));
  EXPECT_EQ(doc->m_song.GetDurationAt(3), 8);
  EXPECT_EQ(doc->m_song.GetDurationAt(4), 8);
  PutCursor(4);
  for (int id : {cmd::kDurationWhole, cmd::kDurationHalf, cmd::kDurationQuarter, cmd::kDurationEighth,
                 cmd::kDurationSixteenth})
    EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(Editing, UndoRestoresTheWholeSongAfterEveryKindOfCommand) {
  const struct {
    const char* name;
    int id;
    int position, string;
    // Runs after the song is filled and before the cursor is placed, for cases that need a filled
    // buffer or a selection.
    std::function<void()> before;
  } cases[] = {
      {"bar", cmd::kInsertBar, 3, 2, nullptr},
      {"repeat start", cmd::kInsertRepeatStart, 3, 2, nullptr},
      {"tremolo bar", cmd::kTremoloBar, 3, 2, nullptr},
      {"pick slide", cmd::kPickSlide, 0, 1, nullptr},
      {"space", cmd::kInsertSpace, 3, 2, nullptr},
      {"hammer-on", cmd::kHammerOn, 3, 1, nullptr},
      {"bend", cmd::kBend, 3, 1, nullptr},
      {"palm muting", cmd::kPalmMute, 3, 1, nullptr},
      {"dash", cmd::kDash, 3, 2, nullptr},
      {"comment", cmd::kInsertComment, 3, 2, nullptr},
      {"tempo", cmd::kInsertTempo, 3, 2, nullptr},
      {"toggle off", cmd::kPullOff, 4, 1, nullptr},
      {"delete note", cmd::kRemoveNote, 3, 1, nullptr},
      {"muffled", cmd::kMuffledNote, 3, 1, nullptr},
      {"remove position", cmd::kRemovePosition, 3, 1, nullptr},
      {"remove previous", cmd::kRemovePreviousPosition, 3, 1, nullptr},
      {"paste", cmd::kEditPaste, 3, 1, [this] {
         // The copy has to be made inside the loop, because OnNewDocument switches Paste off until
         // something is copied.
         PutCursor(5);
         ASSERT_TRUE(Run(cmd::kEditCopy));
       }},
      {"cut", cmd::kEditCut, 2, 1, [this] { Select(2, 5); }},
  };
  for (const auto& tc : cases) {
    ASSERT_TRUE(doc->OnNewDocument());
    Numbered(9);
    // Gives position 3 a second note, with a pull-off, so that hammer-on and bend on string 1
    // alter another string too and Undo has to restore both.
    SetFret(3, 3, 12);
    Add<CPullOff>(4, 1);
    Add<CPullOff>(3, 3);
    if (tc.before) tc.before();
    PutCursor(tc.position, tc.string);
    // Cut needs the selection its before step made; the other commands are to act at the cursor.
    if (tc.id != cmd::kEditCut) view->ClearSelection();
    doc->SetModifiedFlag(false);
    const std::string before = Json();
    ASSERT_TRUE(Run(tc.id)) << tc.name;
    // Without this, a command that did nothing would pass the comparison after Undo.
    EXPECT_NE(Json(), before) << tc.name;
    ASSERT_TRUE(Run(cmd::kEditUndo)) << tc.name;
    EXPECT_EQ(Json(), before) << tc.name;
    EXPECT_TRUE(doc->IsModified()) << tc.name;
    EXPECT_FALSE(Enabled(cmd::kEditUndo)) << tc.name;
  }
}

TEST_F(Editing, CopyAndPasteThroughTheDocumentsBuffer) {
  Numbered(8);
  // Without a selection Copy takes the position under the cursor.
  PutCursor(2);
  EXPECT_FALSE(Enabled(cmd::kEditPaste));
  ASSERT_TRUE(Run(cmd::kEditCopy));
  PutCursor(5);
  ASSERT_TRUE(Run(cmd::kEditPaste));
  EXPECT_EQ(Count(), 9);
  // Fret 3 is inserted at 5, fret 6 moves to position 6 and the cursor goes with it, so the next
  // paste lands right after the first.
  EXPECT_EQ(Fret(5, 1), 3);
  EXPECT_EQ(Fret(6, 1), 6);
  EXPECT_EQ(Cursor(), 6);
  // Twice: the buffer keeps its contents.
  ASSERT_TRUE(Run(cmd::kEditPaste));
  EXPECT_EQ(Count(), 10);
  EXPECT_EQ(Fret(6, 1), 3);
  EXPECT_EQ(Cursor(), 7);
  EXPECT_EQ(Fret(7, 1), 6);
}

TEST_F(Editing, CutOfThreeToSevenAndPasteBack) {
  Numbered(12);
  EXPECT_FALSE(Enabled(cmd::kEditCut));
  Select(3, 7);
  // Written before the cut, while the positions are still in the song.
  const std::string text = asciitab::WriteRange(*doc, 3, 7);
  ASSERT_TRUE(Run(cmd::kEditCut));
  // Other programs get the cut positions as ASCII tablature.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
  // Rules out that the two texts match by both being empty.
  EXPECT_NE(text.find("|-"), std::string::npos) << text;
  // 12 - 5 = 7 positions are left. Fret 9 stood at position 8 and moves down to 3.
  EXPECT_EQ(Count(), 7);
  EXPECT_EQ(Cursor(), 3);
  EXPECT_EQ(Fret(3, 1), 9);
  EXPECT_FALSE(view->m_selection.HasSelection());
  EXPECT_TRUE(view->m_cursorShown);
  // Pasting the five positions at 3 restores frets 1 to 11 in order and pushes the cursor to 3 + 5
  // = 8.
  ASSERT_TRUE(Run(cmd::kEditPaste));
  for (int p = 0; p < 11; ++p) EXPECT_EQ(Fret(p, 1), p + 1) << p;
  EXPECT_EQ(Cursor(), 8);
}

TEST_F(Editing, PasteIsOffAfterNewOrOpenUntilSomethingIsCopied) {
  Numbered(5);
  PutCursor(1);
  ASSERT_TRUE(Run(cmd::kEditCopy));
  EXPECT_TRUE(Enabled(cmd::kEditPaste));
  std::string error;
  // Saved before OnNewDocument replaces the song, so that there is a file to open further down.
  ASSERT_TRUE(doc->OnSaveDocument((Dir() / "song.plkt").string(), error)) << error;
  ASSERT_TRUE(doc->OnNewDocument());
  EXPECT_FALSE(Enabled(cmd::kEditPaste));
  // Fills the buffer again; otherwise Paste would already be off and the check after opening would
  // prove nothing.
  ASSERT_TRUE(Run(cmd::kEditCopy));
  EXPECT_TRUE(Enabled(cmd::kEditPaste));
  ASSERT_TRUE(doc->OnOpenDocument((Dir() / "song.plkt").string(), error)) << error;
  EXPECT_FALSE(Enabled(cmd::kEditPaste));
}

TEST_F(Editing, KeyboardReferenceIsShownThroughTheDialogs) {
  ASSERT_TRUE(Run(cmd::kKeyboardReference));
  EXPECT_EQ(dialogs.asked, 1);
}

}  // namespace
