// Redo, zoom and the cleared lines in the main window: keys, menu texts that
// name the change, and the options kept from one run to the next.
#include <gtest/gtest.h>

#include <QAction>
#include <QScrollBar>
#include <QTest>

#include "tests/app/AppFixture.h"
#include "view/CommandIds.h"

namespace {

TEST_F(AppTest, UndoAndRedoKeysAndTheirMenuTexts) {
  Activate();
  QTest::keyClick(View(), Qt::Key_5);
  Frame()->UpdateCommandStates();
  EXPECT_EQ(Frame()->Action(cmd::kEditUndo)->text().toStdString(), "&Undo typing\tCtrl+Z");
  EXPECT_FALSE(Frame()->Action(cmd::kEditRedo)->isEnabled());

  QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Doc().m_song.GetFret(0, 1), kFretEmpty);
  // With nothing left to undo the text falls back to the bare command, while the name of the
  // change moves over to Redo.
  EXPECT_EQ(Frame()->Action(cmd::kEditUndo)->text().toStdString(), "&Undo\tCtrl+Z");
  EXPECT_EQ(Frame()->Action(cmd::kEditRedo)->text().toStdString(), "&Redo typing\tCtrl+Y");
  EXPECT_TRUE(Frame()->Action(cmd::kEditRedo)->isEnabled());

  QTest::keyClick(View(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Doc().m_song.GetFret(0, 1), 5);
  // Undoes once more so that Ctrl+Shift+Z, the second key for Redo, has something to bring back.
  QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Doc().m_song.GetFret(0, 1), 5);
  EXPECT_FALSE(Frame()->Action(cmd::kEditRedo)->isEnabled());
}

TEST_F(AppTest, ZoomKeys) {
  Activate();
  // The rows build on one another, from 100 to 110, 125, back to 110, then 100 again, so their
  // order matters.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int percent;
  } cases[] = {{Qt::Key_Equal, Qt::ControlModifier, 110},
               {Qt::Key_Plus, Qt::ControlModifier, 125},
               {Qt::Key_Minus, Qt::ControlModifier, 110},
               {Qt::Key_0, Qt::ControlModifier, 100}};
  for (const auto& c : cases) {
    QTest::keyClick(View(), c.key, c.mods);
    EXPECT_EQ(View()->Zoom().Percent(), c.percent) << QKeySequence(c.key | c.mods).toString().toStdString();
  }
  // Ctrl+0 is no fret digit.
  EXPECT_EQ(Doc().m_song.GetPositionCount(), 1);
}

TEST_F(AppTest, ZoomAndClearedLinesAreKeptBetweenRuns) {
  // The starting values, which the commands below must change for the second window to prove
  // anything.
  EXPECT_EQ(View()->Zoom().Percent(), 100);
  EXPECT_FALSE(View()->ClearsLinesBehindFrets());
  Trigger(cmd::kZoomIn);
  Trigger(cmd::kZoomIn);
  Trigger(cmd::kClearLinesBehindFrets);

  // Makes the application's objects anew, which stands for the next run: two steps of zoom, 100 to
  // 110 to 125, must come back from the settings.
  MakeApp();
  EXPECT_EQ(View()->Zoom().Percent(), 125);
  EXPECT_FALSE(View()->Zoom().FitsWidth());
  EXPECT_TRUE(View()->ClearsLinesBehindFrets());
  Frame()->UpdateCommandStates();
  EXPECT_TRUE(Frame()->Action(cmd::kClearLinesBehindFrets)->isChecked());

  // The second round stores the opposite of both options, so a value that is only ever written as
  // on or only as off is noticed.
  Trigger(cmd::kZoomFitWidth);
  Trigger(cmd::kClearLinesBehindFrets);
  MakeApp();
  Activate();
  EXPECT_TRUE(View()->Zoom().FitsWidth());
  // A maximum of 0 means there is nothing to scroll to sideways.
  EXPECT_EQ(View()->horizontalScrollBar()->maximum(), 0) << "the page's width shows";
  EXPECT_FALSE(View()->ClearsLinesBehindFrets());
}

}  // namespace
