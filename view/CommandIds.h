/*
 * Gives commands the integer ids by which the rest of the program refers to them. The table in
 * view/Commands.cpp pairs an id with its texts, keys, rules and handler, and DispatchCommand takes
 * an id to run one. Lookup there stops at the first entry with a matching id, so two commands must
 * not share a number.
 */
#pragma once
// Command ids. Menus, toolbars, the context menu and shortcuts refer to these
// names; the numbers are the ones the keyboard reference and the string
// tables have always used, so they stay fixed.

namespace cmd {

// File
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFilePrintSetup = 57606;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintPreview = 57609;
// The four recent-file ids have to stay consecutive: the table is filled with kFileRecent1 + i for
// i from 0 to 3, so 57618 stands for list index 2.
constexpr int kFileRecent1 = 57616;
constexpr int kFileRecent2 = 57617;
constexpr int kFileRecent3 = 57618;
constexpr int kFileRecent4 = 57619;
constexpr int kSavePreferences = 32912;
constexpr int kExportPdf = 32940;
constexpr int kAppExit = 57665;
constexpr int kFileExportAscii = 33120;
constexpr int kFileImportAscii = 33121;

// Edit
constexpr int kEditUndo = 57643;
constexpr int kEditRedo = 33100;
constexpr int kEditCut = 57635;
constexpr int kEditCopy = 57634;
constexpr int kEditPaste = 57637;
constexpr int kRemoveNote = 32809;
constexpr int kRemovePosition = 32810;
constexpr int kRemovePreviousPosition = 32811;

// View
constexpr int kViewMainToolbar = 59392;
// The toolbar and status bar ids do double duty. Besides naming the toggle command, the same
// number is handed to the shell to say which bar is meant.
constexpr int kViewStatusBar = 59393;
constexpr int kViewInsertsToolbar = 32886;
constexpr int kViewEffectsToolbar = 32888;
constexpr int kViewMidiToolbar = 32887;
constexpr int kViewDurationToolbar = 32902;
// Shares its menu text with kMidiPreferences, but this one goes to the shell and that one to the
// playback side.
constexpr int kPreferences = 32772;
constexpr int kZoomIn = 33101;
constexpr int kZoomOut = 33102;
constexpr int kZoomActualSize = 33103;
constexpr int kZoomFitWidth = 33104;
constexpr int kClearLinesBehindFrets = 33105;

// Position
constexpr int kFirst = 32799;
constexpr int kLast = 32800;
constexpr int kNext = 32801;
constexpr int kPrevious = 32802;
constexpr int kStartOfStave = 32803;
constexpr int kEndOfStave = 32804;
constexpr int kNextStave = 32805;
constexpr int kPreviousStave = 32806;
constexpr int kNextString = 32807;
constexpr int kPreviousString = 32808;

// Keyboard selection (Shift+arrows; in no menu)
constexpr int kExtendRight = 32870;
// These extend from an anchor that the Shift key press has set in the view, so a test that
// dispatches them by id has to press Shift first.
constexpr int kExtendLeft = 32871;
constexpr int kExtendDown = 32903;
constexpr int kExtendUp = 32904;

// Insert
constexpr int kInsertSpace = 32814;
constexpr int kInsertBar = 32812;
constexpr int kInsertDoubleBar = 32813;
constexpr int kInsertRepeatStart = 32777;
constexpr int kInsertRepeatEnd = 32778;
constexpr int kInsertComment = 32818;
constexpr int kInsertTempo = 32873;
constexpr int kPowerChords = 32906;

// Effect
constexpr int kHammerOn = 32779;
constexpr int kPullOff = 32780;
constexpr int kTap = 32781;
constexpr int kTrill = 32908;
constexpr int kPalmMute = 32782;
constexpr int kHarmonicNatural = 32783;
constexpr int kHarmonicArtificial = 32784;
constexpr int kBend = 32785;
constexpr int kHoldBend = 32819;
constexpr int kRelease = 32820;
constexpr int kPreBend = 32786;
constexpr int kPreBendRelease = 32788;
constexpr int kVibrato = 32796;
constexpr int kWideVibrato = 32797;
constexpr int kTremoloPicking = 32822;
constexpr int kTremoloBar = 32823;
constexpr int kSlide = 32792;
constexpr int kLegatoSlide = 32793;
constexpr int kPickSlide = 32791;
constexpr int kMuffledNote = 32790;
constexpr int kDash = 32794;
constexpr int kDashEnd = 32795;
constexpr int kGhostNote = 32815;

// Duration
constexpr int kDurationWhole = 32892;
// The song stores durations as 1, 2, 4, 8 or 16, not as these ids. The table pairs each id with
// its code explicitly, so nothing is worked out from the order of the numbers.
constexpr int kDurationHalf = 32893;
constexpr int kDurationQuarter = 32894;
constexpr int kDurationEighth = 32895;
constexpr int kDurationSixteenth = 32896;

// MIDI
constexpr int kPlaySong = 32875;
constexpr int kPlayFromCursor = 32877;
constexpr int kPlaySelection = 32878;
constexpr int kStop = 32876;
constexpr int kMidiPreferences = 32872;

// Help
constexpr int kAppAbout = 57664;
constexpr int kKeyboardReference = 32905;

}  // namespace cmd
