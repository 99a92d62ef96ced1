// The main window: menus, context menu, toolbars, the View toggles, the
// status bar and how keys reach their commands.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QToolBar>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "view/CommandIds.h"

namespace {

using Lines = std::vector<std::string>;

// A menu as lines: item texts, "-" for separators, ">" before a submenu's
// title and two spaces before each of its entries. Hidden items are left out.
void Describe(const QMenu* menu, const std::string& indent, Lines& out) {
  for (const QAction* a : menu->actions()) {
    if (!a->isVisible()) continue;
    if (a->isSeparator()) {
      out.push_back(indent + "-");
    } else if (a->menu()) {
      out.push_back(indent + ">" + a->text().toStdString());
      Describe(a->menu(), indent + "  ", out);
    } else {
      out.push_back(indent + a->text().toStdString());
    }
  }
}

Lines Describe(const QMenu* menu) {
  Lines out;
  Describe(menu, "", out);
  return out;
}

struct ExpectedMenu {
  const char* title;
  Lines items;
};

// The main menu as the user has always seen it, key texts included.
const std::vector<ExpectedMenu>& ExpectedMainMenu() {
  static const std::vector<ExpectedMenu> menus = {
      {"&File",
       {"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...", "-", "&Import ASCII tab...",
        "&Export ASCII tab...", "Export P&DF...", "-", "Save Preferences", "-", "&Print...\tCtrl+P",
        "Print Pre&view", "P&rint Setup...", "-", "Recent File", "-", "E&xit"}},
      {"&Edit",
       {"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "-",
        "Remove note/effect\tDelete", "Remove position\tCtrl+Delete", "Remove previous position\tBackspace"}},
      {"&View",
       {"&Main toolbar", "Inserts toolbar", "Effects toolbar", "Duration toolbar", "MIDI toolbar", "&Status Bar", "-",
        "Zoom &in\tCtrl++", "Zoom &out\tCtrl+-", "&Actual size\tCtrl+0", "&Fit page width", "-",
        "C&lear lines behind frets", "-", "Preferences...\tAlt+P"}},
      {"P&osition",
       {"First \tHome", "Last\tEnd", "Next\tRight arrow", "Previous\tLeft arrow", "Next string\tDown arrow",
        "Previous string\tUp arrow", "Start of stave\tCtrl+Left arrow", "End of stave \tCtrl+Right arrow",
        "Next stave\tCtrl+Down arrow", "Previous stave\tCtrl+Up arrow"}},
      {"I&nsert",
       {"&Space\tSpace", ">&Separator", "  &Bar\tB", "  &Double bar (break)\tD", "  &Repeat start...\tS",
        "  &Repeat end\tE", "Comment...\tc", "Tempo marker...\to", "Power chords\tShift+c"}},
      {"E&ffect",
       {"&Hammer-on\th",
        "&Pull-off\tp",
        "&Tap\tt",
        "Trill\tr",
        "&Palm muting\tShift+p",
        ">Harmonic",
        "  Natural harmonic\tn",
        "  Artificial harmonic\ta",
        ">Bend",
        "  Bend...\tb",
        "  Hold bend\tShift+h",
        "  Release\tShift+r",
        "  Pre-bend...",
        "  Pre-bend and release...",
        ">Tremolo",
        "  &Vibrato\tv",
        "  Wide vibrato\tw",
        "  Tremolo picking\tShift+t",
        "  Tremolo bar...\tShift+m",
        ">Slide",
        "  Slide...\ts",
        "  Legato slide...\tl",
        "  Pick slide\tk",
        "Muffled note\tm",
        ">Dash",
        "  Dash\td",
        "  Dash end\te",
        "Ghost note\tg"}},
      {"&Duration",
       {"1 beat (whole)\tShift+w", "1/2 beat (half)\tShift+f", "1/4 beat (quater)\tShift+q",
        "1/8 beat (eighth)\tShift+g", "1/16 beat (sixteenth)\tShift+x"}},
      {"M&IDI",
       {"Play song\tF5", "Play from cursor\tF6", "Play selection\tF7", "Stop\tF8", "-", "Preferences...\tAlt+M"}},
      {"&Help", {"&About Plektrix...", "-", "Keyboard reference...\tF1"}},
  };
  return menus;
}

TEST_F(AppTest, MainMenuHasEveryItemInOrder) {
  const QList<QAction*> top = Frame()->menuBar()->actions();
  const auto& expected = ExpectedMainMenu();
  ASSERT_EQ(top.size(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].title);
    EXPECT_EQ(top[int(i)]->text().toStdString(), expected[i].title);
    ASSERT_NE(top[int(i)]->menu(), nullptr);
    EXPECT_EQ(Describe(top[int(i)]->menu()), expected[i].items);
  }
}

