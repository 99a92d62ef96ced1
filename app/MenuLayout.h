#pragma once
// Where the commands appear: the main menu, the view's context menu and the
// five toolbars, as data. What a command says and does lives in the command
// table (view/Commands.h); this file only orders the ids.
#include <vector>

namespace layout {

enum class Kind { Command, Separator, Submenu, RecentFiles };

struct Item {
  Kind kind = Kind::Command;
  int id = 0;
  // Submenu title. For a command, the text shown instead of the table's menu
  // text (the context menu uses short texts without keys); null: the table's.
  const char* text = nullptr;
  std::vector<Item> items;  // a submenu's entries
};

struct Menu {
  const char* title;
  std::vector<Item> items;
};

const std::vector<Menu>& MainMenu();
const std::vector<Item>& ContextMenu();

struct ToolBar {
  const char* name;      // caption and object name: "Main", "Inserts", ...
  int toggleId;          // the View menu command that shows and hides it
  bool newRow;           // docks on a new row below the previous bar
  std::vector<int> buttons;  // command ids; 0 is a separator
};

// In docking order: Main and Inserts share the first top row, Effects has
// the second, Duration and MIDI share the third.
const std::vector<ToolBar>& ToolBars();

// The resource name of a command's button picture (":/icons/<name>.png"),
// or null for commands without a button.
const char* IconName(int id);

// The View menu commands that show and hide bars, status bar included.
bool IsBarToggle(int id);

}  // namespace layout
