// Undo and Redo through the command table, the screen zoom, and the string
// lines cleared behind fret numbers.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "model/PlektrixDoc.h"
#include "tests/view/ViewFixture.h"
#include "view/CommandIds.h"
#include "view/Commands.h"
#include "view/HistoryCommands.h"
#include "view/PlektrixView.h"
#include "view/RecordingSurface.h"

namespace {

class ShownView : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    view->resize(700, 500);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->setFocus();
  }
  bool Enabled(int id) { return IsCommandEnabled(id, view->Context()); }
  bool Run(int id) { return DispatchCommand(id, view->Context()); }
  std::string Text(int id) { return FindCommand(id)->text(view->Context()); }
  int Fret(int pos, int string) const { return doc->m_song.GetFret(pos, string); }
  bool CursorBoxVisible() const {
    const LogicalRect b = view->GetCursorBox();
    return b.top <= 0 && b.bottom >= -view->ClientHeightUnits() && b.left >= 0 &&
           b.right <= view->ClientWidthUnits();
  }
  void Wheel(int delta, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
    const QPointF at(50, 50);
    QWheelEvent ev(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &ev);
  }
};

// --- Undo and Redo ---------------------------------------------------------------

TEST(HistoryText, MenuTextsNameTheChange) {
  EXPECT_EQ(HistoryLabel("Paste"), "paste");
  EXPECT_EQ(HistoryLabel("Remove note/effect"), "remove note/effect");
  EXPECT_EQ(HistoryLabel(""), "");
  EXPECT_EQ(MenuTextWithLabel("&Undo\tCtrl+Z", "paste"), "&Undo paste\tCtrl+Z");
  EXPECT_EQ(MenuTextWithLabel("&Undo\tCtrl+Z", ""), "&Undo\tCtrl+Z");
  EXPECT_EQ(MenuTextWithLabel("Undo", "bar"), "Undo bar");
}

TEST_F(ShownView, UndoAndRedoPlaceTheCursorAndSayWhatTheyTakeBack) {
  Grow(10);
  PutCursor(3, 4);
  QTest::keyClick(view.get(), Qt::Key_1);
  QTest::keyClick(view.get(), Qt::Key_2);
  ASSERT_EQ(Fret(3, 4), 12);
  EXPECT_FALSE(Enabled(cmd::kEditRedo));
  EXPECT_EQ(Text(cmd::kEditUndo), "&Undo typing\tCtrl+Z");
  EXPECT_EQ(Text(cmd::kEditRedo), "&Redo\tCtrl+Y");

  // Undo from elsewhere brings the cursor back to the change.
  PutCursor(8, 1);
  ASSERT_TRUE(Run(cmd::kEditUndo));
  EXPECT_EQ(Fret(3, 4), 1);
  EXPECT_EQ(view->m_cursor.m_position, 3);
  EXPECT_EQ(view->m_cursor.m_string, 4);
  EXPECT_EQ(view->m_cursor.m_column, 3);
  EXPECT_TRUE(view->m_noteAtCursor);
  EXPECT_EQ(Text(cmd::kEditRedo), "&Redo typing\tCtrl+Y");
  ASSERT_TRUE(Run(cmd::kEditUndo));
  EXPECT_EQ(Fret(3, 4), kFretEmpty);
  EXPECT_FALSE(Enabled(cmd::kEditUndo));
  EXPECT_EQ(Text(cmd::kEditUndo), "&Undo\tCtrl+Z");

  // Redo, also from elsewhere, in order, with the cursor where Undo put it.
  doc->SetModifiedFlag(false);
  PutCursor(7, 2);
  ASSERT_TRUE(Run(cmd::kEditRedo));
  EXPECT_EQ(Fret(3, 4), 1);
  EXPECT_EQ(view->m_cursor.m_position, 3);
  EXPECT_EQ(view->m_cursor.m_string, 4);
  EXPECT_TRUE(doc->IsModified());
  ASSERT_TRUE(Run(cmd::kEditRedo));
  EXPECT_EQ(Fret(3, 4), 12);
  EXPECT_FALSE(Enabled(cmd::kEditRedo));

  // A new edit after an Undo ends the redo list; nothing runs while playing.
  ASSERT_TRUE(Run(cmd::kEditUndo));
  ASSERT_TRUE(Enabled(cmd::kEditRedo));
  view->SetPlaying(true);
  EXPECT_FALSE(Run(cmd::kEditRedo));
  view->SetPlaying(false);
  PutCursor(5, 1);
  QTest::keyClick(view.get(), Qt::Key_7);
  EXPECT_FALSE(Enabled(cmd::kEditRedo));
  EXPECT_EQ(Fret(3, 4), 1);
}