TEST_F(AppTest, ContextMenuHasTheShortTextsAndNoKeys) {
  const Lines expected = {"Cut", "Copy", "Paste", "-", ">Remove", "  Note/effect", "  Position",
                          "  Previous position", "-", ">Insert", "  &Space", "  >&Separator", "    &Bar",
                          "    &Double bar (break)", "    &Repeat start...", "    &Repeat end", "  Comment...",
                          "  Tempo marker...", "  Power chords", ">Effect", "  &Hammer-on", "  &Pull-off", "  &Tap",
                          "  Trill", "  &Palm muting", "  >Harmonic", "    Natural harmonic", "    Artificial harmonic",
                          "  >Bend", "    Bend...", "    Hold bend", "    Release", "    Pre-bend...",
                          "    Pre-bend and release...", "  >Tremolo", "    &Vibrato", "    Wide vibrato",
                          "    Tremolo picking", "    Tremolo bar...", "  >Slide", "    Slide...", "    Legato slide...",
                          "    Pick slide", "  Muffled note", "  >Dash", "    Dash", "    Dash end", "  Ghost note",
                          ">Duration", "  1 beat (whole)", "  1/2 beat (half)", "  1/4 beat (quater)",
                          "  1/8 beat (eighth)", "  1/16 beat (sixteenth)", "-", ">MIDI", "  Play song",
                          "  Play from cursor", "  Play selection", "  Stop"};
  std::unique_ptr<QMenu> menu = Frame()->CreateContextMenu();
  EXPECT_EQ(Describe(menu.get()), expected);
}

TEST_F(AppTest, ContextMenuItemsFollowTheEnableRulesAndRunTheirCommand) {
  TypeNotes();
  const int before = View()->m_cursor.m_string;
  std::unique_ptr<QMenu> menu = Frame()->CreateContextMenu();
  // Find an item by command id anywhere in the popup.
  std::function<QAction*(QMenu*, int)> find = [&](QMenu* m, int id) -> QAction* {
    for (QAction* a : m->actions()) {
      if (a->menu()) {
        if (QAction* hit = find(a->menu(), id)) return hit;
      } else if (a->data().toInt() == id) {
        return a;
      }
    }
    return nullptr;
  };
  // With the cursor on the first note, Cut needs a selection, Paste a full
  // copy buffer; Duration items are enabled and the song's own is checked.
  QAction* cut = find(menu.get(), cmd::kEditCut);
  QAction* quarter = find(menu.get(), cmd::kDurationQuarter);
  QAction* eighth = find(menu.get(), cmd::kDurationEighth);
  ASSERT_TRUE(cut && quarter && eighth);
  EXPECT_FALSE(cut->isEnabled());
  EXPECT_TRUE(quarter->isEnabled());
  EXPECT_TRUE(quarter->isChecked());
  EXPECT_FALSE(eighth->isChecked());
  eighth->trigger();
  EXPECT_EQ(Doc().m_song.GetDurationAt(0), 8);
  EXPECT_EQ(View()->m_cursor.m_string, before);
}

