/*
 * Builds the table that ties a command id to its texts, keys, rules and handler, and answers and
 * runs commands from it. An id is looked up with FindCommand; DispatchCommand then asks the
 * enabled rule, runs the handler with the same context, and labels the undo steps saved meanwhile.
 * Many handlers use the view or the shell without testing it, because their enabled rule has
 * already shown that it is there, so a rule and its handler must be changed together. Rules read
 * the current playing flag, cursor and selection each time they are asked, and nothing is cached
 * here.
 */
#include "view/Commands.h"

#include <cstdint>
#include <string>
#include <utility>

#include "model/Preferences.h"
#include "view/CommandIds.h"
#include "view/EditCommands.h"
#include "view/HistoryCommands.h"
#include "view/PlaybackCommands.h"
#include "view/PlektrixView.h"
#include "view/ShellCommands.h"
#include "view/ViewPrinter.h"
#include "view/ViewZoom.h"

namespace {

using Ctx = CommandContext;
using Rule = std::function<bool(const Ctx&)>;
using Run = std::function<void(const Ctx&)>;

// --- what the rules read -----------------------------------------------------

IShellCommands* ShellOf(const Ctx& c) { return c.shell ? c.shell : (c.view ? c.view->Shell() : nullptr); }

// A view command may run: the view exists and nothing is playing.
bool Idle(const Ctx& c) { return c.view && !c.view->m_playing; }
// Pos, End, PerStave and Doc follow c.view without a test, so a rule must establish the view
// before calling them, usually through Idle.
int Pos(const Ctx& c) { return c.view->m_cursor.m_position; }
int End(const Ctx& c) { return c.view->EndPosition(); }
int PerStave(const Ctx& c) { return c.view->Layout().PositionsPerStave(); }
CPlektrixDoc& Doc(const Ctx& c) { return c.view->GetDocument(); }

// Idle is tested first and stops the evaluation when it fails, so the rule passed in may use
// c.view freely. It also means that a command wrapped this way is off during playback.
Rule ViewRule(std::function<bool(const Ctx&)> more) {
  return [more = std::move(more)](const Ctx& c) { return Idle(c) && more(c); };
}
bool NoteAtCursor(const Ctx& c) { return Idle(c) && c.view->m_noteAtCursor; }
// Not the opposite of NoteAtCursor: it reads another flag of the view, and both rules are false
// while playing or without a view.
bool NoColumnAtCursor(const Ctx& c) { return Idle(c) && !c.view->m_columnAtCursor; }
bool NotOnEnd(const Ctx& c) { return Idle(c) && Pos(c) != End(c); }
// Ignores playback, so commands with this rule, such as saving or toggling a bar, stay available
// while the song plays.
bool HasShell(const Ctx& c) { return ShellOf(c) != nullptr; }
// Zoom and line clearing change no song data: allowed while playing too.
bool HasView(const Ctx& c) { return c.view != nullptr; }
// File commands that replace the document wait for playback to end.
bool ShellNotPlaying(const Ctx& c) { return ShellOf(c) && !(c.view && c.view->m_playing); }
// A view whose MIDI is unavailable keeps the playback commands off even when nothing is playing.
bool MidiIdle(const Ctx& c) { return c.view && c.view->MidiAvailable() && !c.view->m_playing; }

// Has no test for a null view, so it may only be paired with an enabled rule that requires one.
Run ViewRun(void (CPlektrixView::*handler)()) {
  return [handler](const Ctx& c) { (c.view->*handler)(); };
}
// The view is tested here because the keyboard reference uses this wrapper with no enabled rule
// and can therefore be dispatched without a view. Nothing happens then.
Run EditRun(void (*handler)(CPlektrixView&)) {
  return [handler](const Ctx& c) {
    if (c.view) handler(*c.view);
  };
}
// The shell is looked up again at run time, from the context or else from the view, and used
// untested; the paired rule has to include a check that a shell exists.
Run ShellRun(void (IShellCommands::*handler)()) {
  return [handler](const Ctx& c) { (ShellOf(c)->*handler)(); };
}

// The view comes from the rule, but the playback object may still be null, in which case the
// command does nothing.
Run PlaybackRun(void (IPlaybackCommands::*handler)()) {
  return [handler](const Ctx& c) {
    if (IPlaybackCommands* p = c.view->Playback()) (p->*handler)();
  };
}
// Separate from PlaybackRun because Play takes an argument, while that wrapper handles member
// functions without one.
Run PlayRun(PlayCommand command) {
  return [command](const Ctx& c) {
    if (IPlaybackCommands* p = c.view->Playback()) p->Play(command);
  };
}

// Practice settings: changed while idle, used by the next playback.
IPlaybackCommands* PlaybackOf(const Ctx& c) { return c.view ? c.view->Playback() : nullptr; }
// The playback object is tested before it is passed by reference, so the inner rule can read it
// directly. Handlers paired with this rule may rely on it being there.
Rule PracticeIdle(std::function<bool(const IPlaybackCommands&)> more) {
  return [more = std::move(more)](const Ctx& c) { return MidiIdle(c) && PlaybackOf(c) && more(*PlaybackOf(c)); };
}
// A delta of 0 means back to 100 and not "no change". Any other delta is added to the current
// speed without a limit here; the bounds are in the enabled rules, so Faster takes 145 to 150 and
// is then switched off.
Run SetSpeed(int delta) {
  return [delta](const Ctx& c) {
    IPlaybackCommands* p = PlaybackOf(c);
    if (p) p->SetSpeed(delta == 0 ? 100 : p->Speed() + delta);
  };
}

// The command id itself tells the shell which bar is meant, so the id given here must be the one
// the entry is added under.
Rule BarVisible(int id) {
  return [id](const Ctx& c) { return ShellOf(c) && ShellOf(c)->IsBarVisible(id); };
}
// Uses the shell untested, relying on the HasShell rule of the bar entries.
Run ToggleBar(int id) {
  return [id](const Ctx& c) { ShellOf(c)->ToggleBar(id); };
}

// NotOnEnd comes first, which both guards the view and leaves all the durations unticked on the
// end position and during playback.
Rule DurationChecked(int code) {
  return [code](const Ctx& c) { return NotOnEnd(c) && Doc(c).m_song.GetDurationAt(Pos(c)) == code; };
}
// EditRun takes functions of the view alone, so the extra code needs its own wrapper. The view is
// used untested because the duration entries carry the NotOnEnd rule.
Run SetDuration(int code) {
  return [code](const Ctx& c) { edit::SetDuration(*c.view, code); };
}

// Undo and Redo name the change they would take back or repeat.
std::function<std::string(const Ctx&)> HistoryText(std::string menuText,
                                                   std::string (CUndoBuffer::*label)() const) {
  // The label is fetched when the text is asked for, not when the table is built, so the menu
  // follows the undo buffer. The menu text is kept by value because the returned function outlives
  // this call.
  return [menuText = std::move(menuText), label](const Ctx& c) {
    return c.view ? MenuTextWithLabel(menuText, (Doc(c).m_undo.*label)()) : menuText;
  };
}

// Needs a view, which the entry's Idle rule ensures, but not a shell: without one the preferences
// are still written and the outcome is simply not shown.
void SavePreferences(const Ctx& c) {
  std::string error;
  const std::string path = PreferencesWritePath();
  IShellCommands* shell = ShellOf(c);
  if (!WritePreferences(Doc(c), error)) {
    if (shell) shell->ShowError(error.c_str());
  } else if (shell) {
    shell->ShowStatus(("Preferences saved to " + path).c_str());
  }
}

// --- the table ----------------------------------------------------------------

std::vector<CommandSpec> BuildTable() {
  std::vector<CommandSpec> t;
  // Arguments are taken by value and moved into the entry. Passing nullptr for a rule gives an
  // empty function, which means always enabled or never ticked. The key after the tab in the menu
  // text is just what the user reads; the shortcuts proper are the strings in keys, so both have
  // to be edited when a key changes.
  auto add = [&t](int id, std::string menu, std::vector<std::string> keys, std::string prompt, std::string tip,
                  Rule enabled, Rule checked, Run run) {
    CommandSpec s;
    s.id = id;
    s.menuText = std::move(menu);
    s.keys = std::move(keys);
    s.prompt = std::move(prompt);
    s.toolTip = std::move(tip);
    s.enabled = std::move(enabled);
    s.checked = std::move(checked);
    s.run = std::move(run);
    t.push_back(std::move(s));
  };
  using namespace cmd;

  // File
  add(kFileNew, "&New\tCtrl+N", {"Ctrl+N"}, "Create a new document", "New", ShellNotPlaying, nullptr,
      ShellRun(&IShellCommands::FileNew));
  add(kFileOpen, "&Open...\tCtrl+O", {"Ctrl+O"}, "Open an existing document", "Open", ShellNotPlaying, nullptr,
      ShellRun(&IShellCommands::FileOpen));
  // Saving does not replace the document, so unlike New and Open it need not wait for playback to
  // end.
  add(kFileSave, "&Save\tCtrl+S", {"Ctrl+S"}, "Save the active document", "Save", HasShell, nullptr,
      ShellRun(&IShellCommands::FileSave));
  add(kFileSaveAs, "Save &As...", {}, "Save the active document with a new name", "Save As", HasShell, nullptr,
      ShellRun(&IShellCommands::FileSaveAs));
  // The Idle rule is also what lets SavePreferences reach the document through the view.
  add(kSavePreferences, "Save Preferences", {}, "Save the current user preferences", "Save preferences", Idle,
      nullptr, SavePreferences);
  add(kFilePrint, "&Print...\tCtrl+P", {"Ctrl+P"}, "Print the active document", "Print", Idle, nullptr,
      [](const Ctx& c) { CViewPrinter(*c.view).Print(); });
  add(kFilePrintPreview, "Print Pre&view", {}, "Display full pages", "Print Preview", Idle, nullptr,
      [](const Ctx& c) { CViewPrinter(*c.view).Preview(); });
  // The page setup is a static function and needs no view, so there is no enabled rule; without a
  // view the dialog simply gets no parent window.
  add(kFilePrintSetup, "P&rint Setup...", {}, "Change the printer and printing options", "Print Setup", nullptr,
      nullptr, [](const Ctx& c) { CViewPrinter::PageSetup(c.view ? c.view->window() : nullptr); });
  // Asks for both an idle view and a shell, whereas HasShell alone would allow it with no view or
  // during playback.
  add(kExportPdf, "Export P&DF...", {}, "Write the song to a PDF file, one page per printed page", "Export PDF",
      ViewRule(HasShell), nullptr, ShellRun(&IShellCommands::ExportPdf));
  // The index is captured by value, since the loop variable is gone by the time the rules run.
  // Index 0 becomes kFileRecent1 with the text "&1 Recent file", and an index with no file behind
  // it is disabled.
  for (int i = 0; i < 4; ++i) {
    // The frame shows the file's name in place of this text.
    add(kFileRecent1 + i, "&" + std::to_string(i + 1) + " Recent file", {}, "Open this document",
        "Open recent file", [i](const Ctx& c) { return ShellOf(c) && ShellOf(c)->HasRecentFile(i); }, nullptr,
        [i](const Ctx& c) { ShellOf(c)->OpenRecentFile(i); });
  }
  add(kFileExportAscii, "&Export ASCII tab...", {}, "Save the song as plain-text tablature", "Export ASCII tab",
      HasShell, nullptr, ShellRun(&IShellCommands::FileExportAscii));
  // Reads into a new song and so replaces the document; that is why it waits for playback to end
  // while the export above does not.
  add(kFileImportAscii, "&Import ASCII tab...", {}, "Read plain-text tablature into a new song",
      "Import ASCII tab", ShellNotPlaying, nullptr, ShellRun(&IShellCommands::FileImportAscii));
  add(kAppExit, "E&xit", {}, "Quit the application; prompts to save the document", "Exit", HasShell, nullptr,
      ShellRun(&IShellCommands::AppExit));

  // Edit
  add(kEditUndo, "&Undo\tCtrl+Z", {"Ctrl+Z", "Alt+Backspace"}, "Undo the last action", "Undo",
      ViewRule([](const Ctx& c) { return Doc(c).m_undo.CanUndo(); }), nullptr,
      [](const Ctx& c) { OnEditUndo(*c.view); });
  // Applies to the entry just added, so this line must directly follow the add for Undo. An entry
  // put between them would take over the changing text.
  t.back().text = HistoryText(t.back().menuText, &CUndoBuffer::UndoLabel);
  add(kEditRedo, "&Redo\tCtrl+Y", {"Ctrl+Y", "Ctrl+Shift+Z"}, "Redo the last action that was undone", "Redo",
      ViewRule([](const Ctx& c) { return Doc(c).m_undo.CanRedo(); }), nullptr,
      [](const Ctx& c) { OnEditRedo(*c.view); });
  // The same tie to the preceding entry as for Undo, this time with the redo label.
  t.back().text = HistoryText(t.back().menuText, &CUndoBuffer::RedoLabel);
  // Shift+Del works on a mouse selection because pressing Shift by itself leaves an existing
  // selection in place.
  add(kEditCut, "Cu&t\tCtrl+X", {"Ctrl+X", "Shift+Del"}, "Cut the selection and put it in the copy buffer", "Cut",
      ViewRule([](const Ctx& c) { return c.view->m_selection.HasSelection(); }), nullptr, EditRun(edit::Cut));
  // Unlike Cut, this does not ask for a selection, so edit::Copy also gets called when nothing is
  // selected.
  add(kEditCopy, "&Copy\tCtrl+C", {"Ctrl+C", "Ctrl+Ins"}, "Copy the selection into the copy buffer", "Copy", Idle,
      nullptr, EditRun(edit::Copy));
  // Allowed up to one page below the limit, so that there is still a page free for what is
  // inserted. On the last permitted page count the command is off even with a full clipboard.
  add(kEditPaste, "&Paste\tCtrl+V", {"Ctrl+V", "Shift+Ins"}, "Insert the copy buffer at the cursor", "Paste",
      ViewRule([](const Ctx& c) { return Doc(c).GetPageCount() <= kMaxPages - 1 && c.view->m_clipboardFull; }),
      nullptr, EditRun(edit::Paste));
  add(kRemoveNote, "Remove note/effect\tDelete", {"Del"}, "Remove the current note/effect", "Remove note/effect",
      // A selection is cleared whatever the cursor's own string holds.
      ViewRule([](const Ctx& c) {
        return c.view->m_selection.HasSelection() || c.view->m_noteAtCursor || c.view->m_columnAtCursor ||
               Doc(c).m_song.HasStandaloneEffectAt(Pos(c));
      }),
      nullptr, EditRun(edit::RemoveNote));
  // The end position itself cannot be removed. In a new song the cursor is on position 0, which is
  // also the end, so the command is off.
  add(kRemovePosition, "Remove position\tCtrl+Delete", {"Ctrl+Del"}, "Remove the current position",
      "Remove position", ViewRule([](const Ctx& c) { return Pos(c) < End(c); }), nullptr,
      EditRun(edit::RemovePosition));
  // Works from the end position too: with 10 positions and the cursor on 9, the one before it is
  // 8, an ordinary position.
  add(kRemovePreviousPosition, "Remove previous position\tBackspace", {"Backspace"},
      "Remove the position before the cursor", "Remove previous position",
      ViewRule([](const Ctx& c) { return Pos(c) != 0; }), nullptr, EditRun(edit::RemovePreviousPosition));

  // View
  add(kViewMainToolbar, "&Main toolbar", {}, "Show or hide the main toolbar", "Toggle Main toolbar", HasShell,
      BarVisible(kViewMainToolbar), ToggleBar(kViewMainToolbar));
  // The bar entries read their tick from the shell at each query, so it stays right when a bar is
  // shown or hidden by other means than this command.
  add(kViewInsertsToolbar, "Inserts toolbar", {}, "Show or hide the inserts toolbar", "Toggle Inserts toolbar",
      HasShell, BarVisible(kViewInsertsToolbar), ToggleBar(kViewInsertsToolbar));
  add(kViewEffectsToolbar, "Effects toolbar", {}, "Show or hide the effects toolbar", "Toggle Effects toolbar",
      HasShell, BarVisible(kViewEffectsToolbar), ToggleBar(kViewEffectsToolbar));
  add(kViewDurationToolbar, "Duration toolbar", {}, "Show or hide the duration toolbar", "Toggle Duration toolbar",
      HasShell, BarVisible(kViewDurationToolbar), ToggleBar(kViewDurationToolbar));
  add(kViewMidiToolbar, "MIDI toolbar", {}, "Show or hide the MIDI toolbar", "Toggle MIDI toolbar", HasShell,
      BarVisible(kViewMidiToolbar), ToggleBar(kViewMidiToolbar));
  add(kViewStatusBar, "&Status Bar", {}, "Show or hide the status bar", "Toggle Status Bar", HasShell,
      BarVisible(kViewStatusBar), ToggleBar(kViewStatusBar));
  // The rule tests the view itself because ViewRule would also switch zooming off during playback.
  // At the largest zoom the command is disabled. Ctrl+= is a second key because on many keyboards
  // the plus sign needs Shift.
  add(kZoomIn, "Zoom &in\tCtrl++", {"Ctrl++", "Ctrl+="}, "Show the pages larger on the screen", "Zoom in",
      [](const Ctx& c) { return c.view && c.view->Zoom().Percent() < CViewZoom::kMax; }, nullptr,
      [](const Ctx& c) { OnZoomIn(*c.view); });
  add(kZoomOut, "Zoom &out\tCtrl+-", {"Ctrl+-"}, "Show the pages smaller on the screen", "Zoom out",
      [](const Ctx& c) { return c.view && c.view->Zoom().Percent() > CViewZoom::kMin; }, nullptr,
      [](const Ctx& c) { OnZoomOut(*c.view); });
  add(kZoomActualSize, "&Actual size\tCtrl+0", {"Ctrl+0"}, "Show the pages at their printed size",
      "Actual size", HasView, nullptr, [](const Ctx& c) { OnZoomActualSize(*c.view); });
  // Stays enabled while ticked, so choosing it again calls the handler once more and does not
  // switch the fit off.
  add(kZoomFitWidth, "&Fit page width", {}, "Fit the width of a page to the window", "Fit page width", HasView,
      [](const Ctx& c) { return c.view && c.view->Zoom().FitsWidth(); },
      [](const Ctx& c) { OnZoomFitWidth(*c.view); });
  // The handler reads the setting and sets its opposite; HasView has already ruled out a null view
  // for it.
  add(kClearLinesBehindFrets, "C&lear lines behind frets", {},
      "Break the string lines behind the fret numbers, on the screen and on paper", "Clear lines behind frets",
      HasView, [](const Ctx& c) { return c.view && c.view->ClearsLinesBehindFrets(); },
      [](const Ctx& c) { c.view->SetClearLinesBehindFrets(!c.view->ClearsLinesBehindFrets()); });
  add(kPreferences, "Preferences...\tAlt+P", {"Alt+P"}, "Change the song attributes, layout, fonts and tuning",
      "Preferences", ViewRule(HasShell), nullptr, ShellRun(&IShellCommands::EditPreferences));

  // Position
  add(kFirst, "First \tHome", {"Home"}, "Move the cursor to the first position", "First position",
      ViewRule([](const Ctx& c) { return Pos(c) != 0; }), nullptr, ViewRun(&CPlektrixView::OnFirst));
  add(kLast, "Last\tEnd", {"End"}, "Move the cursor to the last position", "Last position",
      ViewRule([](const Ctx& c) { return Pos(c) != End(c); }), nullptr, ViewRun(&CPlektrixView::OnLast));
  add(kNext, "Next\tRight arrow", {"Right"}, "Move the cursor to the next position", "Next position",
      [](const Ctx& c) {
        // Without a view there is no flag to update either, so this leaves before touching
        // anything.
        if (!c.view) return false;
        const bool inside = Pos(c) != End(c);
        // Remembered for the End of stave rule.
        c.view->m_atLast = !inside;
        // Playback is tested only after the flag is stored, so m_atLast is brought up to date even
        // when the answer is no.
        return !c.view->m_playing && inside;
      },
      nullptr, ViewRun(&CPlektrixView::OnNext));
  add(kPrevious, "Previous\tLeft arrow", {"Left"}, "Move the cursor to the previous position", "Previous position",
      ViewRule([](const Ctx& c) { return Pos(c) != 0; }), nullptr, ViewRun(&CPlektrixView::OnPrevious));
  // The rule does not look at the string, so the handler is called on the last string as well.
  add(kNextString, "Next string\tDown arrow", {"Down"}, "Move the cursor to the next string", "Next string", Idle,
      nullptr, ViewRun(&CPlektrixView::OnNextString));
  add(kPreviousString, "Previous string\tUp arrow", {"Up"}, "Move the cursor to the previous string",
      "Previous string", Idle, nullptr, ViewRun(&CPlektrixView::OnPreviousString));
  // Reads the column, not the position, so it is off at the start of every stave and not just at
  // the start of the song.
  add(kStartOfStave, "Start of stave\tCtrl+Left arrow", {"Ctrl+Left"}, "Move the cursor to the start of the stave",
      "Start of stave", ViewRule([](const Ctx& c) { return c.view->m_cursor.m_column != 0; }), nullptr,
      ViewRun(&CPlektrixView::OnStartOfStave));
  // The flag m_atLast is written by the rule of Next and only read here, so that rule has to be
  // evaluated first after a cursor move. Next stands earlier in the table, so a walk in table
  // order does this. With 28 positions to a stave the command is also off in column 27.
  add(kEndOfStave, "End of stave \tCtrl+Right arrow", {"Ctrl+Right"}, "Move the cursor to the end of the stave",
      "End of stave",
      ViewRule([](const Ctx& c) { return !c.view->m_atLast && c.view->m_cursor.m_column != PerStave(c) - 1; }),
      nullptr, ViewRun(&CPlektrixView::OnEndOfStave));
  // Position minus column is the start of this stave, and one stave further is the start of the
  // next, which must exist. With 28 to a stave, position 40 in column 12 gives 40 - 12 + 28 = 56;
  // if the end position is 59 the command is on, although the same column there would be 68.
  add(kNextStave, "Next stave\tCtrl+Down arrow", {"Ctrl+Down"}, "Move the cursor to the next stave", "Next stave",
      ViewRule([](const Ctx& c) { return Pos(c) - c.view->m_cursor.m_column + PerStave(c) <= End(c); }), nullptr,
      ViewRun(&CPlektrixView::OnNextStave));
  // Staves are numbered from 1 on each page, so the page has to be tested as well: stave 1 of page
  // 2 still has a stave before it.
  add(kPreviousStave, "Previous stave\tCtrl+Up arrow", {"Ctrl+Up"}, "Move the cursor to the previous stave",
      "Previous stave",
      ViewRule([](const Ctx& c) { return !(c.view->m_cursor.m_stave == 1 && c.view->m_cursor.m_page == 1); }),
      nullptr, ViewRun(&CPlektrixView::OnPreviousStave));

  // Keyboard selection: no menu item; they do nothing during playback.
  add(kExtendRight, "Extend selection right\tShift+Right arrow", {"Shift+Right"},
      "Extend the selection to the right", "Extend selection right", Idle, nullptr, EditRun(edit::ExtendRight));
  // The four extend commands ask only for an idle view, so dispatching succeeds at the edge of the
  // song too. With the end position at 69, the third step right from 67 runs and leaves the cursor
  // on 69.
  add(kExtendLeft, "Extend selection left\tShift+Left arrow", {"Shift+Left"}, "Extend the selection to the left",
      "Extend selection left", Idle, nullptr, EditRun(edit::ExtendLeft));
  add(kExtendDown, "Extend selection down\tShift+Down arrow", {"Shift+Down"},
      "Extend the selection to the next stave", "Extend selection down", Idle, nullptr, EditRun(edit::ExtendDown));
  add(kExtendUp, "Extend selection up\tShift+Up arrow", {"Shift+Up"}, "Extend the selection to the previous stave",
      "Extend selection up", Idle, nullptr, EditRun(edit::ExtendUp));

  // Insert
  add(kInsertSpace, "&Space\tSpace", {"Space"}, "Insert an empty position before the cursor", "Insert space", Idle,
      nullptr, EditRun(edit::InsertSpace));
  // For many one-letter keys the case in the menu text carries the Shift: a capital B here is
  // Shift+B, while the small b of Bend is the plain key. Binding both to the same string would
  // make the two commands clash.
  add(kInsertBar, "&Bar\tB", {"Shift+B"}, "Insert a bar line before the cursor", "Bar", Idle, nullptr,
      EditRun(edit::Bar));
  add(kInsertDoubleBar, "&Double bar (break)\tD", {"Shift+D"}, "Insert a double bar line before the cursor",
      "Double bar", Idle, nullptr, EditRun(edit::DoubleBar));
  add(kInsertRepeatStart, "&Repeat start...\tS", {"Shift+S"}, "Insert the start of a repeat before the cursor",
      "Repeat start", Idle, nullptr, EditRun(edit::RepeatStart));
  add(kInsertRepeatEnd, "&Repeat end\tE", {"Shift+E"}, "Insert the end of a repeat before the cursor",
      "Repeat end", Idle, nullptr, EditRun(edit::RepeatEnd));
  // The small c is the plain key; the capital is taken by Power chords, whose menu text spells out
  // the Shift.
  add(kInsertComment, "Comment...\tc", {"C"}, "Add or remove a comment at the cursor", "Comment", Idle, nullptr,
      EditRun(edit::Comment));
  add(kInsertTempo, "Tempo marker...\to", {"O"}, "Add or remove a tempo marker at the cursor", "Tempo marker",
      Idle, nullptr, EditRun(edit::TempoMarker));
  // Enabled even during playback: it only changes how later typing behaves.
  add(kPowerChords, "Power chords\tShift+c", {"Shift+C"}, "Write power chords when a fret is typed",
      "Power chords", [](const Ctx& c) { return c.view != nullptr; },
      [](const Ctx& c) { return c.view && Doc(c).m_powerChordMode == 1; }, ViewRun(&CPlektrixView::OnPowerChords));

  // Effect
  add(kHammerOn, "&Hammer-on\th", {"H"}, "Mark the note as a hammer-on", "Hammer-on", NoteAtCursor, nullptr,
      EditRun(edit::HammerOn));
  // The effects that mark an existing note use the NoteAtCursor rule, so they are off on an empty
  // string and their handlers are not reached from here.
  add(kPullOff, "&Pull-off\tp", {"P"}, "Mark the note as a pull-off", "Pull-off", NoteAtCursor, nullptr,
      EditRun(edit::PullOff));
  add(kTap, "&Tap\tt", {"T"}, "Mark the note as tapped", "Tap", NoteAtCursor, nullptr, EditRun(edit::Tap));
  add(kTrill, "Trill\tr", {"R"}, "Mark the note as a trill", "Trill", NoteAtCursor, nullptr, EditRun(edit::Trill));
  add(kPalmMute, "&Palm muting\tShift+p", {"Shift+P"}, "Mark the note as palm muted", "Palm muting", NoteAtCursor,
      nullptr, EditRun(edit::PalmMute));
  add(kHarmonicNatural, "Natural harmonic\tn", {"N"}, "Mark the note as a natural harmonic", "Natural harmonic",
      NoteAtCursor, nullptr, EditRun(edit::NaturalHarmonic));
  add(kHarmonicArtificial, "Artificial harmonic\ta", {"A"}, "Mark the note as an artificial harmonic",
      "Artificial harmonic", NoteAtCursor, nullptr, EditRun(edit::ArtificialHarmonic));
  add(kBend, "Bend...\tb", {"B"}, "Bend the note", "Bend", NoteAtCursor, nullptr, EditRun(edit::Bend));
  // Asks that m_columnAtCursor be clear and not that a note be present, so it is open at a cursor
  // with no note. Release, Slide, Muffled note and Dash end use the same rule.
  add(kHoldBend, "Hold bend\tShift+h", {"Shift+H"}, "Hold the bend at the cursor", "Hold bend", NoColumnAtCursor,
      nullptr, EditRun(edit::HoldBend));
  add(kRelease, "Release\tShift+r", {"Shift+R"}, "Release the bend at the cursor", "Release", NoColumnAtCursor,
      nullptr, EditRun(edit::Release));
  // Has no shortcut, so the key list is empty and the menu text has no tab part.
  add(kPreBend, "Pre-bend...", {}, "Bend the string before the note is picked", "Pre-bend", NoteAtCursor, nullptr,
      EditRun(edit::PreBend));
  add(kPreBendRelease, "Pre-bend and release...", {}, "Pre-bend the note and release it", "Pre-bend and release",
      NoteAtCursor, nullptr, EditRun(edit::PreBendRelease));
  add(kVibrato, "&Vibrato\tv", {"V"}, "Play the note with vibrato", "Vibrato", NoteAtCursor, nullptr,
      EditRun(edit::Vibrato));
  add(kWideVibrato, "Wide vibrato\tw", {"W"}, "Play the note with wide vibrato", "Wide vibrato", NoteAtCursor,
      nullptr, EditRun(edit::WideVibrato));
  add(kTremoloPicking, "Tremolo picking\tShift+t", {"Shift+T"}, "Play the note with tremolo picking",
      "Tremolo picking", NoteAtCursor, nullptr, EditRun(edit::TremoloPicking));
  // Inserted before the cursor and not put on a note, so an idle view is enough; Pick slide has
  // the same rule for the same reason.
  add(kTremoloBar, "Tremolo bar...\tShift+m", {"Shift+M"}, "Insert a tremolo bar dip or dive before the cursor",
      "Tremolo bar", Idle, nullptr, EditRun(edit::TremoloBar));
  add(kSlide, "Slide...\ts", {"S"}, "Slide into or out of the note", "Slide", NoColumnAtCursor, nullptr,
      EditRun(edit::Slide));
  add(kLegatoSlide, "Legato slide...\tl", {"L"}, "Slide legato to the next note", "Legato slide", NoteAtCursor,
      nullptr, EditRun(edit::LegatoSlide));
  add(kPickSlide, "Pick slide\tk", {"K"}, "Insert a pick slide before the cursor", "Pick slide", Idle, nullptr,
      EditRun(edit::PickSlide));
  add(kMuffledNote, "Muffled note\tm", {"M"}, "Mark the note as muffled", "Muffled note", NoColumnAtCursor,
      nullptr, EditRun(edit::MuffledNote));
  add(kDash, "Dash\td", {"D"}, "Start a dash line at the cursor", "Dash", Idle, nullptr, EditRun(edit::Dash));
  add(kDashEnd, "Dash end\te", {"E"}, "End a dash line at the cursor", "Dash end", NoColumnAtCursor, nullptr,
      EditRun(edit::DashEnd));
  add(kGhostNote, "Ghost note\tg", {"G"}, "Mark the note as a ghost note", "Ghost note", NoteAtCursor, nullptr,
      EditRun(edit::GhostNote));

  // Duration
  add(kDurationWhole, "1 beat (whole)\tShift+w", {"Shift+W"}, "Set the duration of the note to a beat",
      "Set note duration to a beat", NotOnEnd, DurationChecked(1), SetDuration(1));
  // The code is the divisor of the beat, so 2 is half a beat and 16 a sixteenth. The tick and the
  // handler must get the same code, or choosing the entry would tick another one.
  add(kDurationHalf, "1/2 beat (half)\tShift+f", {"Shift+F"}, "Set the duration of the note to half a beat",
      "Set note duration to half a beat", NotOnEnd, DurationChecked(2), SetDuration(2));
  add(kDurationQuarter, "1/4 beat (quater)\tShift+q", {"Shift+Q"},
      "Set the duration of the note to a quarter of a beat", "Set note duration to a quarter of a beat",
      NotOnEnd, DurationChecked(4), SetDuration(4));
  add(kDurationEighth, "1/8 beat (eighth)\tShift+g", {"Shift+G"},
      "Set the duration of the note to an eighth of a beat", "Set note duration to an eighth of a beat",
      NotOnEnd, DurationChecked(8), SetDuration(8));
  add(kDurationSixteenth, "1/16 beat (sixteenth)\tShift+x", {"Shift+X"},
      "Set the duration of the note to a sixteenth of a beat", "Set note duration to a sixteenth of a beat",
      NotOnEnd, DurationChecked(16), SetDuration(16));

  // MIDI
  add(kPlaySong, "Play song\tF5", {"F5"}, "Play the song", "Play song",
      [](const Ctx& c) { return MidiIdle(c) && c.view->PositionCount() > 1; }, nullptr, PlayRun(PlayCommand::Song));
  // The end position is counted too, so a count of 1 is an empty song with nothing to play. With
  // the cursor on the end position nothing follows it, hence the last test.
  add(kPlayFromCursor, "Play from cursor\tF6", {"F6"}, "Play the song from the cursor", "Play from cursor",
      [](const Ctx& c) { return MidiIdle(c) && c.view->PositionCount() > 1 && Pos(c) != End(c); }, nullptr,
      PlayRun(PlayCommand::FromCursor));
  // No position count is needed here, since having a selection already means that there is
  // something to play.
  add(kPlaySelection, "Play selection\tF7", {"F7"}, "Play the selection only", "Play selection",
      [](const Ctx& c) { return MidiIdle(c) && c.view->m_selection.HasSelection(); }, nullptr,
      PlayRun(PlayCommand::Selection));
  // Asks for playback to be running, the reverse of MidiIdle, so Stop and the play commands are
  // not enabled together.
  add(kStop, "Stop\tF8", {"F8"}, "Stop playing the song", "Stop",
      [](const Ctx& c) { return c.view && c.view->MidiAvailable() && c.view->m_playing; }, nullptr,
      PlaybackRun(&IPlaybackCommands::Stop));
  add(kMidiPreferences, "Preferences...\tAlt+M", {"Alt+M"}, "Change the MIDI preferences", "MIDI Preferences",
      MidiIdle, nullptr, PlaybackRun(&IPlaybackCommands::MidiPreferences));
  // Exporting uses the same rule as playing, so it is off where MIDI is unavailable, although the
  // result goes to a file.
  add(kExportMidi, "Export MIDI...", {}, "Write the song as a standard MIDI file", "Export MIDI", MidiIdle, nullptr,
      PlaybackRun(&IPlaybackCommands::ExportMidi));
  add(kExportAudio, "Export audio...", {}, "Write the song as heard into a WAV audio file", "Export audio",
      MidiIdle, nullptr, PlaybackRun(&IPlaybackCommands::ExportAudio));
  add(kSpeedFaster, "Faster\tCtrl+Shift+Up", {"Ctrl+Shift+Up"}, "Play 5 % faster, the song's tempo unchanged",
      "Faster", PracticeIdle([](const IPlaybackCommands& p) { return p.Speed() < 150; }), nullptr, SetSpeed(5));
  // The lower bound mirrors Faster: from 55 one step gives 50, where this rule turns the command
  // off.
  add(kSpeedSlower, "Slower\tCtrl+Shift+Down", {"Ctrl+Shift+Down"}, "Play 5 % slower, the song's tempo unchanged",
      "Slower", PracticeIdle([](const IPlaybackCommands& p) { return p.Speed() > 50; }), nullptr, SetSpeed(-5));
  // Off when the speed is already 100. The 0 passed to SetSpeed is its special value for going
  // back to 100.
  add(kSpeedNormal, "Normal speed", {}, "Play at the song's own tempo", "Normal speed",
      PracticeIdle([](const IPlaybackCommands& p) { return p.Speed() != 100; }), nullptr, SetSpeed(0));
  // The inner rule adds nothing and just borrows the checks PracticeIdle makes for the playback
  // object, which the handler then uses untested. The tick asks only for that object, so it still
  // shows during playback while the entry itself is disabled.
  add(kCountIn, "Count-in", {}, "Count one bar in before playing", "Count-in",
      PracticeIdle([](const IPlaybackCommands&) { return true; }),
      [](const Ctx& c) { return PlaybackOf(c) && PlaybackOf(c)->CountIn(); },
      [](const Ctx& c) { PlaybackOf(c)->SetCountIn(!PlaybackOf(c)->CountIn()); });
  add(kPlayEffects, "Play effects", {}, "Play bends, slides, vibrato and the other effects", "Play effects",
      PracticeIdle([](const IPlaybackCommands&) { return true; }),
      [](const Ctx& c) { return PlaybackOf(c) && PlaybackOf(c)->PlayEffects(); },
      [](const Ctx& c) { PlaybackOf(c)->SetPlayEffects(!PlaybackOf(c)->PlayEffects()); });

  // Help
  add(kAppAbout, "&About Plektrix...", {}, "Display program information and version number", "About", HasShell,
      nullptr, ShellRun(&IShellCommands::AppAbout));
  // With no enabled rule it can be opened during playback as well.
  add(kKeyboardReference, "Keyboard reference...\tF1", {"F1"}, "List the keys and what they do",
      "Keyboard reference", nullptr, nullptr, EditRun(edit::KeyboardReference));
  return t;
}

}  // namespace

