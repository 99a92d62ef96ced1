/*
 * Describes the menu bar, the view's popup and the toolbars as plain data: trees of command ids,
 * separators and submenus with no behaviour of their own. The main window walks these trees to
 * create and place its actions, and asks for a picture name by command id. Each table is a
 * function-local static, built on the first call and handed out by const reference, so later calls
 * return the same object. Toolbar toggle ids have to agree across the View menu, the toolbar table
 * and the toggle test at the end.
 */
#include "app/MenuLayout.h"

#include <map>

#include "view/CommandIds.h"

namespace layout {
namespace {

// A null text leaves the wording to the frame's action for that id. The frame reads this text only
// when it builds a popup; for the menu bar it adds the shared action as it is.
Item C(int id, const char* text = nullptr) { return Item{Kind::Command, id, text, {}}; }
Item Sep() { return Item{Kind::Separator, 0, nullptr, {}}; }
// The list is taken by value and moved into the item, which saves a second copy. The title stays a
// bare pointer, so it must be a literal or live as long as the table. The id is 0 because a
// submenu triggers no command itself.
Item Sub(const char* title, std::vector<Item> items) { return Item{Kind::Submenu, 0, title, std::move(items)}; }
// One placeholder for the whole recent-file block. The frame expands it into its four fixed
// recent-file actions and later changes their texts and visibility, so a new list needs no rebuilt
// menu.
Item Recent() { return Item{Kind::RecentFiles, 0, nullptr, {}}; }

// The Insert, Effect and Duration groups appear in the main menu with the
// table's texts and in the context menu with their own short ones, in the
// same order; one builder serves both.
std::vector<Item> InsertItems(bool popup) {
  // Drops the text for the main menu and keeps it for the popup: kInsertSpace gets null when popup
  // is false and "&Space" when it is true. Submenu titles bypass this, since a submenu has no
  // command to supply a text; "&Separator" therefore reads the same in both menus.
  auto t = [popup](const char* text) { return popup ? text : nullptr; };
  return {C(cmd::kInsertSpace, t("&Space")),
          Sub("&Separator", {C(cmd::kInsertBar, t("&Bar")), C(cmd::kInsertDoubleBar, t("&Double bar (break)")),
                             C(cmd::kInsertRepeatStart, t("&Repeat start...")),
                             C(cmd::kInsertRepeatEnd, t("&Repeat end"))}),
          C(cmd::kInsertComment, t("Comment...")), C(cmd::kInsertTempo, t("Tempo marker...")),
          C(cmd::kPowerChords, t("Power chords"))};
}

// Adding an effect here puts it in both menus but not on the Effects toolbar, which keeps its own
// flat list in ToolBars().
std::vector<Item> EffectItems(bool popup) {
  auto t = [popup](const char* text) { return popup ? text : nullptr; };
  return {C(cmd::kHammerOn, t("&Hammer-on")),
          C(cmd::kPullOff, t("&Pull-off")),
          C(cmd::kTap, t("&Tap")),
          C(cmd::kTrill, t("Trill")),
          C(cmd::kPalmMute, t("&Palm muting")),
          Sub("Harmonic", {C(cmd::kHarmonicNatural, t("Natural harmonic")),
                           C(cmd::kHarmonicArtificial, t("Artificial harmonic"))}),
          Sub("Bend", {C(cmd::kBend, t("Bend...")), C(cmd::kHoldBend, t("Hold bend")), C(cmd::kRelease, t("Release")),
                       C(cmd::kPreBend, t("Pre-bend...")), C(cmd::kPreBendRelease, t("Pre-bend and release..."))}),
          Sub("Tremolo", {C(cmd::kVibrato, t("&Vibrato")), C(cmd::kWideVibrato, t("Wide vibrato")),
                          C(cmd::kTremoloPicking, t("Tremolo picking")), C(cmd::kTremoloBar, t("Tremolo bar..."))}),
          Sub("Slide", {C(cmd::kSlide, t("Slide...")), C(cmd::kLegatoSlide, t("Legato slide...")),
                        C(cmd::kPickSlide, t("Pick slide"))}),
          C(cmd::kMuffledNote, t("Muffled note")),
          Sub("Dash", {C(cmd::kDash, t("Dash")), C(cmd::kDashEnd, t("Dash end"))}),
          C(cmd::kGhostNote, t("Ghost note"))};
}

// Rewording an entry here changes the popup only; the menu bar goes on showing the command table's
// text.
std::vector<Item> DurationItems(bool popup) {
  auto t = [popup](const char* text) { return popup ? text : nullptr; };
  return {C(cmd::kDurationWhole, t("1 beat (whole)")), C(cmd::kDurationHalf, t("1/2 beat (half)")),
          C(cmd::kDurationQuarter, t("1/4 beat (quater)")), C(cmd::kDurationEighth, t("1/8 beat (eighth)")),
          C(cmd::kDurationSixteenth, t("1/16 beat (sixteenth)"))};
}

// Stops short of the MIDI preferences: MainMenu() appends them behind a separator, while the popup
// shows just these four.
std::vector<Item> PlayItems(bool popup) {
  auto t = [popup](const char* text) { return popup ? text : nullptr; };
  return {C(cmd::kPlaySong, t("Play song")), C(cmd::kPlayFromCursor, t("Play from cursor")),
          C(cmd::kPlaySelection, t("Play selection")), C(cmd::kStop, t("Stop"))};
}

}  // namespace

// Besides filling the menu bar, this table feeds the popup of the bar area. That one scans only
// the direct items of each menu, so a bar toggle moved into a submenu would vanish from it.
const std::vector<Menu>& MainMenu() {
  // The lambda is called at once because the MIDI menu is put together in steps before the const
  // table can be initialized. The language runs it a single time, even if first calls coincide.
  static const std::vector<Menu> menus = [] {
    std::vector<Item> midi = PlayItems(false);
    midi.push_back(Sep());
    midi.push_back(C(cmd::kMidiPreferences));
    return std::vector<Menu>{
        {"&File",
         {C(cmd::kFileNew), C(cmd::kFileOpen), C(cmd::kFileSave), C(cmd::kFileSaveAs), Sep(),
          C(cmd::kFileImportAscii), C(cmd::kFileExportAscii), C(cmd::kExportPdf), Sep(), C(cmd::kSavePreferences),
          Sep(), C(cmd::kFilePrint), C(cmd::kFilePrintPreview), C(cmd::kFilePrintSetup), Sep(), Recent(), Sep(),
          C(cmd::kAppExit)}},
        {"&Edit",
         {C(cmd::kEditUndo), C(cmd::kEditRedo), Sep(), C(cmd::kEditCut), C(cmd::kEditCopy), C(cmd::kEditPaste), Sep(),
          C(cmd::kRemoveNote), C(cmd::kRemovePosition), C(cmd::kRemovePreviousPosition)}},
        {"&View",
         {C(cmd::kViewMainToolbar), C(cmd::kViewInsertsToolbar), C(cmd::kViewEffectsToolbar),
          C(cmd::kViewDurationToolbar), C(cmd::kViewMidiToolbar), C(cmd::kViewStatusBar), Sep(),
          C(cmd::kZoomIn), C(cmd::kZoomOut), C(cmd::kZoomActualSize), C(cmd::kZoomFitWidth), Sep(),
          C(cmd::kClearLinesBehindFrets), Sep(), C(cmd::kPreferences)}},
        {"P&osition",
         {C(cmd::kFirst), C(cmd::kLast), C(cmd::kNext), C(cmd::kPrevious), C(cmd::kNextString),
          C(cmd::kPreviousString), C(cmd::kStartOfStave), C(cmd::kEndOfStave), C(cmd::kNextStave),
          C(cmd::kPreviousStave)}},
        {"I&nsert", InsertItems(false)},
        {"E&ffect", EffectItems(false)},
        {"&Duration", DurationItems(false)},
        {"M&IDI", midi},
        {"&Help", {C(cmd::kAppAbout), Sep(), C(cmd::kKeyboardReference)}},
    };
  }();
  return menus;
}

// The frame walks this list anew for each showing and makes fresh actions from it. Every command
// here carries its own text; one without would take the current text of the frame's action, which
// must then exist.
const std::vector<Item>& ContextMenu() {
  static const std::vector<Item> items = {
      C(cmd::kEditCut, "Cut"),
      C(cmd::kEditCopy, "Copy"),
      C(cmd::kEditPaste, "Paste"),
      Sep(),
      Sub("Remove", {C(cmd::kRemoveNote, "Note/effect"), C(cmd::kRemovePosition, "Position"),
                     C(cmd::kRemovePreviousPosition, "Previous position")}),
      Sep(),
      Sub("Insert", InsertItems(true)),
      Sub("Effect", EffectItems(true)),
      Sub("Duration", DurationItems(true)),
      Sep(),
      Sub("MIDI", PlayItems(true)),
  };
  return items;
}

// Among the buttons an id of 0 stands for a separator. The toggle id is the key under which the
// frame stores the bar, so it must be unique: with a duplicate, only the later bar could be found
// and toggled.
const std::vector<ToolBar>& ToolBars() {
  using namespace cmd;
  // Each entry gives the name, toggle id, new-row flag and buttons. The name serves as both title
  // and object name. A true flag puts a break before the bar, so these five fill three rows: Main
  // and Inserts, then Effects, then Duration and MIDI.
  static const std::vector<ToolBar> bars = {
      {"Main",
       kViewMainToolbar,
       false,
       {kFileNew, kFileOpen, kFileSave, kEditCut, kEditCopy, kEditPaste, kEditUndo, kFilePrintPreview, kFilePrint, 0,
        kFirst, kPrevious, kNext, kLast, kNextString, kPreviousString, kStartOfStave, kEndOfStave, kNextStave,
        kPreviousStave, 0, kPreferences}},
      {"Inserts",
       kViewInsertsToolbar,
       false,
       {kInsertSpace, kInsertBar, kInsertDoubleBar, kInsertRepeatStart, kInsertRepeatEnd, kInsertComment,
        kInsertTempo, kPowerChords}},
      {"Effects",
       kViewEffectsToolbar,
       true,
       {kRemoveNote,      kRemovePosition, kRemovePreviousPosition, 0,           kHammerOn,        kPullOff,
        kTap,             kTrill,          kPalmMute,               kHarmonicNatural, kHarmonicArtificial, kBend,
        kHoldBend,        kRelease,        kPreBend,                kPreBendRelease,  kVibrato,         kWideVibrato,
        kTremoloPicking,  kTremoloBar,     kSlide,                  kLegatoSlide,     kPickSlide,       kMuffledNote,
        kDash,            kDashEnd,        kGhostNote}},
      {"Duration",
       kViewDurationToolbar,
       true,
       {kDurationWhole, kDurationHalf, kDurationQuarter, kDurationEighth, kDurationSixteenth}},
      {"MIDI", kViewMidiToolbar, false, {kPlaySong, kPlayFromCursor, kPlaySelection, kStop, kMidiPreferences}},
  };
  return bars;
}

// Gives the bare file name, which the frame turns into a resource path: kRemovePreviousPosition
// yields "remove_previous" and so ":/icons/remove_previous.png". Commands without an entry, such
// as kFileSaveAs, yield null and their actions get no icon. The toolbars are set to show icons
// only, so a new button needs an entry here.
const char* IconName(int id) {
  using namespace cmd;
  static const std::map<int, const char*> names = {
      {kFileNew, "new"},
      {kFileOpen, "open"},
      {kFileSave, "save"},
      {kEditCut, "cut"},
      {kEditCopy, "copy"},
      {kEditPaste, "paste"},
      {kEditUndo, "undo"},
      {kFilePrintPreview, "preview"},
      {kFilePrint, "print"},
      {kFirst, "first"},
      {kPrevious, "previous"},
      {kNext, "next"},
      {kLast, "last"},
      {kNextString, "next_string"},
      {kPreviousString, "previous_string"},
      {kStartOfStave, "start_of_stave"},
      {kEndOfStave, "end_of_stave"},
      {kNextStave, "next_stave"},
      {kPreviousStave, "previous_stave"},
      {kPreferences, "preferences"},
      {kRemoveNote, "remove_note"},
      {kRemovePosition, "remove_position"},
      {kRemovePreviousPosition, "remove_previous"},
      {kHammerOn, "hammer_on"},
      {kPullOff, "pull_off"},
      {kTap, "tap"},
      {kTrill, "trill"},
      {kPalmMute, "palm_mute"},
      {kHarmonicNatural, "natural_harmonic"},
      {kHarmonicArtificial, "artificial_harmonic"},
      {kBend, "bend"},
      {kHoldBend, "hold_bend"},
      {kRelease, "release"},
      {kPreBend, "pre_bend"},
      {kPreBendRelease, "pre_bend_release"},
      {kVibrato, "vibrato"},
      {kWideVibrato, "wide_vibrato"},
      {kTremoloPicking, "tremolo_picking"},
      {kTremoloBar, "tremolo_bar"},
      {kSlide, "slide"},
      {kLegatoSlide, "legato_slide"},
      {kPickSlide, "pick_slide"},
      {kMuffledNote, "muffled"},
      {kDash, "dash"},
      {kDashEnd, "dash_end"},
      {kGhostNote, "ghost_note"},
      {kInsertSpace, "space"},
      {kInsertBar, "bar"},
      {kInsertDoubleBar, "double_bar"},
      {kInsertRepeatStart, "repeat_start"},
      {kInsertRepeatEnd, "repeat_end"},
      {kInsertComment, "comment"},
      {kInsertTempo, "tempo"},
      {kPowerChords, "power_chords"},
      {kPlaySong, "play_song"},
      {kPlayFromCursor, "play_from_cursor"},
      {kPlaySelection, "play_selection"},
      {kStop, "stop"},
      {kMidiPreferences, "midi_preferences"},
      {kDurationWhole, "duration_whole"},
      {kDurationHalf, "duration_half"},
      {kDurationQuarter, "duration_quarter"},
      {kDurationEighth, "duration_eighth"},
      {kDurationSixteenth, "duration_sixteenth"},
  };
  // A missing id is a normal case, so callers must test for null before building a path from the
  // result.
  const auto it = names.find(id);
  return it == names.end() ? nullptr : it->second;
}

// Separates the bar toggles from the View menu's other commands, such as the zoom ones. The status
// bar counts too, although it has no entry in ToolBars(). A new toolbar's id must be added here as
// well, or the bar area's popup leaves it out.
bool IsBarToggle(int id) {
  return id == cmd::kViewMainToolbar || id == cmd::kViewInsertsToolbar || id == cmd::kViewEffectsToolbar ||
         id == cmd::kViewMidiToolbar || id == cmd::kViewDurationToolbar || id == cmd::kViewStatusBar;
}

}  // namespace layout