// The buttons of each bar by command id, 0 for a separator.
TEST_F(AppTest, ToolbarsHoldTheirButtonsInOrderWithPicturesAndTips) {
  const std::map<std::string, std::vector<int>> expected = {
      {"Main", {57600, 57601, 57603, 57635, 57634, 57637, 57643, 57609, 57607, 0, 32799, 32802, 32801, 32800, 32807,
                32808, 32803, 32804, 32805, 32806, 0, 32772}},
      {"Effects", {32809, 32810, 32811, 0,     32779, 32780, 32781, 32908, 32782, 32783, 32784, 32785, 32819, 32820,
                   32786, 32788, 32796, 32797, 32822, 32823, 32792, 32793, 32791, 32790, 32794, 32795, 32815}},
      {"Inserts", {32814, 32812, 32813, 32777, 32778, 32818, 32873, 32906}},
      {"MIDI", {32875, 32877, 32878, 32876, 32872}},
      {"Duration", {32892, 32893, 32894, 32895, 32896}},
  };
  const QList<QToolBar*> bars = Frame()->findChildren<QToolBar*>();
  ASSERT_EQ(bars.size(), 5);
  for (const QToolBar* bar : bars) {
    SCOPED_TRACE(bar->windowTitle().toStdString());
    const auto it = expected.find(bar->windowTitle().toStdString());
    ASSERT_NE(it, expected.end());
    std::vector<int> ids;
    for (const QAction* a : bar->actions()) {
      ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
      if (a->isSeparator()) continue;
      EXPECT_FALSE(a->icon().isNull()) << a->data().toInt();
      EXPECT_EQ(a->icon().pixmap(QSize(16, 15)).size(), QSize(16, 15)) << a->data().toInt();
      EXPECT_FALSE(a->toolTip().isEmpty()) << a->data().toInt();
      EXPECT_FALSE(a->statusTip().isEmpty()) << a->data().toInt();
    }
    EXPECT_EQ(ids, it->second);
  }
}

TEST_F(AppTest, ToolbarsDockInThreeTopRows) {
  Activate();
  QToolBar* main = Frame()->BarFor(cmd::kViewMainToolbar);
  QToolBar* inserts = Frame()->BarFor(cmd::kViewInsertsToolbar);
  QToolBar* effects = Frame()->BarFor(cmd::kViewEffectsToolbar);
  QToolBar* duration = Frame()->BarFor(cmd::kViewDurationToolbar);
  QToolBar* midi = Frame()->BarFor(cmd::kViewMidiToolbar);
  ASSERT_TRUE(main && inserts && effects && duration && midi);
  for (QToolBar* b : {main, inserts, effects, duration, midi})
    EXPECT_EQ(Frame()->toolBarArea(b), Qt::TopToolBarArea) << b->windowTitle().toStdString();
  EXPECT_EQ(inserts->y(), main->y());
  EXPECT_GT(inserts->x(), main->x());
  EXPECT_GT(effects->y(), main->y());
  EXPECT_GT(duration->y(), effects->y());
  EXPECT_EQ(midi->y(), duration->y());
  EXPECT_GT(midi->x(), duration->x());
}

TEST_F(AppTest, AFreshWindowShowsTheFirstStaveAcrossThePage) {
  Activate();
  // The first stave's bottom line lies 280 units below the page top, its
  // lines end at x = 760.
  EXPECT_GE(View()->ClientHeightUnits(), 280);
  EXPECT_GE(View()->ClientWidthUnits(), 760);
}

TEST_F(AppTest, ViewMenuTogglesHideAndShowBarsWithCheckMarks) {
  Activate();
  for (int id : {cmd::kViewMainToolbar, cmd::kViewInsertsToolbar, cmd::kViewEffectsToolbar, cmd::kViewMidiToolbar,
                 cmd::kViewDurationToolbar, cmd::kViewStatusBar}) {
    SCOPED_TRACE(id);
    QWidget* bar = id == cmd::kViewStatusBar ? static_cast<QWidget*>(Frame()->statusBar()) : Frame()->BarFor(id);
    ASSERT_NE(bar, nullptr);
    QAction* action = Frame()->Action(id);
    Frame()->UpdateCommandStates();
    ASSERT_TRUE(action->isCheckable());
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(bar->isVisible());
    const QPoint place = bar->pos();

    Trigger(id);
    QApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(action->isChecked());

    Trigger(id);
    QApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(action->isChecked());
    EXPECT_EQ(bar->pos(), place) << "the bar comes back where it was";
  }
  // The popup of the bar area offers the same six toggles.
  std::unique_ptr<QMenu> popup(Frame()->createPopupMenu());
  std::vector<int> ids;
  for (const QAction* a : popup->actions()) ids.push_back(a->data().toInt());
  EXPECT_EQ(ids, (std::vector<int>{cmd::kViewMainToolbar, cmd::kViewInsertsToolbar, cmd::kViewEffectsToolbar,
                                   cmd::kViewDurationToolbar, cmd::kViewMidiToolbar, cmd::kViewStatusBar}));
}

