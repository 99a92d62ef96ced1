// The command table: completeness, keys, enable and check rules, and the
// handlers built so far, run the way menus and shortcuts run them.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/PlektrixDoc.h"
#include "model/Preferences.h"
#include "tests/view/ViewFixture.h"
#include "view/CommandIds.h"
#include "view/Commands.h"
#include "view/PlektrixView.h"
#include "view/ShellCommands.h"

namespace {

// Checks commands at two levels: the static table for ids, texts and keys, then live commands run
// against a document and view. The recording shell defined first stands in for the main window,
// noting each request as a short string so that a test can compare what arrived. Tests built on
// the fixture set up a song, place the cursor, and go through the view's context to ask whether a
// command is enabled or checked, or to dispatch it. Cursor and playback state decide most answers,
// so direct edits of the song are followed by a refresh of the cursor flags.
class FakeShell : public IShellCommands {
 public:
  void FileNew() override { calls.push_back("new"); }
  void FileOpen() override { calls.push_back("open"); }
  void FileSave() override { calls.push_back("save"); }
  void FileSaveAs() override { calls.push_back("saveas"); }
  void ExportPdf() override { calls.push_back("pdf"); }
  // The index counts from 0, so the second recent-file command arrives here as "recent1".
  void OpenRecentFile(int index) override { calls.push_back("recent" + std::to_string(index)); }
  bool HasRecentFile(int index) const override { return index < recentCount; }
  void AppExit() override { calls.push_back("exit"); }
  void AppAbout() override { calls.push_back("about"); }
  // An id missing from the map counts as shown, so the first toggle must store false. This leans
  // on C++17 evaluating the right side of an assignment first: were visible[id] to insert its
  // default false beforehand, IsBarVisible would read that and the first toggle would store true.
  void ToggleBar(int id) override { visible[id] = !IsBarVisible(id); }
  bool IsBarVisible(int id) const override {
    auto it = visible.find(id);
    return it == visible.end() || it->second;
  }
  void ShowError(const char* message) override { errors.push_back(message); }

