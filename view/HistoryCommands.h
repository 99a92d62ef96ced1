#pragma once
// Edit -> Undo and Redo on the view, and the names their menu items show
// ("Undo paste"): each undo record is named after the command that made it.
#include <string>

class CPlektrixView;

// Take back, or repeat, the newest change; the cursor goes to the place the
// record gives and the view refreshes as after a layout change.
void OnEditUndo(CPlektrixView& view);
void OnEditRedo(CPlektrixView& view);

// The name a command's undo records get: its tool tip, first letter in lower
// case ("Paste" -> "paste"). Typing a fret is "typing".
std::string HistoryLabel(const std::string& toolTip);
constexpr const char* kTypingLabel = "typing";

// A menu text with the name of the change before its key text:
// ("&Undo\tCtrl+Z", "paste") -> "&Undo paste\tCtrl+Z". No name, no change.
std::string MenuTextWithLabel(const std::string& menuText, const std::string& label);