// Qt drops a shortcut that two actions share without a word, so no key may
// be bound twice in the table.
TEST_F(AppTest, EveryKeyOfTheTableBelongsToOneCommand) {
  std::map<int, int> owner;
  for (const CommandSpec& spec : CommandTable())
    for (const std::string& key : spec.keys) {
      const QKeySequence seq = QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
      ASSERT_EQ(seq.count(), 1) << spec.id << " " << key;
      const int code = seq[0].toCombined();
      const auto [it, fresh] = owner.emplace(code, spec.id);
      EXPECT_TRUE(fresh) << key << " is bound to " << it->second << " and " << spec.id;
    }
  // And each reached the action of its command.
  for (const CommandSpec& spec : CommandTable()) {
    QAction* a = Frame()->Action(spec.id);
    ASSERT_NE(a, nullptr) << spec.id;
    EXPECT_EQ(a->shortcuts().size(), static_cast<int>(spec.keys.size())) << spec.id;
  }
}

// Keys with the view focused reach their commands, not the scroll area.
TEST_F(AppTest, ShortcutsReachTheirCommandsWhileTheViewHasFocus) {
  TypeNotes();
  Activate();
  ASSERT_TRUE(View()->hasFocus());
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int position, string;
  };
  // From position 0, string 1.
  const Case cases[] = {
      {Qt::Key_Right, Qt::NoModifier, 1, 1},
      {Qt::Key_Down, Qt::NoModifier, 1, 2},
      {Qt::Key_End, Qt::NoModifier, 3, 2},
      {Qt::Key_Left, Qt::NoModifier, 2, 2},
      {Qt::Key_Up, Qt::NoModifier, 2, 1},
      {Qt::Key_Home, Qt::NoModifier, 0, 1},
  };
  for (const Case& c : cases) {
    QTest::keyClick(View(), c.key, c.mods);
    EXPECT_EQ(View()->m_cursor.m_position, c.position) << QKeySequence(c.key | c.mods).toString().toStdString();
    EXPECT_EQ(View()->m_cursor.m_string, c.string) << QKeySequence(c.key | c.mods).toString().toStdString();
  }
  // A letter key: Shift+W sets the whole-beat duration at the cursor.
  QTest::keyClick(View(), Qt::Key_W, Qt::ShiftModifier);
  EXPECT_EQ(Doc().m_song.GetDurationAt(0), 1);
}

// Typing runs ahead of the idle refresh: a digit makes Next possible, and the
// Right arrow right after it must move even though the action still shows
// the old, disabled state.
TEST_F(AppTest, AKeyTypedBeforeTheIdleRefreshStillReachesItsCommand) {
  Activate();
  ASSERT_FALSE(Frame()->Action(cmd::kNext)->isEnabled());
  QTest::keyClick(View(), Qt::Key_5);
  ASSERT_EQ(Doc().m_song.GetFret(0, 1), 5);
  ASSERT_FALSE(Frame()->Action(cmd::kNext)->isEnabled()) << "refreshed too early to show anything";
  QTest::keyClick(View(), Qt::Key_Right);
  EXPECT_EQ(View()->m_cursor.m_position, 1);
}