  std::vector<std::string> calls;
  std::vector<std::string> errors;
  std::map<int, bool> visible;
  // HasRecentFile compares against this with a plain less-than: at 2, indexes 0 and 1 exist and
  // the third and fourth recent commands go grey.
  int recentCount = 0;
};

// Every command the program has, by its id.
const std::vector<int>& AllIds() {
  using namespace cmd;
  // Written out by hand rather than gathered from the table, so that the two can be checked
  // against each other. A new command has to be added here as well, and an id listed twice would
  // upset the size comparison in the first test.
  static const std::vector<int> ids = {
      kFileNew, kFileOpen, kFileSave, kFileSaveAs, kFilePrintSetup, kFilePrint, kFilePrintPreview, kFileRecent1,
      kFileRecent2, kFileRecent3, kFileRecent4, kSavePreferences, kExportPdf, kAppExit, kEditUndo, kEditCut, kEditCopy,
      kEditPaste, kRemoveNote, kRemovePosition, kRemovePreviousPosition, kViewMainToolbar, kViewStatusBar,
      kViewInsertsToolbar, kViewEffectsToolbar, kViewMidiToolbar, kViewDurationToolbar, kPreferences, kFirst, kLast,
      kNext, kPrevious, kStartOfStave, kEndOfStave, kNextStave, kPreviousStave, kNextString, kPreviousString,
      kExtendRight, kExtendLeft, kExtendDown, kExtendUp, kInsertSpace, kInsertBar, kInsertDoubleBar,
      kInsertRepeatStart, kInsertRepeatEnd, kInsertComment, kInsertTempo, kPowerChords, kHammerOn, kPullOff, kTap,
      kTrill, kPalmMute, kHarmonicNatural, kHarmonicArtificial, kBend, kHoldBend, kRelease, kPreBend,
      kPreBendRelease, kVibrato, kWideVibrato, kTremoloPicking, kTremoloBar, kSlide, kLegatoSlide, kPickSlide,
      kMuffledNote, kDash, kDashEnd, kGhostNote, kDurationWhole, kDurationHalf, kDurationQuarter, kDurationEighth,
      kDurationSixteenth, kPlaySong, kPlayFromCursor, kPlaySelection, kStop, kMidiPreferences, kAppAbout,
      kKeyboardReference, kEditRedo, kZoomIn, kZoomOut, kZoomActualSize, kZoomFitWidth, kClearLinesBehindFrets,
      kFileExportAscii, kFileImportAscii};
  return ids;
}

TEST(CommandTable, ListsEveryCommandOnceWithTextsAndDistinctKeys) {
  std::set<int> seen;
  for (const CommandSpec& s : CommandTable()) EXPECT_TRUE(seen.insert(s.id).second) << "duplicate id " << s.id;
  for (int id : AllIds()) {
    const CommandSpec* s = FindCommand(id);
    ASSERT_NE(s, nullptr) << "missing id " << id;
    EXPECT_FALSE(s->menuText.empty()) << id;
    EXPECT_FALSE(s->prompt.empty()) << id;
    EXPECT_FALSE(s->toolTip.empty()) << id;
  }
  // Each listed id was found above, so equal sizes leave no room for an extra entry in the table.
  EXPECT_EQ(seen.size(), AllIds().size()) << "the table holds ids the program does not know";

  // Every key must parse as one key combination, and no two commands may
  // share one: Qt fires neither of two ambiguous shortcuts.
  std::map<int, int> owner;
  // The map goes from the combined key and modifier value to the command that claimed it first. A
  // failed emplace means the key is taken, and owner[combo] in the message then names the earlier
  // claimant.
  for (const CommandSpec& s : CommandTable()) {
    for (const std::string& k : s.keys) {
      const QKeySequence seq = QKeySequence::fromString(QString::fromStdString(k), QKeySequence::PortableText);
      // Has to stop the test on failure, because seq[0] below needs a sequence that holds a
      // combination.
      ASSERT_EQ(seq.count(), 1) << s.id << " key " << k;
      ASSERT_NE(seq[0].key(), Qt::Key_unknown) << s.id << " key " << k;
      // Turning the parsed key back into text must give the same string, so a key is stored in
      // Qt's own portable spelling, with its order of modifiers and its capitals.
      EXPECT_EQ(seq.toString(QKeySequence::PortableText).toStdString(), k) << s.id << " key spelled oddly";
      const int combo = seq[0].toCombined();
      EXPECT_TRUE(owner.emplace(combo, s.id).second)
          << "key " << k << " of " << s.id << " already belongs to " << owner[combo];
    }
  }
}

TEST(CommandTable, TextsAndKeysOfTheMenus) {
  const struct {
    int id;
    const char* menu;
    std::vector<std::string> keys;
    const char* prompt;
    const char* tip;
  } cases[] = {
      {cmd::kRemoveNote, "Remove note/effect\tDelete", {"Del"}, "Remove the current note/effect",
       "Remove note/effect"},
      {cmd::kPlaySong, "Play song\tF5", {"F5"}, "Play the song", "Play song"},
      {cmd::kDurationWhole, "1 beat (whole)\tShift+w", {"Shift+W"}, "Set the duration of the note to a beat",
       "Set note duration to a beat"},
      {cmd::kFileNew, "&New\tCtrl+N", {"Ctrl+N"}, "Create a new document", "New"},
      {cmd::kSavePreferences, "Save Preferences", {}, "Save the current user preferences", nullptr},
      {cmd::kEditUndo, "&Undo\tCtrl+Z", {"Ctrl+Z", "Alt+Backspace"}, nullptr, nullptr},
      {cmd::kEditCut, "Cu&t\tCtrl+X", {"Ctrl+X", "Shift+Del"}, nullptr, nullptr},
      {cmd::kInsertBar, "&Bar\tB", {"Shift+B"}, nullptr, nullptr},
      {cmd::kBend, "Bend...\tb", {"B"}, nullptr, nullptr},
      {cmd::kFirst, "First \tHome", {"Home"}, nullptr, nullptr},
      {cmd::kNext, "Next\tRight arrow", {"Right"}, nullptr, nullptr},
      {cmd::kEndOfStave, "End of stave \tCtrl+Right arrow", {"Ctrl+Right"}, nullptr, nullptr},
      {cmd::kStop, "Stop\tF8", {"F8"}, "Stop playing the song", "Stop"},
      {cmd::kMidiPreferences, "Preferences...\tAlt+M", {"Alt+M"}, "Change the MIDI preferences", "MIDI Preferences"},
      {cmd::kKeyboardReference, "Keyboard reference...\tF1", {"F1"}, nullptr, nullptr},
  };
  // A null prompt or tip means the case doesn't check it. The part of the menu text after the tab
  // is a label and is compared apart from the real keys: "B" on the Bar item goes with Shift+B,
  // while "b" on the Bend item goes with plain B.
  for (const auto& tc : cases) {
    const CommandSpec* s = FindCommand(tc.id);
    ASSERT_NE(s, nullptr) << tc.id;
    EXPECT_EQ(s->menuText, tc.menu) << tc.id;
    EXPECT_EQ(s->keys, tc.keys) << tc.id;
    if (tc.prompt) {
      EXPECT_EQ(s->prompt, tc.prompt) << tc.id;
    }
    if (tc.tip) {
      EXPECT_EQ(s->toolTip, tc.tip) << tc.id;
    }
  }
}

// Runs commands as the user interface would, on a view wired to the recording shell. The shell is
// a member of the fixture, so it outlives the view, which the base TearDown destroys before the
// members go.
class Commands : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    view->resize(800, 600);
    view->SetShell(&shell);
  }
  bool Enabled(int id) { return IsCommandEnabled(id, view->Context()); }
  bool Checked(int id) { return IsCommandChecked(id, view->Context()); }
  // Returns false when the command is refused, which the tests use to show that a disabled command
  // can't be run by dispatching it directly.
  bool Run(int id) { return DispatchCommand(id, view->Context()); }

  FakeShell shell;
};

