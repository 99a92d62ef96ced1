// What a new user ran into: the first window on small screens, the keyboard
// after a menu, Home and the header, notes in the status bar, and where the
// recent-file list is kept.
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>

#include "model/Preferences.h"
#include "tests/app/AppFixture.h"
#include "view/CommandIds.h"

namespace {

QString RecentFile() {
  return QFile::decodeName(QByteArray::fromStdString(UserPreferencesPath()))
      .replace(QStringLiteral("plektrix.ini"), QStringLiteral("settings.ini"));
}

TEST_F(AppTest, FirstWindowLiesInsideTheScreensAvailableArea) {
  Activate();
  const QRect avail = Frame()->screen()->availableGeometry();
  EXPECT_TRUE(avail.contains(Frame()->frameGeometry())) << Frame()->frameGeometry().height() << " " << avail.height();
  // Before the window manager's frame is known, room for a title bar is kept.
  const int title = Frame()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, Frame());
  EXPECT_LE(Frame()->height(), avail.height() - title);
  // Moved off the screen's corner and grown too tall, it is brought back.
  Frame()->resize(Frame()->width(), avail.height() * 2);
  Frame()->move(avail.right() - 10, avail.bottom() - 10);
  Frame()->FitToScreen();
  EXPECT_TRUE(avail.contains(Frame()->frameGeometry()));
}

TEST_F(AppTest, KeyboardReturnsToTheTablatureWhenAMenuCloses) {
  Activate();
  QMenuBar* bar = Frame()->menuBar();
  QAction* file = bar->actions().at(0);
  bar->setActiveAction(file);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
  // The window's keyboard goes back to the view, and the bar holds no
  // highlighted title that would take the next key.
  EXPECT_TRUE(QTest::qWaitFor([this] { return Frame()->focusWidget() == View(); }, 2000))
      << (Frame()->focusWidget() ? Frame()->focusWidget()->metaObject()->className() : "none");
  EXPECT_EQ(bar->activeAction(), nullptr);
  QTest::keyClick(Frame()->focusWidget(), Qt::Key_7);
  EXPECT_EQ(Doc().m_song.GetFret(0, 1), 7);
}

TEST_F(AppTest, HomeScrollsUpToTheSongsHeader) {
  Activate();
  for (int i = 0; i < 400; ++i) Doc().m_song.AppendPosition(4);
  Doc().UpdateAllViews(kHintLayout);
  Trigger(cmd::kLast);
  ASSERT_GT(View()->ScrollDepth(), 0);
  View()->horizontalScrollBar()->setValue(30);
  Trigger(cmd::kFirst);
  EXPECT_EQ(View()->m_cursor.m_position, 0);
  EXPECT_EQ(View()->ScrollDepth(), 0);
  EXPECT_EQ(View()->ScrollX(), 0);
}

TEST_F(AppTest, StatusBarSaysWhyTypingStopsGrowingAndWherePreferencesWent) {
  Activate();
  // 28 pages at the default layout, the cursor on the end position.
  while (Doc().GetPageCount() < kMaxPages) Doc().m_song.AppendPosition(4);
  Doc().UpdateAllViews(kHintLayout);
  Trigger(cmd::kLast);
  const int count = Doc().m_song.GetPositionCount();
  QTest::keyClick(View(), Qt::Key_3);
  EXPECT_EQ(Doc().m_song.GetPositionCount(), count);
  EXPECT_TRUE(Frame()->statusBar()->currentMessage().contains("28 pages"))
      << Frame()->statusBar()->currentMessage().toStdString();

  Trigger(cmd::kSavePreferences);
  EXPECT_TRUE(m_user->stops.isEmpty()) << m_user->stops.join('\n').toStdString();
  EXPECT_EQ(Frame()->statusBar()->currentMessage(),
            QStringLiteral("Preferences saved to ") + QString::fromStdString(PreferencesWritePath()));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(PreferencesWritePath())));
}

TEST_F(AppTest, RecentFilesBesideThePreferencesAndTheOldListIsKept) {
  const QString song = File(QStringLiteral("a.plkt"));
  m_user->fileNames.push_back(song);
  Trigger(cmd::kFileSaveAs);
  EXPECT_TRUE(QFile::exists(RecentFile()));
  EXPECT_TRUE(RecentFile().contains(QStringLiteral("/plektrix/")));

  // A list only in the old place is taken over once.
  m_app.reset();
  QFile::remove(RecentFile());
  {
    QSettings old(QStringLiteral("Plektrix"), QStringLiteral("Plektrix"));
    old.setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("/songs/old.plkt"));
    old.sync();
  }
  MakeApp();
  EXPECT_EQ(m_app->RecentFiles(), QStringList{QStringLiteral("/songs/old.plkt")});
  EXPECT_TRUE(QFile::exists(RecentFile()));
  EXPECT_FALSE(QFile::exists(QSettings(QStringLiteral("Plektrix"), QStringLiteral("Plektrix")).fileName()));
  MakeApp();
  EXPECT_EQ(m_app->RecentFiles(), QStringList{QStringLiteral("/songs/old.plkt")});
}

}  // namespace
