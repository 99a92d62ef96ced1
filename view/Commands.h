#pragma once
// The one table of commands: every command id with its menu text, keys,
// status-bar prompt, tool tip, enable rule, check rule and handler. Menus,
// toolbars, the context menu and shortcuts are all built from it, and the
// enable rule is evaluated before a command runs, whichever way it arrives.
#include <functional>
#include <string>
#include <vector>

class CPlektrixView;
class IShellCommands;

struct CommandContext {
  CPlektrixView* view = nullptr;    // may be null before the view exists
  IShellCommands* shell = nullptr;  // the main frame / application
};

struct CommandSpec {
  int id = 0;
  std::string menuText;           // with '&' mnemonic and "\t" key text, as shown
  std::vector<std::string> keys;  // QKeySequence portable texts, e.g. "Ctrl+Z"
  std::string prompt;             // status-bar prompt
  std::string toolTip;
  // Null enabled means always enabled; null checked means never checked.
  std::function<bool(const CommandContext&)> enabled;
  std::function<bool(const CommandContext&)> checked;
  // Null run: the command's feature is not built yet; it shows disabled.
  std::function<void(const CommandContext&)> run;
  // The menu text as it is now ("&Undo paste\tCtrl+Z"); null: menuText.
  std::function<std::string(const CommandContext&)> text;
};

const std::vector<CommandSpec>& CommandTable();
const CommandSpec* FindCommand(int id);

// Evaluates the enable rule and runs the handler; false when refused. The
// undo records the handler makes are named after the command.
bool IsCommandEnabled(int id, const CommandContext& ctx);
bool IsCommandChecked(int id, const CommandContext& ctx);
bool DispatchCommand(int id, const CommandContext& ctx);
