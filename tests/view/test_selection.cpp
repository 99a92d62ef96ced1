// Selecting with the mouse and with Shift and the arrows, on a shown view:
// which positions end up selected, where the cursor goes, and that the
// highlight painted is the selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <utility>
#include <vector>

#include "tests/view/ViewFixture.h"
#include "view/CommandIds.h"
#include "view/Commands.h"
#include "view/PlektrixView.h"

namespace {

// Fixture for the selection tests. At turns a stave and column into a document point and Pixel
// turns that into a viewport pixel, so the tests name columns while real Qt events reach the
// widget. Run goes through DispatchCommand, so a true result also proves that the command was
// enabled. The remaining helpers read the selection and cursor straight from the view.
class Selecting : public ViewFixture {
 protected:
  // The view is shown before any test body runs because Pixel works from its scale and scroll
  // offsets; the focus is set for the key events.
  void SetUp() override {
    ViewFixture::SetUp();
    ShowView();
    view->setFocus();
  }
  CPageLayout Lay() const { return view->Layout(); }
  // The middle of column `column` of global stave g, on string 3.
  std::pair<int, int> At(int g, int column) const {
    // Finding the page and slot through the layout keeps this right past page 1. With 28 positions
    // to a stave and a width of 25, column 5 gives x = 51 + 125 + 12 = 188. The 2 added to the
    // depth moves the point off the string line, so that a painted pixel there shows paper and not
    // ink.
    const CPageLayout lay = Lay();
    const PagePlace place = lay.PlaceOf(g * lay.PositionsPerStave());
    const int slot = lay.SlotOf(place.page, place.stave);
    const int depth = (place.page - 1) * kPageHeight + lay.StringDepth(slot, 3) + 2;
    return {51 + column * lay.PositionWidth() + lay.PositionWidth() / 2, depth};
  }
  QPoint Pixel(std::pair<int, int> p) const {
    // Adding 0.5 aims at the middle of the document unit, so rounding down after scaling does not
    // slip into the unit before it.
    const double s = view->Scale();
    return QPoint(static_cast<int>(std::floor((p.first - view->ScrollX() + 0.5) * s)),
                  static_cast<int>(std::floor((p.second - view->ScrollDepth() + 0.5) * s)));
  }
  void Press(std::pair<int, int> p) { QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, Pixel(p)); }
  void Move(std::pair<int, int> p) {
    // In a move event the button that changed is none, while the held left button goes into the
    // button state; that state is what makes the move part of a drag.
    QMouseEvent e(QEvent::MouseMove, QPointF(Pixel(p)), view->viewport()->mapToGlobal(QPointF(Pixel(p))),
                  Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &e);
  }
  void Release(std::pair<int, int> p) {
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, Pixel(p));
  }
  bool Run(int id) { return DispatchCommand(id, view->Context()); }
  bool Has() const { return view->m_selection.HasSelection(); }
  int First() const { return view->m_selection.FirstPosition(Lay()); }
  int Last() const { return view->m_selection.LastPosition(Lay()); }
  int Cursor() const { return view->m_cursor.m_position; }
};

