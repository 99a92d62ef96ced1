// Editing from the keyboard of the main window: the keys reach their
// commands, Shift with the arrows selects, and the dialogs open modally.
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

#include "AppFixture.h"
#include "app/InsertDialogs.h"
#include "view/CommandIds.h"

namespace {

TEST_F(AppTest, SelectCutUndoAndInsertFromTheKeyboard) {
  TypeNotes();  // frets at positions 0, 1 and 2
  Activate();
  // Shift held: the arrows arrive with the modifier, Shift itself is pressed
  // once (QTest's own clicks would press and release it around each).
  QTest::keyPress(View(), Qt::Key_Shift);
  for (int i = 0; i < 2; ++i) {
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::sendEvent(View(), &right);
  }
  QTest::keyRelease(View(), Qt::Key_Shift);
  const CPageLayout lay = View()->Layout();
  ASSERT_TRUE(View()->m_selection.HasSelection());
  EXPECT_EQ(View()->m_selection.FirstPosition(lay), 0);
  EXPECT_EQ(View()->m_selection.LastPosition(lay), 1);
  EXPECT_EQ(View()->m_cursor.m_position, 1);

  QTest::keyClick(View(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Doc().m_song.GetPositionCount(), 2);
  EXPECT_EQ(Doc().m_song.GetFret(0, 6), 12);
  QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Doc().m_song.GetPositionCount(), 4);
  EXPECT_EQ(Doc().m_song.GetFret(0, 1), 5);

  // Shift+B a bar before the cursor's note, H a hammer-on on it.
  View()->m_cursor.SetFromPosition(1, 0, lay.StavesPerPage(), lay.PositionsPerStave());
  View()->UpdateCursorFlags();
  QTest::keyClick(View(), Qt::Key_B, Qt::ShiftModifier);
  EXPECT_TRUE(Doc().m_song.IsColumnAt(0));
  EXPECT_EQ(View()->m_cursor.m_position, 1);
  QTest::keyClick(View(), Qt::Key_H);
  EXPECT_TRUE(Doc().m_song.HasEffectOnString(1, 1, CHammerOn()));

  // O asks for the tempo in a modal dialog; OK takes its 100.
  QTimer::singleShot(0, [] {
    if (auto* dlg = qobject_cast<CTempoDlg*>(QApplication::activeModalWidget())) dlg->accept();
  });
  QTest::keyClick(View(), Qt::Key_O);
  EXPECT_EQ(Doc().m_song.NoteAt(1, 1)->GetTempo(), 100);
}

}  // namespace
