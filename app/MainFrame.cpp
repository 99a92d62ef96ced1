#include "app/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "app/InsertDialogs.h"
#include "app/FlatToolBarStyle.h"
#include "app/Resources.h"
#include "app/StartupWarmUp.h"
#include "app/ViewSettings.h"
#include "view/CommandIds.h"
#include "view/PlektrixView.h"
#include "view/ShellCommands.h"

namespace {

constexpr int kRecentCount = 4;
constexpr int kRecentIds[kRecentCount] = {cmd::kFileRecent1, cmd::kFileRecent2, cmd::kFileRecent3,
                                          cmd::kFileRecent4};
// While nothing else happens the states are still looked at now and then:
// playback ends on its own, and lock keys change outside the window.
constexpr int kPollMs = 250;

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString IconPath(const char* name) { return QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)); }

// The room a window's inside may take on a screen: the available area less
// what the window manager adds around it. Before the window is shown its
// frame is not known yet; a title bar and a thin border are reserved then.
QSize FrameRoom(const QWidget& window, const QScreen& screen) {
  QSize decoration = window.frameGeometry().size() - window.size();
  if (!window.isVisible() || decoration.isEmpty()) {
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    decoration = decoration.expandedTo(QSize(8, title + 8));
  }
  return screen.availableGeometry().size() - decoration;
}

// The first size of the window: the view shows the page's full width and
// half a page (the header and the first staves) where the screen allows.
// The bare size hint would leave room for the header slot only, hiding the
// song's first stave from a new user.
QSize InitialSize(const QMainWindow& frame, const CPlektrixView& view) {
  const double scale = view.Scale();
  const int bar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
  const int border = 2 * view.frameWidth();
  const int width = static_cast<int>(std::ceil(kDocumentWidth * scale)) + bar + border;
  const int height = static_cast<int>(std::ceil(kPageHeight / 2 * scale)) + bar + border;
  const QSize hint = frame.sizeHint();
  QSize size(std::max(hint.width(), width), hint.height() - view.sizeHint().height() + height);
  if (const QScreen* screen = frame.screen()) size = size.boundedTo(FrameRoom(frame, *screen));
  return size;
}

// A key combination as the table and the key events compare it.
int KeyCode(QKeyCombination combo) {
  return QKeyCombination(combo.keyboardModifiers() & ~Qt::KeypadModifier, combo.key()).toCombined();
}

}  // namespace

CMainFrame::CMainFrame(CPlektrixDoc& doc, IShellCommands& shell, QWidget* parent)
    : QMainWindow(parent), m_doc(doc), m_shell(shell) {
  // The pictures are decoded while the window is built.
  const QStringList windowIcon = {QStringLiteral(":/plektrix-16.png"), QStringLiteral(":/plektrix-32.png"),
                                  QStringLiteral(":/plektrix.png")};
  QStringList pictures = windowIcon;
  for (const CommandSpec& spec : CommandTable())
    if (const char* icon = layout::IconName(spec.id)) pictures.append(IconPath(icon));
  std::future<QHash<QString, QImage>> decoded = DecodePngsAsync(pictures);
  setObjectName(QStringLiteral("MainFrame"));
  setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);

  // Actions, toolbars and menus first: they need neither fonts nor pictures,
  // so fontconfig and the decoding finish meanwhile on their workers. One
  // action per command of the table, owned by the window so that its
  // shortcuts work whether or not a menu or visible toolbar shows it.
  m_picturesPending = true;
  for (const CommandSpec& spec : CommandTable()) MakeAction(spec.id);
  BuildToolBars();
  QMenuBar* bar = menuBar();
  for (const layout::Menu& menu : layout::MainMenu()) {
    QMenu* m = bar->addMenu(QString::fromUtf8(menu.title));
    BuildMenu(m, menu.items, false);
  }

  CStartupWarmUp::WaitForFontConfig();
  m_view = new CPlektrixView(m_doc, this);
  m_view->setObjectName(QStringLiteral("PlektrixView"));
  m_view->SetShell(&m_shell);
  m_dialogs = std::make_unique<CInsertDialogs>(this);
  m_view->SetDialogs(m_dialogs.get());
  setCentralWidget(m_view);
  connect(m_view, &CPlektrixView::contextMenuRequested, this, &CMainFrame::ShowContextMenu);
  BuildStatusBar();

  m_pictures = decoded.get();
  m_picturesPending = false;
  QIcon icon;
  for (const QString& path : windowIcon) icon.addPixmap(QPixmap::fromImage(m_pictures.value(path)));
  setWindowIcon(icon);
  for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) SetPicture(it.value(), it.key());
  m_pictures.clear();
  BindKeys();

  setAcceptDrops(true);
  m_view->installEventFilter(this);
  qApp->installEventFilter(this);

  m_idleTimer.setSingleShot(true);
  m_idleTimer.setInterval(0);
  connect(&m_idleTimer, &QTimer::timeout, this, [this] {
    UpdateCommandStates();
    UpdateStatusPanes();
  });
  m_pollTimer.setInterval(kPollMs);
  connect(&m_pollTimer, &QTimer::timeout, this, [this] {
    UpdateCommandStates();
    UpdateStatusPanes();
  });
  m_pollTimer.start();

  m_doc.AddObserver(this);
  SetRecentFiles({});
  UpdateCommandStates();
  UpdateStatusPanes();
  resize(InitialSize(*this, *m_view));
  // After the first size, which is the printed width's: a kept zoom applies
  // to the window as it is, fitting the page's width once it is shown.
  RestoreViewSettings(*m_view);
  connect(m_view, &CPlektrixView::optionsChanged, this, [this] { SaveViewSettings(*m_view); });
  m_view->setFocus();
}