// A new song has its cursor at position 0, which is also the end position, so there is nowhere to
// move sideways. Strings wrap instead: previous from string 1 gives 6, and next from 6 gives 1
// again.
TEST_F(Commands, NewSongDisablesEveryMoveButTheStringMovesWhichWrap) {
  using namespace cmd;
  for (int id : {kFirst, kLast, kNext, kPrevious, kStartOfStave, kEndOfStave, kNextStave, kPreviousStave}) {
    EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Run(id)) << id;
  }
  EXPECT_TRUE(Run(kPreviousString));
  EXPECT_EQ(view->m_cursor.m_string, 6);
  EXPECT_TRUE(Run(kNextString));
  EXPECT_EQ(view->m_cursor.m_string, 1);
  EXPECT_EQ(view->m_cursor.m_position, 0);
}

TEST_F(Commands, MoveRulesFollowTheCursor) {
  using namespace cmd;
  Grow(100);  // end position 99: page 1, stave 4, column 15
  // Staves hold 28 positions, so 27 and 83 are last columns, where the end-of-stave move is off.
  // Position 90 lies in the last stave (84 to 99), so there is no next stave, yet its end can
  // still be reached at 99.
  const struct {
    int position;
    std::set<int> enabled;  // of the eight moves below
  } cases[] = {
      {0, {kLast, kNext, kEndOfStave, kNextStave}},
      {27, {kFirst, kLast, kNext, kPrevious, kStartOfStave, kNextStave}},
      {60, {kFirst, kLast, kNext, kPrevious, kStartOfStave, kEndOfStave, kNextStave, kPreviousStave}},
      // Stave 3: the next stave (84..) begins inside the song.
      {83, {kFirst, kLast, kNext, kPrevious, kStartOfStave, kNextStave, kPreviousStave}},
      {90, {kFirst, kLast, kNext, kPrevious, kStartOfStave, kEndOfStave, kPreviousStave}},
      {99, {kFirst, kPrevious, kStartOfStave, kPreviousStave}},
  };
  const int moves[] = {kFirst, kLast, kNext, kPrevious, kStartOfStave, kEndOfStave, kNextStave, kPreviousStave};
  for (const auto& tc : cases) {
    PutCursor(tc.position);
    // Comparing with set membership tests both directions: moves missing from the set must be
    // disabled.
    for (int id : moves) EXPECT_EQ(Enabled(id), tc.enabled.count(id) == 1) << "at " << tc.position << " id " << id;
  }
}

// The steps form one chain, each starting where the one before ended, so their order matters. Next
// crosses from 27 to 28 into the second stave; going to the last position keeps the string, while
// going to the first also resets it to 1.
TEST_F(Commands, NavigationHandlersMoveTheCursor) {
  using namespace cmd;
  Grow(200);
  PutCursor(10, 4);
  const struct {
    int id;
    int position;
    int string;
  } steps[] = {
      {kNext, 11, 4},         {kPrevious, 10, 4},       {kEndOfStave, 27, 4},      {kNext, 28, 4},
      {kNext, 29, 4},         {kStartOfStave, 28, 4},   {kNextStave, 56, 4},       {kPreviousStave, 28, 4},
      {kLast, 199, 4},        {kPreviousString, 199, 3}, {kFirst, 0, 1},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(Run(s.id)) << s.id;
    EXPECT_EQ(view->m_cursor.m_position, s.position) << s.id;
    EXPECT_EQ(view->m_cursor.m_string, s.string) << s.id;
  }
}