// A key bound to a command that is disabled is swallowed: the view must not
// scroll on an arrow whose command is refused, and nothing changes.
TEST_F(AppTest, KeysOfDisabledCommandsDoNothing) {
  TypeNotes();
  Frame()->resize(420, 320);  // small enough to scroll both ways
  Activate();
  QScrollBar* h = View()->horizontalScrollBar();
  QScrollBar* v = View()->verticalScrollBar();
  ASSERT_GT(h->maximum(), 0);
  ASSERT_GT(v->maximum(), 0);
  h->setValue(h->maximum() / 2);
  v->setValue(v->maximum() / 2);
  const int hBefore = h->value(), vBefore = v->value();
  ASSERT_EQ(View()->m_cursor.m_position, 0);
  Frame()->UpdateCommandStates();
  // Previous and Start of stave are refused at position 0, Previous stave on
  // the first stave.
  for (int id : {cmd::kPrevious, cmd::kStartOfStave, cmd::kPreviousStave}) ASSERT_FALSE(Frame()->Action(id)->isEnabled());
  QTest::keyClick(View(), Qt::Key_Left);
  QTest::keyClick(View(), Qt::Key_Left, Qt::ControlModifier);
  QTest::keyClick(View(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(h->value(), hBefore);
  EXPECT_EQ(v->value(), vBefore);
  EXPECT_EQ(View()->m_cursor.m_position, 0);

  // Commands whose feature is not built show disabled; their keys do nothing.
  const bool modified = Doc().IsModified();
  Doc().SetModifiedFlag(false);
  int pressed = 0;
  for (const CommandSpec& spec : CommandTable()) {
    if (spec.run || spec.keys.empty()) continue;
    EXPECT_FALSE(Frame()->Action(spec.id)->isEnabled()) << spec.id;
    const QKeySequence seq = QKeySequence::fromString(QString::fromStdString(spec.keys[0]), QKeySequence::PortableText);
    QTest::keySequence(View(), seq);
    ++pressed;
    EXPECT_FALSE(Doc().IsModified()) << spec.id;
    EXPECT_EQ(h->value(), hBefore) << spec.id;
    EXPECT_EQ(v->value(), vBefore) << spec.id;
  }
  Doc().SetModifiedFlag(modified);
  if (pressed == 0) std::printf("note: every command with a key is built\n");
}

TEST_F(AppTest, PositionPaneShowsTheCursorAtIdleAndLockPanesExist) {
  Activate();
  QLabel* pane = Frame()->PositionPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->text(), QStringLiteral("String 1,  Stave 1,  Position 0/0,  Page 1/1"));
  // No wider than its text: the prompts take the rest of the bar.
  EXPECT_LE(pane->sizeHint().width(), pane->fontMetrics().horizontalAdvance(pane->text()) + 8);
  TypeNotes();
  QTest::keyClick(View(), Qt::Key_Right);
  QTest::keyClick(View(), Qt::Key_Down);
  // Idle refresh happens once the event loop has nothing else to do.
  EXPECT_TRUE(QTest::qWaitFor([&] { return pane->text() == View()->StatusText(); }, 2000));
  EXPECT_EQ(pane->text(), QStringLiteral("String 2,  Stave 1,  Position 1/3,  Page 1/1"));
  for (int i = 0; i < 3; ++i) EXPECT_NE(Frame()->LockPane(i), nullptr);
}

TEST_F(AppTest, CommandPromptsAreStatusTips) {
  // A few prompts the status bar has always shown.
  const std::map<int, std::string> prompts = {
      {cmd::kRemoveNote, "Remove the current note/effect"},
      {cmd::kPlaySong, "Play the song"},
      {cmd::kDurationWhole, "Set the duration of the note to a beat"},
      {cmd::kFileNew, "Create a new document"},
  };
  for (const auto& [id, text] : prompts) EXPECT_EQ(Frame()->Action(id)->statusTip().toStdString(), text) << id;
  // Hovering an item puts its prompt into the message pane.
  QStatusTipEvent tip(Frame()->Action(cmd::kFileNew)->statusTip());
  QApplication::sendEvent(Frame(), &tip);
  EXPECT_EQ(Frame()->statusBar()->currentMessage().toStdString(), "Create a new document");
}

}  // namespace