void CMainFrame::FitToScreen() {
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  resize(size().boundedTo(FrameRoom(*this, *screen)).expandedTo(minimumSizeHint()));
  // The whole frame, title bar included, on the screen.
  const QRect frame = frameGeometry();
  const int x = std::clamp(frame.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - frame.width()));
  const int y = std::clamp(frame.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - frame.height()));
  if (x != frame.x() || y != frame.y()) move(x, y);
}

CMainFrame::~CMainFrame() { m_doc.RemoveObserver(this); }

CommandContext CMainFrame::Context() const { return m_view->Context(); }

QAction* CMainFrame::MakeAction(int id) {
  if (QAction* existing = Action(id)) return existing;
  auto* action = new QAction(this);
  action->setObjectName(QStringLiteral("cmd%1").arg(id));
  action->setData(id);
  if (const CommandSpec* spec = FindCommand(id)) {
    action->setText(Text(spec->menuText));
    action->setStatusTip(Text(spec->prompt));
    action->setToolTip(Text(spec->toolTip.empty() ? spec->prompt : spec->toolTip));
    QList<QKeySequence> keys;
    for (const std::string& key : spec->keys) keys.append(QKeySequence::fromString(Text(key), QKeySequence::PortableText));
    action->setShortcuts(keys);
    action->setCheckable(static_cast<bool>(spec->checked));
  } else {
    // A layout id the table does not know yet: visible, but inert.
    action->setText(QStringLiteral("(%1)").arg(id));
    action->setEnabled(false);
  }
  if (!m_picturesPending) SetPicture(action, id);
  action->setIconVisibleInMenu(false);
  connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
  addAction(action);
  m_actions.insert(id, action);
  return action;
}

void CMainFrame::SetPicture(QAction* action, int id) {
  if (const char* icon = layout::IconName(id)) {
    const QString path = IconPath(icon);
    const auto decoded = m_pictures.constFind(path);
    action->setIcon(decoded != m_pictures.cend() ? QIcon(QPixmap::fromImage(*decoded)) : QIcon(path));
  }
}