TEST_F(Commands, EndOfStaveIsOffOnTheEndPosition) {
  Grow(40);
  PutCursor(39);  // end position, column 11 of stave 2
  EXPECT_FALSE(Enabled(cmd::kNext));
  EXPECT_TRUE(view->m_atLast);
  EXPECT_FALSE(Enabled(cmd::kEndOfStave));
  PutCursor(30);
  EXPECT_TRUE(Enabled(cmd::kNext));
  EXPECT_FALSE(view->m_atLast);
  // The second stave would run to 55, but the song ends at 39, so the move stops there and then
  // switches itself off.
  EXPECT_TRUE(Run(cmd::kEndOfStave));
  EXPECT_EQ(view->m_cursor.m_position, 39);
  EXPECT_FALSE(Enabled(cmd::kEndOfStave));
}

TEST_F(Commands, PlaybackDisablesTheViewCommands) {
  Grow(50);
  PutCursor(20);
  doc->m_song.NoteAt(20, 1)->m_fret = 5;
  // PutCursor computed the flags before the fret was written straight into the model, so they have
  // to be worked out again.
  view->UpdateCursorFlags();
  const std::set<int> stillEnabled = {cmd::kPowerChords, cmd::kFileSave, cmd::kFileSaveAs, cmd::kAppExit,
                                      cmd::kFilePrintSetup,
                                      cmd::kAppAbout, cmd::kViewMainToolbar, cmd::kViewStatusBar,
                                      cmd::kViewInsertsToolbar, cmd::kViewEffectsToolbar, cmd::kViewMidiToolbar,
                                      cmd::kViewDurationToolbar, cmd::kZoomIn, cmd::kZoomOut,
                                      cmd::kZoomActualSize, cmd::kZoomFitWidth, cmd::kClearLinesBehindFrets,
                                      cmd::kKeyboardReference, cmd::kFileExportAscii};
  // Records what was enabled before playback starts. Without this check, commands that were off
  // all along would make the comparison below pass for the wrong reason.
  std::set<int> before;
  for (int id : AllIds())
    if (Enabled(id)) before.insert(id);
  EXPECT_TRUE(before.count(cmd::kFileNew) && before.count(cmd::kNext) && before.count(cmd::kDurationHalf));

  view->SetPlaying(true);
  for (int id : AllIds()) EXPECT_EQ(Enabled(id), stillEnabled.count(id) == 1) << id;
  EXPECT_EQ(view->viewport()->cursor().shape(), Qt::WaitCursor);
  const int pos = view->m_cursor.m_position;
  EXPECT_FALSE(Run(cmd::kNext));
  EXPECT_EQ(view->m_cursor.m_position, pos);

  view->SetPlaying(false);
  EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(Enabled(cmd::kNext));
}

TEST_F(Commands, UnbuiltFeaturesStayDisabledWhateverTheirRule) {
  Grow(50);
  PutCursor(20);
  doc->m_song.NoteAt(20, 1)->m_fret = 5;
  view->UpdateCursorFlags();
  // Printing is built now; whatever is left without a handler (playback so
  // far) shows disabled and refuses to run.
  EXPECT_TRUE(FindCommand(cmd::kFilePrint)->run);
  EXPECT_TRUE(FindCommand(cmd::kFilePrintPreview)->run);
  EXPECT_TRUE(FindCommand(cmd::kFilePrintSetup)->run);
  for (const CommandSpec& s : CommandTable()) {
    // Entries with a handler are skipped; an empty run must win over an enable rule that would
    // otherwise allow the command at this cursor position.
    if (s.run) continue;
    EXPECT_FALSE(Enabled(s.id)) << s.id;
    EXPECT_FALSE(Run(s.id)) << s.id;
  }
}

TEST_F(Commands, DurationCommandsCheckAndSetThePositionsDuration) {
  Grow(10);
  // Gives position 3 an eighth while its neighbours keep the quarter they were appended with, so
  // exactly one of the five items should show a check mark.
  doc->m_song.SetDurationRange(3, 3, 8);
  PutCursor(3);
  const struct {
    int id;
    int code;
  } items[] = {{cmd::kDurationWhole, 1},
               {cmd::kDurationHalf, 2},
               {cmd::kDurationQuarter, 4},
               {cmd::kDurationEighth, 8},
               {cmd::kDurationSixteenth, 16}};
  for (const auto& it : items) {
    EXPECT_TRUE(Enabled(it.id));
    EXPECT_EQ(Checked(it.id), it.code == 8) << it.code;
  }
  // Cleared first, so that the modified flag seen afterwards must come from the duration command.
  doc->SetModifiedFlag(false);
  EXPECT_TRUE(Run(cmd::kDurationHalf));
  EXPECT_EQ(doc->m_song.GetDurationAt(3), 2);
  EXPECT_EQ(view->m_curDuration, 2);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->m_song.GetDurationAt(9), 4) << "only the last real note drags the end position along";

  // On the last real note the end position follows; on the end position
  // itself all five are off and none is checked.
  PutCursor(8);
  EXPECT_TRUE(Run(cmd::kDurationSixteenth));
  EXPECT_EQ(doc->m_song.GetDurationAt(8), 16);
  EXPECT_EQ(doc->m_song.GetDurationAt(9), 16);
  PutCursor(9);
  for (const auto& it : items) {
    EXPECT_FALSE(Enabled(it.id));
    EXPECT_FALSE(Checked(it.id));
  }
}