// Built on the first call and kept until the program ends. The list is not changed afterwards, so
// pointers and references to its entries stay valid.
const std::vector<CommandSpec>& CommandTable() {
  static const std::vector<CommandSpec> table = BuildTable();
  return table;
}

// A linear search in which the first match wins; an id that is not in the table gives null, which
// callers have to test.
const CommandSpec* FindCommand(int id) {
  for (const CommandSpec& s : CommandTable())
    if (s.id == id) return &s;
  return nullptr;
}

// An unknown id or an entry without a handler is disabled, while an entry without a rule is
// enabled. Asking is not free of effects: the rule for Next stores m_atLast in the view.
bool IsCommandEnabled(int id, const CommandContext& ctx) {
  const CommandSpec* s = FindCommand(id);
  if (!s || !s->run) return false;
  return !s->enabled || s->enabled(ctx);
}

// Independent of whether the command is enabled, unless the checked rule itself looks at that, as
// the duration entries do.
bool IsCommandChecked(int id, const CommandContext& ctx) {
  const CommandSpec* s = FindCommand(id);
  return s && s->checked && s->checked(ctx);
}

// The rule is asked again at the moment of dispatch, so a menu or shortcut whose state is out of
// date cannot run a disabled command. True means that the handler was called, not that it changed
// anything.
bool DispatchCommand(int id, const CommandContext& ctx) {
  if (!IsCommandEnabled(id, ctx)) return false;
  // Cannot be null here, because an unknown id has already been turned away as disabled.
  const CommandSpec& spec = *FindCommand(id);
  // The view and its document outlive every command.
  CUndoBuffer* undo = ctx.view ? &ctx.view->GetDocument().m_undo : nullptr;
  // The count has to be taken before the handler runs, since it marks where this command's own
  // undo steps begin. Without a view there is no buffer and the 0 goes unused.
  const std::uint64_t mark = undo ? undo->SaveCount() : 0;
  spec.run(ctx);
  // The label comes from the tool tip, so rewording a tool tip also changes what the Undo and Redo
  // menu texts say.
  if (undo) undo->LabelSince(mark, HistoryLabel(spec.toolTip));
  return true;
}