// --- Zoom -------------------------------------------------------------------------

TEST_F(ShownView, ZoomChangesTheScreenScaleOnlyAndKeepsTheCursorInView) {
  Grow(700);  // four pages
  PutCursor(600, 5);
  view->ScrollIntoView(view->GetCursorBox());
  const double base = view->Scale();
  const CPageLayout layout = view->Layout();
  const DocSize size = doc->GetDocumentSize();
  const ViewMetrics metrics = view->Fonts().Metrics();
  const auto documentBox = [this] {
    LogicalRect b = view->GetCursorBox();
    return std::vector<int>{b.left + view->ScrollX(), b.top - view->ScrollDepth(), b.right + view->ScrollX(),
                            b.bottom - view->ScrollDepth()};
  };
  const std::vector<int> box = documentBox();

  const struct {
    int id;
    int percent;
  } steps[] = {{cmd::kZoomIn, 110}, {cmd::kZoomIn, 125}, {cmd::kZoomIn, 150}, {cmd::kZoomOut, 125},
               {cmd::kZoomActualSize, 100}, {cmd::kZoomOut, 90}, {cmd::kZoomOut, 75}, {cmd::kZoomOut, 67},
               {cmd::kZoomOut, 50}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.percent);
    ASSERT_TRUE(Run(s.id));
    EXPECT_EQ(view->Zoom().Percent(), s.percent);
    EXPECT_DOUBLE_EQ(view->Scale(), base * s.percent / 100.0);
    EXPECT_TRUE(CursorBoxVisible());
    // No unit of the layout moves: same document, page, staves and cursor box.
    EXPECT_EQ(doc->GetDocumentSize().cy, size.cy);
    EXPECT_EQ(view->Layout().PositionsPerStave(), layout.PositionsPerStave());
    EXPECT_EQ(view->Layout().StavesPerPage(), layout.StavesPerPage());
    EXPECT_EQ(view->Fonts().Metrics().cw, metrics.cw);
    EXPECT_EQ(doc->m_song.m_charHeight, metrics.ch);
    EXPECT_EQ(documentBox(), box);
    // The scroll range is still counted in units: the window holds fewer.
    EXPECT_EQ(view->verticalScrollBar()->maximum(), size.cy - view->ClientHeightUnits());
  }
  EXPECT_FALSE(Enabled(cmd::kZoomOut));
  EXPECT_FALSE(Run(cmd::kZoomOut));
  while (Run(cmd::kZoomIn)) EXPECT_TRUE(CursorBoxVisible());
  EXPECT_EQ(view->Zoom().Percent(), CViewZoom::kMax);
  EXPECT_TRUE(CursorBoxVisible());
  EXPECT_EQ(documentBox(), box);
}

TEST_F(ShownView, FitPageWidthFollowsTheWindowUntilAnotherZoomIsChosen) {
  QSignalSpy kept(view.get(), &CPlektrixView::optionsChanged);
  ASSERT_TRUE(Run(cmd::kZoomFitWidth));
  EXPECT_TRUE(IsCommandChecked(cmd::kZoomFitWidth, view->Context()));
  EXPECT_EQ(kept.count(), 1);
  const auto pageFits = [this] {
    // The whole width shows, and not much less than the window's.
    return view->horizontalScrollBar()->maximum() == 0 &&
           view->ClientWidthUnits() - kDocumentWidth < view->ClientWidthUnits() / 20;
  };
  EXPECT_TRUE(pageFits());
  const int narrow = view->Zoom().Percent();

  view->resize(1400, 500);
  QApplication::processEvents();
  EXPECT_GT(view->Zoom().Percent(), narrow);
  EXPECT_TRUE(pageFits());
  EXPECT_EQ(kept.count(), 1) << "a refit is not a new choice to keep";

  ASSERT_TRUE(Run(cmd::kZoomIn));
  EXPECT_FALSE(view->Zoom().FitsWidth());
  EXPECT_EQ(kept.count(), 2);
  const int fixed = view->Zoom().Percent();
  view->resize(700, 500);
  QApplication::processEvents();
  EXPECT_EQ(view->Zoom().Percent(), fixed);
}