// The mode flips between 0 and 1, once during playback and once after it, and the check mark
// follows it each time.
TEST_F(Commands, PowerChordsToggleWithCheckMarkEvenWhilePlaying) {
  EXPECT_FALSE(Checked(cmd::kPowerChords));
  view->SetPlaying(true);
  EXPECT_TRUE(Run(cmd::kPowerChords));
  EXPECT_EQ(doc->m_powerChordMode, 1);
  EXPECT_TRUE(Checked(cmd::kPowerChords));
  view->SetPlaying(false);
  EXPECT_TRUE(Run(cmd::kPowerChords));
  EXPECT_EQ(doc->m_powerChordMode, 0);
  EXPECT_FALSE(Checked(cmd::kPowerChords));
}

TEST_F(Commands, ShellCommandsReachTheFrame) {
  shell.recentCount = 2;
  const struct {
    int id;
    const char* call;
  } cases[] = {{cmd::kFileNew, "new"},     {cmd::kFileOpen, "open"},       {cmd::kFileSave, "save"},
               {cmd::kFileSaveAs, "saveas"}, {cmd::kFileRecent2, "recent1"}, {cmd::kAppExit, "exit"},
               {cmd::kAppAbout, "about"}};
  for (const auto& tc : cases) {
    // Emptied for each case, so the comparison proves that the command made exactly one call and
    // that it was the right one.
    shell.calls.clear();
    EXPECT_TRUE(Run(tc.id)) << tc.id;
    EXPECT_EQ(shell.calls, std::vector<std::string>{tc.call}) << tc.id;
  }
  EXPECT_FALSE(Enabled(cmd::kFileRecent3));
  EXPECT_FALSE(Enabled(cmd::kFileRecent4));

  // Bars start out shown, and toggling one must leave the others alone, as the MIDI bar shows.
  EXPECT_TRUE(Checked(cmd::kViewEffectsToolbar));
  EXPECT_TRUE(Run(cmd::kViewEffectsToolbar));
  EXPECT_FALSE(Checked(cmd::kViewEffectsToolbar));
  EXPECT_TRUE(Checked(cmd::kViewMidiToolbar));

  // New and Open wait for playback to end; Save does not.
  view->SetPlaying(true);
  EXPECT_FALSE(Run(cmd::kFileNew));
  EXPECT_FALSE(Run(cmd::kFileOpen));
  EXPECT_TRUE(Enabled(cmd::kFileSave));

  // Without a frame nothing of the frame's can run.
  const CommandContext bare{nullptr, nullptr};
  EXPECT_FALSE(DispatchCommand(cmd::kFileNew, bare));
  EXPECT_FALSE(IsCommandChecked(cmd::kViewMainToolbar, bare));
}

TEST_F(Commands, SavePreferencesWritesTheFileOrReportsWhyNot) {
  doc->m_positionWidth = 40;
  EXPECT_TRUE(Run(cmd::kSavePreferences));
  EXPECT_TRUE(shell.errors.empty());
  const std::string path = PreferencesWritePath();
  ASSERT_FALSE(path.empty());
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << path;
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function instead of building a string from the file.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("40"), std::string::npos);

  // A configuration directory that cannot exist: its parent is a file.
  const std::filesystem::path blocker = Dir() / "blocker";
  std::ofstream(blocker) << "x";
  // Must come before the new document is built, since that looks for its preferences on
  // construction. A path below a regular file can't be created whatever the user's permissions, so
  // the failure also occurs when running as root.
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
  auto fresh = std::make_unique<CPlektrixDoc>();  // reads (nothing) from the new place
  CPlektrixView other(*fresh);
  other.SetShell(&shell);
  // Dispatch still returns true here: the result says that the handler ran, while the failed write
  // is reported through ShowError.
  EXPECT_TRUE(DispatchCommand(cmd::kSavePreferences, other.Context()));
  ASSERT_EQ(shell.errors.size(), 1u);
  EXPECT_FALSE(shell.errors[0].empty());
}

}  // namespace