// Dragging right leaves out the column under the mouse, while dragging left takes it in: 5 to 8
// selects 5..7, but 5 to 3 selects 3..5. Across staves the same holds for positions: column 10 of
// stave 1 is 28 + 10 = 38, so the run ends at 37.
TEST_F(Selecting, DragsSelectTheColumnsBetweenClickAndMouse) {
  Grow(80);  // L = 28: staves of 28, the end position on the third
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> path;  // (stave, column): press, moves, release
    bool selection;
    int first, last, cursor;
  } cases[] = {
      {"click without a drag", {{0, 5}, {0, 5}}, false, 0, 0, 5},
      {"right from 5 to 8", {{0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 8}}, true, 5, 7, 7},
      {"left from 5 to 3", {{0, 5}, {0, 4}, {0, 3}, {0, 3}}, true, 3, 5, 3},
      {"left from a stave's last column", {{0, 27}, {0, 26}, {0, 25}, {0, 25}}, true, 25, 27, 25},
      {"one jump right", {{0, 5}, {0, 9}, {0, 9}}, true, 5, 8, 8},
      {"down a stave", {{0, 5}, {1, 10}, {1, 10}}, true, 5, 37, 37},
      // Back above the click: a backward run that ends before the clicked column.
      {"back up again", {{1, 5}, {1, 6}, {0, 6}, {0, 6}}, true, 6, 32, 6},
      // The last stave holds positions 56..79: the drag stops before the end.
      {"into the shorter last stave", {{1, 5}, {1, 6}, {2, 27}, {2, 27}}, true, 33, 78, 78},
      {"never onto the end position", {{2, 20}, {2, 23}, {2, 24}, {2, 26}, {2, 26}}, true, 76, 78, 78},
  };
  for (const auto& tc : cases) {
    PutCursor(0);
    // Set by hand so that the hidden state checked below can come only from this drag.
    view->m_cursorShown = true;
    Press(At(tc.path.front().first, tc.path.front().second));
    // The first point is the press and the last the release, so just the points between them are
    // sent as moves. A path of two points is a plain click.
    for (std::size_t i = 1; i + 1 < tc.path.size(); ++i) Move(At(tc.path[i].first, tc.path[i].second));
    if (tc.path.size() > 2) {
      EXPECT_FALSE(view->m_cursorShown) << tc.name << ": hidden while dragging";
    }
    Release(At(tc.path.back().first, tc.path.back().second));
    EXPECT_EQ(Has(), tc.selection) << tc.name;
    if (tc.selection) {
      EXPECT_EQ(First(), tc.first) << tc.name;
      EXPECT_EQ(Last(), tc.last) << tc.name;
    }
    EXPECT_EQ(Cursor(), tc.cursor) << tc.name;
    EXPECT_TRUE(view->m_cursorShown) << tc.name;
    EXPECT_FALSE(view->m_selection.IsDragging()) << tc.name;
  }
  // A click on the end position starts no drag.
  Press(At(2, 23));
  // Column 23 of stave 2 is 56 + 23 = 79, the end position of 80 positions. A drag begun there
  // would now select towards 76.
  Move(At(2, 20));
  Release(At(2, 20));
  EXPECT_FALSE(Has());
  EXPECT_EQ(Cursor(), 79);
}

// The cursor runs one past the selection while extending right and steps back onto its last
// position when Shift is released: three steps from 10 select 10..12 with the cursor on 13, then
// on 12. Extending left leaves the anchor's own position out, so two steps from 10 select 8..9 and
// the cursor stays on 8.
TEST_F(Selecting, ShiftAndTheArrowsSelectBetweenAnchorAndCursor) {
  Grow(70);
  const struct {
    const char* name;
    int start;
    std::vector<int> ids;
    int first, last, during, after;
  } cases[] = {
      {"right three times from 10", 10, {cmd::kExtendRight, cmd::kExtendRight, cmd::kExtendRight}, 10, 12, 13, 12},
      {"left twice from 10", 10, {cmd::kExtendLeft, cmd::kExtendLeft}, 8, 9, 8, 8},
      {"right across the stave's end", 26, {cmd::kExtendRight, cmd::kExtendRight, cmd::kExtendRight}, 26, 28, 29,
       28},
      {"left across the stave's start", 29, {cmd::kExtendLeft, cmd::kExtendLeft}, 27, 28, 27, 27},
      {"right stops before the end position", 67, {cmd::kExtendRight, cmd::kExtendRight, cmd::kExtendRight}, 67, 68,
       69, 68},
      {"down a stave", 5, {cmd::kExtendDown}, 5, 32, 33, 32},
      {"down and back", 5, {cmd::kExtendDown, cmd::kExtendDown, cmd::kExtendUp}, 5, 32, 33, 32},
      {"up a stave", 40, {cmd::kExtendUp}, 12, 39, 12, 12},
  };
  for (const auto& tc : cases) {
    PutCursor(tc.start);
    // Shift has to go down before the commands run, because its key press sets the anchor they
    // extend from.
    QTest::keyPress(view.get(), Qt::Key_Shift);
    for (int id : tc.ids) ASSERT_TRUE(Run(id)) << tc.name;
    ASSERT_TRUE(Has()) << tc.name;
    EXPECT_EQ(First(), tc.first) << tc.name;
    EXPECT_EQ(Last(), tc.last) << tc.name;
    EXPECT_EQ(Cursor(), tc.during) << tc.name;
    EXPECT_FALSE(view->m_cursorShown) << tc.name;
    QTest::keyRelease(view.get(), Qt::Key_Shift);
    EXPECT_TRUE(Has()) << tc.name;
    EXPECT_EQ(Cursor(), tc.after) << tc.name;
    EXPECT_TRUE(view->m_cursorShown) << tc.name;
    // Any cursor move afterwards drops the selection.
    ASSERT_TRUE(Run(cmd::kNextString)) << tc.name;
    EXPECT_FALSE(Has()) << tc.name;
  }
}