TEST_F(ShownView, CtrlWheelZoomsByWholeNotches) {
  Grow(100);
  const int start = view->ScrollDepth();
  Wheel(120);
  EXPECT_EQ(view->Zoom().Percent(), 110);
  Wheel(60);  // half a notch (a touchpad) waits for the other half
  EXPECT_EQ(view->Zoom().Percent(), 110);
  Wheel(60);
  EXPECT_EQ(view->Zoom().Percent(), 125);
  Wheel(-240);
  EXPECT_EQ(view->Zoom().Percent(), 100);
  EXPECT_EQ(view->ScrollDepth(), start);
  // Without Ctrl the wheel still scrolls.
  Wheel(-120, Qt::NoModifier);
  EXPECT_EQ(view->Zoom().Percent(), 100);
  EXPECT_GT(view->ScrollDepth(), start);
}

// --- Lines cleared behind frets --------------------------------------------------

TEST(NoteDraw, ClearedLinesBreakOnlyBehindFretText) {
  const struct {
    int fret;
    bool ghost;
    int textX;      // where the text starts (x 100, cw 9)
    int textWidth;  // cw a character, as the text is placed
  } cases[] = {{5, false, 107, 9}, {12, false, 101, 18}, {5, true, 99, 27}, {kFretMuffled, false, 107, 9}};
  DrawGeometry g;
  g.x = 100;
  g.y = -240;
  g.yText = -232;
  g.cw = 9;
  g.ch = 12;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fret);
    CNote note(c.fret, 2, 4);
    note.m_ghost = c.ghost ? 1 : 0;
    CRecordingSurface off;
    note.Draw(off, g);
    EXPECT_TRUE(off.fills.empty());
    CRecordingSurface on;
    on.SetClearLinesBehindFrets(true);
    note.Draw(on, g);
    ASSERT_EQ(on.fills.size(), 1u);
    const LogicalRect r = on.fills[0];
    // Two units either side of the text, a thin band across the string line.
    EXPECT_EQ(r.left, c.textX - 2);
    EXPECT_EQ(r.right, c.textX + c.textWidth + 2);
    EXPECT_EQ(r.top, g.y + 2);
    EXPECT_EQ(r.bottom, g.y - 2);
    ASSERT_EQ(on.texts.size(), 1u);
  }
  for (int fret : {kFretEmpty, kFretColumn}) {
    CRecordingSurface on;
    on.SetClearLinesBehindFrets(true);
    CNote(fret, 2, 4).Draw(on, g);
    EXPECT_TRUE(on.fills.empty()) << fret;
  }
}

bool IsDark(QRgb p) { return qRed(p) < 140 && qGreen(p) < 140 && qBlue(p) < 140; }

TEST_F(ShownView, ClearedLinesShowOnScreen) {
  Grow(10);
  PutCursor(8);
  doc->m_song.NoteAt(4, 3)->m_fret = 1;  // string 3 of stave 1: line at depth 250
  const int x = 50 + 25 / 3 + 4 * 25;
  QSignalSpy kept(view.get(), &CPlektrixView::optionsChanged);
  // Dark pixels on the line's row across the fret number's cell.
  const auto darkOnLine = [&] {
    const QImage img = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double s = view->Scale();
    const int row = static_cast<int>(std::floor((250 - view->ScrollDepth() + 0.5) * s));
    int n = 0;
    for (int px = static_cast<int>((x - 10) * s); px <= static_cast<int>((x + 22) * s); ++px)
      n += IsDark(img.pixel(px, row)) ? 1 : 0;
    return n;
  };
  const int plain = darkOnLine();
  ASSERT_TRUE(Run(cmd::kClearLinesBehindFrets));
  EXPECT_TRUE(view->ClearsLinesBehindFrets());
  EXPECT_TRUE(IsCommandChecked(cmd::kClearLinesBehindFrets, view->Context()));
  EXPECT_EQ(kept.count(), 1);
  const int cleared = darkOnLine();
  // The line breaks around the digit (whose foot may stand on the row) and
  // goes on either side of it.
  EXPECT_LE(cleared, plain - 4);
  EXPECT_GE(cleared, plain / 2);
  ASSERT_TRUE(Run(cmd::kClearLinesBehindFrets));
  EXPECT_EQ(darkOnLine(), plain);
}

}  // namespace