void CMainFrame::BuildMenu(QMenu* menu, const std::vector<layout::Item>& items, bool popup) {
  if (!popup) {
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    // Closed with Escape, a menu leaves the menu bar holding the keyboard
    // without a sign; the tablature takes it back once no menu is open
    // (moving to the next menu with an arrow key opens one at once).
    connect(menu, &QMenu::aboutToHide, this, [this] {
      QTimer::singleShot(0, this, [this] {
        if (!QApplication::activePopupWidget()) m_view->setFocus(Qt::OtherFocusReason);
      });
    });
  }
  for (const layout::Item& item : items) {
    switch (item.kind) {
      case layout::Kind::Separator:
        menu->addSeparator();
        break;
      case layout::Kind::Submenu:
        BuildMenu(menu->addMenu(QString::fromUtf8(item.text)), item.items, popup);
        break;
      case layout::Kind::RecentFiles:
        for (int id : kRecentIds) menu->addAction(MakeAction(id));
        break;
      case layout::Kind::Command:
        if (popup) {
          // The popup shows its own short texts, so it gets its own actions;
          // their state is taken when the popup is built, right before it shows.
          const CommandContext ctx = Context();
          const int id = item.id;
          QAction* a = menu->addAction(item.text ? QString::fromUtf8(item.text) : Action(id)->text());
          a->setData(id);
          if (const CommandSpec* spec = FindCommand(id)) {
            a->setStatusTip(Text(spec->prompt));
            a->setCheckable(static_cast<bool>(spec->checked));
          }
          RefreshAction(a, id, ctx);
          connect(a, &QAction::triggered, this, [this, id] { Dispatch(id); });
        } else {
          menu->addAction(MakeAction(item.id));
        }
        break;
    }
  }
}

void CMainFrame::BuildToolBars() {
  for (const layout::ToolBar& def : layout::ToolBars()) {
    if (def.newRow) addToolBarBreak(Qt::TopToolBarArea);
    auto* bar = new QToolBar(QString::fromUtf8(def.name), this);
    bar->setObjectName(QString::fromUtf8(def.name));
    bar->setIconSize(QSize(16, 15));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : def.buttons) {
      if (id == 0) {
        bar->addSeparator();
      } else {
        bar->addAction(MakeAction(id));
      }
    }
    CFlatToolBarStyle::Instance().Apply(bar);
    addToolBar(Qt::TopToolBarArea, bar);
    m_bars.insert(def.toggleId, bar);
  }
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* status = statusBar();
  m_positionPane = new QLabel(status);
  m_positionPane->setObjectName(QStringLiteral("positionPane"));
  // Only as wide as its text: the prompts on its left take all the rest.
  m_positionPane->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  status->addPermanentWidget(m_positionPane);
  const char* const names[3] = {"CAP", "NUM", "SCRL"};
  for (int i = 0; i < 3; ++i) {
    auto* pane = new QLabel(status);
    pane->setObjectName(QString::fromLatin1(names[i]));
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(names[i])) + 8);
    status->addPermanentWidget(pane);
    m_lockPanes[i] = pane;
  }
}

void CMainFrame::BindKeys() {
  for (const CommandSpec& spec : CommandTable())
    for (const std::string& key : spec.keys) {
      const QKeySequence seq = QKeySequence::fromString(Text(key), QKeySequence::PortableText);
      if (seq.count() == 1) m_keyToCommand.insert(KeyCode(seq[0]), spec.id);
    }
}

QToolBar* CMainFrame::BarFor(int toggleId) const { return m_bars.value(toggleId, nullptr); }

void CMainFrame::ToggleBar(int toggleId) {
  QWidget* bar = toggleId == cmd::kViewStatusBar ? static_cast<QWidget*>(statusBar()) : BarFor(toggleId);
  if (!bar) return;
  // Hiding keeps the bar's place in its dock row, so it comes back there.
  bar->setVisible(bar->isHidden());
  UpdateCommandStates();
}

bool CMainFrame::IsBarVisible(int toggleId) const {
  const QWidget* bar = toggleId == cmd::kViewStatusBar ? static_cast<QWidget*>(statusBar()) : BarFor(toggleId);
  // isHidden, not isVisible: a bar of a window not yet shown still counts.
  return bar && !bar->isHidden();
}