TEST_F(Selecting, ShiftOverAMouseSelectionKeepsItForShiftDelete) {
  Grow(40);
  // Neighbouring positions get different frets, so the fret found at a position after the cut
  // tells which one moved there.
  for (int p = 0; p < 39; ++p) doc->m_song.NoteAt(p, 1)->m_fret = p % 20;
  Press(At(0, 5));
  Move(At(0, 8));
  Release(At(0, 8));
  ASSERT_TRUE(Has());
  QTest::keyPress(view.get(), Qt::Key_Shift);
  EXPECT_TRUE(Has());
  ASSERT_TRUE(Run(cmd::kEditCut));  // Shift+Delete
  QTest::keyRelease(view.get(), Qt::Key_Shift);
  // The drag selected 5..7, so 40 - 3 = 37 positions remain and the old position 8, with fret 8,
  // now stands at 5.
  EXPECT_EQ(doc->m_song.GetPositionCount(), 37);
  EXPECT_EQ(doc->m_song.GetFret(5, 1), 8);
  EXPECT_EQ(Cursor(), 5);

  // Shift alone leaves a selection as it was; an arrow starts a new one.
  Press(At(0, 2));
  Move(At(0, 4));
  Release(At(0, 4));
  QTest::keyPress(view.get(), Qt::Key_Shift);
  QTest::keyRelease(view.get(), Qt::Key_Shift);
  EXPECT_EQ(First(), 2);
  EXPECT_EQ(Last(), 3);
  QTest::keyPress(view.get(), Qt::Key_Shift);
  ASSERT_TRUE(Run(cmd::kExtendRight));
  // The drag over 2..3 left the cursor on 3, so the new anchor is there and one step right selects
  // position 3 alone.
  EXPECT_EQ(First(), 3);
  EXPECT_EQ(Last(), 3);
  QTest::keyRelease(view.get(), Qt::Key_Shift);
}

TEST_F(Selecting, HighlightInvertsExactlyTheSelectedBands) {
  Grow(60);
  PutCursor(4);
  QTest::keyPress(view.get(), Qt::Key_Shift);
  // Thirty steps from 4 put the cursor on 34 and the release brings it back to 33. On staves of 28
  // that covers columns 4 to 27 of stave 0 and 0 to 5 of stave 1.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(Run(cmd::kExtendRight));  // positions 4..33
  QTest::keyRelease(view.get(), Qt::Key_Shift);
  const QImage img = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Grey runs from 0 to 255; the limits 80 and 180 used below leave room for smoothing at the
  // edges.
  auto shade = [&](int g, int column) {
    return qGray(img.pixel(Pixel(At(g, column))));
  };
  // Between the string lines the page is white, inverted black.
  EXPECT_LT(shade(0, 4), 80);
  EXPECT_LT(shade(0, 27), 80);
  EXPECT_LT(shade(1, 0), 80);
  EXPECT_LT(shade(1, 4), 80);
  EXPECT_GT(shade(0, 3), 180);
  EXPECT_GT(shade(1, 6), 180);
  EXPECT_GT(shade(1, 20), 180);
  // Above the stave's top line nothing is inverted.
  const auto above = At(0, 10);
  EXPECT_GT(qGray(img.pixel(Pixel({above.first, Lay().StringDepth(1, 1) - 3}))), 180);

  // Clearing takes the highlight away.
  ASSERT_TRUE(Run(cmd::kEditCopy));
  // Position 10 lay inside 4..33, so a light pixel there now shows that copying dropped the
  // selection and its highlight.
  const QImage cleared = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(qGray(cleared.pixel(Pixel(At(0, 10)))), 180);
}

}  // namespace
