#pragma once
// The main window: the menu, five toolbars, the status bar and the view.
// Every menu item, button, context-menu item and shortcut is one command of
// the command table; the frame only places them (app/MenuLayout.h), keeps
// their enabled and checked states fresh and sends triggers through
// DispatchCommand, so a command's enable rule is checked however it arrives.
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QMap>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/LockKeys.h"
#include "app/MenuLayout.h"
#include "model/PlektrixDoc.h"
#include "view/Commands.h"

class CInsertDialogs;
class CPlektrixView;
class IShellCommands;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow, public IDocObserver {
  Q_OBJECT

 public:
  CMainFrame(CPlektrixDoc& doc, IShellCommands& shell, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CPlektrixView* View() const { return m_view; }
  CommandContext Context() const;

  // The one action of a command id (null for ids the layout never uses).
  QAction* Action(int id) const { return m_actions.value(id, nullptr); }
  // The toolbar (or null) shown and hidden by a View menu command.
  QToolBar* BarFor(int toggleId) const;

  // View menu toggles; the status bar is 59393.
  void ToggleBar(int toggleId);
  bool IsBarVisible(int toggleId) const;

  // The recent-file entries of the File menu, most recent first.
  void SetRecentFiles(const QStringList& paths);

  // Enabled and checked state of every action from the command rules, the
  // position pane and the lock indicators. Runs at idle and before menus show.
  void UpdateCommandStates();
  void UpdateStatusPanes();

  // The popup of the view, built from the layout for one showing.
  std::unique_ptr<QMenu> CreateContextMenu();
  void ShowContextMenu(QPoint globalPos);

  QLabel* PositionPane() const { return m_positionPane; }
  QLabel* LockPane(int index) const { return m_lockPanes[index]; }

  // Set by the application: asked before the window closes (false keeps it
  // open), and given each file dropped onto the window.
  std::function<bool()> queryClose;
  std::function<void(const QString&)> openFile;

  // Shrinks and moves the shown window so that all of it, its frame
  // included, lies in the screen's available area.
  void FitToScreen();

  // The bar area's own popup offers the View menu's bar toggles.
  QMenu* createPopupMenu() override;

  // IDocObserver: any change may change what is enabled.
  void OnUpdate(int hint) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* MakeAction(int id);
  void SetPicture(QAction* action, int id);
  void BuildMenu(QMenu* menu, const std::vector<layout::Item>& items, bool popup);
  void BuildToolBars();
  void BuildStatusBar();
  void BindKeys();
  void Dispatch(int id);
  void ScheduleIdle();
  void RefreshAction(QAction* action, int id, const CommandContext& ctx);

  CPlektrixDoc& m_doc;
  IShellCommands& m_shell;
  CPlektrixView* m_view = nullptr;
  std::unique_ptr<CInsertDialogs> m_dialogs;
  QMap<int, QAction*> m_actions;
  QMap<int, QToolBar*> m_bars;
  // Each key of the table, as the key combination a key press carries.
  QMap<int, int> m_keyToCommand;
  // The button pictures, decoded ahead while the window is being built;
  // actions made before they are ready get theirs once they are.
  QHash<QString, QImage> m_pictures;
  bool m_picturesPending = false;
  QStringList m_recentFiles;
  QLabel* m_positionPane = nullptr;
  QLabel* m_lockPanes[3] = {nullptr, nullptr, nullptr};
  CLockKeys m_lockKeys;
  QTimer m_idleTimer;
  QTimer m_pollTimer;
};