void CMainFrame::SetRecentFiles(const QStringList& paths) {
  m_recentFiles = paths.mid(0, kRecentCount);
  for (int i = 0; i < kRecentCount; ++i) {
    QAction* a = Action(kRecentIds[i]);
    if (!a) continue;
    if (i < m_recentFiles.size()) {
      QString shown = QDir::toNativeSeparators(m_recentFiles[i]);
      shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
      a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
      a->setVisible(true);
    } else if (i == 0) {
      // An empty list still shows its place, greyed.
      a->setText(QStringLiteral("Recent File"));
      a->setVisible(true);
    } else {
      a->setVisible(false);
    }
  }
  UpdateCommandStates();
}

void CMainFrame::RefreshAction(QAction* action, int id, const CommandContext& ctx) {
  const CommandSpec* spec = FindCommand(id);
  action->setEnabled(spec && spec->run && IsCommandEnabled(id, ctx));
  if (action->isCheckable()) action->setChecked(IsCommandChecked(id, ctx));
}

void CMainFrame::UpdateCommandStates() {
  const CommandContext ctx = Context();
  for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
    RefreshAction(it.value(), it.key(), ctx);
    // Texts that follow the state ("Undo paste").
    const CommandSpec* spec = FindCommand(it.key());
    if (spec && spec->text) {
      const QString text = Text(spec->text(ctx));
      if (it.value()->text() != text) it.value()->setText(text);
    }
  }
}

void CMainFrame::UpdateStatusPanes() {
  if (isWindowModified() != m_doc.IsModified()) setWindowModified(m_doc.IsModified());
  const QString text = m_view->StatusText();
  if (m_positionPane->text() != text) m_positionPane->setText(text);
  LockState locks;
  m_lockKeys.Query(locks);
  const bool on[3] = {locks.caps, locks.num, locks.scroll};
  for (int i = 0; i < 3; ++i) {
    const QString t = on[i] ? m_lockPanes[i]->objectName() : QString();
    if (m_lockPanes[i]->text() != t) m_lockPanes[i]->setText(t);
  }
}

std::unique_ptr<QMenu> CMainFrame::CreateContextMenu() {
  auto menu = std::make_unique<QMenu>(this);
  BuildMenu(menu.get(), layout::ContextMenu(), true);
  return menu;
}

void CMainFrame::ShowContextMenu(QPoint globalPos) {
  raise();
  activateWindow();
  std::unique_ptr<QMenu> menu = CreateContextMenu();
  menu->exec(globalPos);
}

void CMainFrame::Dispatch(int id) {
  DispatchCommand(id, Context());
  // The command may have changed what the others allow; show it at once.
  UpdateCommandStates();
  UpdateStatusPanes();
}

void CMainFrame::ScheduleIdle() {
  if (!m_idleTimer.isActive()) m_idleTimer.start();
}

void CMainFrame::OnUpdate(int) { ScheduleIdle(); }

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == m_view && type == QEvent::KeyPress) {
    // A key of the table reaches the view only when its action did not take
    // it, i.e. while the command shows disabled. It must not fall through to
    // the view's own handling (arrows and Space would scroll): the command
    // route decides, and a disabled command does nothing.
    auto* key = static_cast<QKeyEvent*>(event);
    const auto it = m_keyToCommand.constFind(KeyCode(key->keyCombination()));
    if (it != m_keyToCommand.cend()) {
      Dispatch(it.value());
      return true;
    }
  }
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
      ScheduleIdle();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

QMenu* CMainFrame::createPopupMenu() {
  auto* menu = new QMenu(this);
  for (const layout::Menu& m : layout::MainMenu())
    for (const layout::Item& item : m.items)
      if (item.kind == layout::Kind::Command && layout::IsBarToggle(item.id)) menu->addAction(MakeAction(item.id));
  UpdateCommandStates();
  return menu;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (queryClose && !queryClose()) {
    event->ignore();
    return;
  }
  event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls())
    for (const QUrl& url : event->mimeData()->urls())
      if (url.isLocalFile()) {
        event->acceptProposedAction();
        return;
      }
}

void CMainFrame::dropEvent(QDropEvent* event) {
  activateWindow();
  const QList<QUrl> urls = event->mimeData()->urls();
  event->acceptProposedAction();
  for (const QUrl& url : urls)
    if (url.isLocalFile() && openFile) openFile(url.toLocalFile());
}
