// The editor view as a widget: keys, clicks and update hints driven through
// Qt events, ending in the document's and the cursor's state, and what the
// view paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/PlektrixDoc.h"
#include "tests/view/ViewFixture.h"
#include "view/CommandIds.h"
#include "view/Commands.h"
#include "view/PlektrixView.h"

namespace {

class ViewWidget : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    ShowView();
    view->setFocus();
  }
  // The window pixel showing document point x, depth below page 1's top.
  QPoint PixelAt(int x, int depth) const {
    const double s = view->Scale();
    return QPoint(static_cast<int>(std::floor((x - view->ScrollX() + 0.5) * s)),
                  static_cast<int>(std::floor((depth - view->ScrollDepth() + 0.5) * s)));
  }
  void Click(int x, int depth, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(view->viewport(), button, Qt::NoModifier, PixelAt(x, depth));
  }
  int Fret(int pos, int string) const { return doc->m_song.GetFret(pos, string); }
  bool CursorBoxVisible() const {
    const LogicalRect b = view->GetCursorBox();
    return b.top <= 0 && b.bottom >= -view->ClientHeightUnits() && b.left >= 0 &&
           b.right <= view->ClientWidthUnits();
  }
};

TEST_F(ViewWidget, NewSongStatusText) {
  EXPECT_EQ(view->StatusText().toStdString(), "String 1,  Stave 1,  Position 0/0,  Page 1/1");
}

TEST_F(ViewWidget, DigitsFromEitherKeyboardEnterFretsAndTheCursorStays) {
  const struct {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    int string;
    int fret;
  } cases[] = {
      {"main keyboard 1 then 2", {{Qt::Key_1, Qt::NoModifier}, {Qt::Key_2, Qt::NoModifier}}, 1, 12},
      {"keypad 7", {{Qt::Key_7, Qt::KeypadModifier}}, 3, 7},
      {"keypad 0", {{Qt::Key_0, Qt::KeypadModifier}}, 6, 0},
  };
  for (const auto& tc : cases) {
    ASSERT_TRUE(doc->OnNewDocument());
    PutCursor(0, tc.string);
    for (const auto& [key, mods] : tc.keys) QTest::keyClick(view.get(), key, mods);
    EXPECT_EQ(Fret(0, tc.string), tc.fret) << tc.name;
    // Typing on the end position appended a new one; the cursor stayed.
    EXPECT_EQ(doc->m_song.GetPositionCount(), 2) << tc.name;
    EXPECT_EQ(view->m_cursor.m_position, 0) << tc.name;
    EXPECT_EQ(view->m_cursor.m_string, tc.string) << tc.name;
    EXPECT_TRUE(view->m_noteAtCursor) << tc.name;
    EXPECT_TRUE(doc->IsModified()) << tc.name;
  }
  EXPECT_EQ(view->StatusText().toStdString(), "String 6,  Stave 1,  Position 0/1,  Page 1/1");
}

TEST_F(ViewWidget, KeyPressTakesThePositionsDurationExceptAtPositionZero) {
  Grow(10);
  doc->m_song.SetDurationRange(0, 0, 8);
  doc->m_song.SetDurationRange(3, 3, 16);
  view->m_curDuration = 2;
  QTest::keyClick(view.get(), Qt::Key_Z);
  EXPECT_EQ(view->m_curDuration, 2);
  PutCursor(3);
  QTest::keyClick(view.get(), Qt::Key_Z);
  EXPECT_EQ(view->m_curDuration, 16);
  // A digit then writes with that duration: typing on the end position
  // appends a position of the current duration.
  PutCursor(9);
  doc->m_song.SetDurationRange(9, 9, 2);
  QTest::keyClick(view.get(), Qt::Key_5);
  EXPECT_EQ(doc->m_song.GetDurationAt(10), 2);
}

TEST_F(ViewWidget, PageKeysMoveFourStavesAndStopAtTheEnds) {
  Grow(200);  // staves 0..7 of the song; the last holds 196..199
  PutCursor(5, 2);
  const struct {
    Qt::Key key;
    int position, page, stave;
  } steps[] = {
      {Qt::Key_PageDown, 117, 1, 5},
      {Qt::Key_PageDown, 199, 2, 2},  // three staves left: stops on the end position
      {Qt::Key_PageDown, 199, 2, 2},
      {Qt::Key_PageUp, 87, 1, 4},
      {Qt::Key_PageUp, 3, 1, 1},
  };
  for (const auto& s : steps) {
    QTest::keyClick(view.get(), s.key);
    EXPECT_EQ(view->m_cursor.m_position, s.position);
    EXPECT_EQ(view->m_cursor.m_page, s.page);
    EXPECT_EQ(view->m_cursor.m_stave, s.stave);
    EXPECT_EQ(view->m_cursor.m_string, 2);
    EXPECT_TRUE(CursorBoxVisible()) << "at " << s.position << ", scrolled to " << view->ScrollDepth();
  }
  PutCursor(168, 2);
  EXPECT_EQ(view->StatusText().toStdString(), "String 2,  Stave 1,  Position 168/199,  Page 2/2");
}

TEST_F(ViewWidget, ShiftAnchorsAKeyboardGestureUntilReleased) {
  Grow(30);
  PutCursor(7);
  QTest::keyPress(view.get(), Qt::Key_Shift);
  EXPECT_TRUE(view->m_selection.IsDragging());
  EXPECT_FALSE(view->m_selection.HasSelection());
  EXPECT_EQ(view->m_selection.m_anchorX, 51 + 7 * 25);
  EXPECT_EQ(view->m_selection.m_anchorSlot, 1);
  QTest::keyRelease(view.get(), Qt::Key_Shift);
  EXPECT_FALSE(view->m_selection.IsDragging());
}

TEST_F(ViewWidget, ClicksPlaceTheCursorOnlyOnAStaveInsideTheSong) {
  Grow(60);  // staves in slots 1, 2, 3 (top lines at depths 230, 360, 490); end position 59
  const struct {
    const char* name;
    int x, depth;
    Qt::MouseButton button;
    bool moves;
    int position, string;
    bool anchored;
  } cases[] = {
      {"string 3, column 4", 51 + 4 * 25 + 12, 230 + 20, Qt::LeftButton, true, 4, 3, true},
      {"bottom band of stave 2", 51 + 25 + 12, 360 + 48, Qt::LeftButton, true, 29, 6, true},
      {"the end position", 51 + 3 * 25 + 12, 490 + 1, Qt::LeftButton, true, 59, 1, false},
      {"between staves", 51 + 4 * 25 + 12, 300, Qt::LeftButton, false, 10, 2, false},
      {"beyond the song's end", 51 + 10 * 25 + 12, 490 + 20, Qt::LeftButton, false, 10, 2, false},
      {"the header slot", 300, 150, Qt::LeftButton, false, 10, 2, false},
      {"left of the stave", 30, 230 + 20, Qt::LeftButton, false, 10, 2, false},
      {"right button", 51 + 4 * 25 + 12, 230 + 20, Qt::RightButton, false, 10, 2, false},
  };
  for (const auto& tc : cases) {
    PutCursor(10, 2);
    view->m_selection.Reset();
    Click(tc.x, tc.depth, tc.button);
    EXPECT_EQ(view->m_cursor.m_position, tc.moves ? tc.position : 10) << tc.name;
    EXPECT_EQ(view->m_cursor.m_string, tc.moves ? tc.string : 2) << tc.name;
    const PagePlace place = view->Layout().PlaceOf(view->m_cursor.m_position);
    EXPECT_EQ(view->m_cursor.m_page, place.page) << tc.name;
    EXPECT_EQ(view->m_cursor.m_stave, place.stave) << tc.name;
    EXPECT_EQ(view->m_cursor.m_column, place.column) << tc.name;
    // A left click anchors a drag at its column, except on the end position.
    EXPECT_EQ(view->m_selection.m_anchorX != -1, tc.anchored) << tc.name;
  }
}

TEST_F(ViewWidget, ContextMenuIsAskedForButIgnoredWhilePlaying) {
  Grow(20);
  PutCursor(5, 2);
  QSignalSpy spy(view.get(), &CPlektrixView::contextMenuRequested);
  const QPoint local = PixelAt(200, 250);
  const QPoint global = view->viewport()->mapToGlobal(local);
  QContextMenuEvent event(QContextMenuEvent::Mouse, local, global);
  QApplication::sendEvent(view->viewport(), &event);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toPoint(), global);
  EXPECT_EQ(view->m_cursor.m_position, 5);

  view->SetPlaying(true);
  QContextMenuEvent again(QContextMenuEvent::Keyboard, local, global);
  QApplication::sendEvent(view->viewport(), &again);
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(ViewWidget, InputIsIgnoredWhilePlaying) {
  Grow(100);
  PutCursor(5, 2);
  view->SetPlaying(true);
  EXPECT_EQ(view->viewport()->cursor().shape(), Qt::WaitCursor);
  QTest::keyClick(view.get(), Qt::Key_3);
  QTest::keyClick(view.get(), Qt::Key_PageDown);
  Click(51 + 20 * 25 + 12, 360 + 10);
  EXPECT_EQ(Fret(5, 2), kFretEmpty);
  EXPECT_EQ(view->m_cursor.m_position, 5);
  view->SetPlaying(false);
  QTest::keyClick(view.get(), Qt::Key_3);
  EXPECT_EQ(Fret(5, 2), 3);
}

TEST_F(ViewWidget, UpdateHintsResetOrRederiveTheCursor) {
  Grow(400);
  PutCursor(300, 4);
  view->ScrollToUnits(0, 1500);
  doc->m_song.NoteAt(3, 1)->m_fret = 2;
  doc->m_undo.Save(doc->m_song, 3, 3, 1, kUndoChange);

  // Layout change: fewer strings and a shorter song (the end position is
  // kept, so 251 positions remain).
  doc->m_song.RemovePositions(250, 399);
  ASSERT_EQ(doc->m_song.GetPositionCount(), 251);
  doc->m_numStrings = 4;
  doc->m_song.SetLayout(4, doc->m_stringSpacing, doc->m_positionWidth, doc->m_staveSpacing);
  doc->RecalcStavesPerPage();
  doc->UpdateAllViews(kHintLayout);
  EXPECT_EQ(view->m_cursor.m_position, 250);
  EXPECT_EQ(view->m_cursor.m_string, 4);
  const PagePlace place = view->Layout().PlaceOf(250);
  EXPECT_EQ(view->m_cursor.m_page, place.page);
  EXPECT_EQ(view->m_cursor.m_stave, place.stave);
  EXPECT_EQ(view->m_cursor.m_column, place.column);
  EXPECT_TRUE(CursorBoxVisible());

  // New document: cursor, scroll, undo store and duration start afresh.
  view->m_curDuration = 16;
  ASSERT_TRUE(doc->OnNewDocument());
  EXPECT_EQ(view->m_cursor.m_position, 0);
  EXPECT_EQ(view->m_cursor.m_string, 1);
  EXPECT_EQ(view->m_cursor.m_page, 1);
  EXPECT_EQ(view->ScrollDepth(), 0);
  EXPECT_FALSE(doc->m_undo.CanUndo());
  EXPECT_EQ(view->m_curDuration, doc->m_noteDuration);
  EXPECT_EQ(view->verticalScrollBar()->maximum(), std::max(0, 1160 - view->ClientHeightUnits()));
  EXPECT_EQ(doc->m_song.m_charHeight, view->Fonts().Metrics().ch);
  EXPECT_GT(doc->m_song.m_charHeight, 0);
}

// Records the area of every repaint of a widget.
class PaintSpy : public QObject {
 public:
  QRegion painted;
  bool Covers(const QRect& r) const { return QRegion(r).subtracted(painted).isEmpty(); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

TEST_F(ViewWidget, ArrivingOnANewStaveRepaintsTheWholeWindow) {
  Grow(28);  // the end position is the last column of stave 1
  PutCursor(26);
  ASSERT_TRUE(DispatchCommand(cmd::kNext, view->Context()));
  QTest::keyClick(view.get(), Qt::Key_5);  // the song grows onto a new stave
  ASSERT_EQ(doc->m_song.GetPositionCount(), 29);
  QApplication::processEvents();

  PaintSpy spy;
  view->viewport()->installEventFilter(&spy);
  ASSERT_TRUE(DispatchCommand(cmd::kNext, view->Context()));
  QApplication::processEvents();
  EXPECT_EQ(view->m_cursor.m_position, 28);
  EXPECT_EQ(view->m_cursor.m_column, 0);
  // The new stave's lines lie far outside both cursor boxes.
  EXPECT_TRUE(spy.Covers(view->viewport()->rect())) << spy.painted.boundingRect().height();

  // An ordinary step repaints only around the cursor.
  ASSERT_TRUE(DispatchCommand(cmd::kPrevious, view->Context()));
  spy.painted = QRegion();
  ASSERT_TRUE(DispatchCommand(cmd::kPrevious, view->Context()));
  QApplication::processEvents();
  EXPECT_FALSE(spy.painted.isEmpty());
  EXPECT_FALSE(spy.Covers(view->viewport()->rect()));
}

TEST_F(ViewWidget, ScrollSizesFollowThePageCount) {
  Grow(169);  // two pages
  QScrollBar* v = view->verticalScrollBar();
  EXPECT_EQ(v->maximum(), 2 * 1160 - view->ClientHeightUnits());
  EXPECT_EQ(v->pageStep(), 580);
  EXPECT_EQ(v->singleStep(), doc->m_staveSpacing);
  EXPECT_EQ(view->horizontalScrollBar()->pageStep(), 110);
  EXPECT_EQ(view->horizontalScrollBar()->singleStep(), 100);
}

TEST_F(ViewWidget, VerticalArrowsStepAStavePitchAndPageClicksAWholePage) {
  Grow(600);  // four pages
  doc->m_staveSpacing = 90;  // pitch 140: steps of S would show
  doc->m_song.SetLayout(6, 10, 25, 90);
  doc->RecalcStavesPerPage();
  doc->UpdateAllViews(kHintLayout);
  QScrollBar* v = view->verticalScrollBar();
  view->ScrollToUnits(0, 0);
  const struct {
    QAbstractSlider::SliderAction action;
    int depth;
  } steps[] = {{QAbstractSlider::SliderSingleStepAdd, 140},
               {QAbstractSlider::SliderSingleStepAdd, 280},
               {QAbstractSlider::SliderPageStepAdd, 280 + 1160},
               {QAbstractSlider::SliderSingleStepSub, 140 + 1160},
               {QAbstractSlider::SliderPageStepSub, 140},
               {QAbstractSlider::SliderPageStepSub, 0}};  // held at the range's limit
  for (const auto& s : steps) {
    v->triggerAction(s.action);
    EXPECT_EQ(view->ScrollDepth(), s.depth) << s.action;
  }
  v->setValue(v->maximum() - 10);
  v->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(view->ScrollDepth(), v->maximum());
}

// --- painting ------------------------------------------------------------

bool IsDark(QRgb p) { return qRed(p) < 140 && qGreen(p) < 140 && qBlue(p) < 140; }
bool IsRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }
bool IsBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80; }

class PaintedView : public ViewWidget {
 protected:
  QImage Paint() { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Pixels matching in the document rectangle [x0, x1] x [d0, d1].
  int Count(const QImage& img, int x0, int d0, int x1, int d1, bool (*match)(QRgb)) const {
    const QPoint a = PixelAt(x0, d0), b = PixelAt(x1, d1);
    int n = 0;
    for (int y = std::max(0, a.y()); y <= std::min(img.height() - 1, b.y()); ++y)
      for (int x = std::max(0, a.x()); x <= std::min(img.width() - 1, b.x()); ++x)
        if (match(img.pixel(x, y))) ++n;
    return n;
  }
};

TEST_F(PaintedView, StaveLinesAndFretNumbersWhereTheyBelong) {
  Grow(40);
  PutCursor(20);
  doc->m_song.NoteAt(5, 2)->m_fret = 8;   // stave 1, column 5, string 2 (line at depth 240)
  doc->m_song.NoteAt(33, 4)->m_fret = 14;  // stave 2, column 5, string 4 (line at depth 390)
  const QImage img = Paint();
  const int fretX = 50 + 25 / 3 + 5 * 25;

  // Each string line of stave 1 crosses the middle of the window.
  for (int s = 0; s < 6; ++s) EXPECT_GT(Count(img, 400, 230 + 10 * s - 1, 400, 230 + 10 * s + 1, IsDark), 0) << s;
  // The fret numbers stand on their lines, in the bands above and below.
  EXPECT_GT(Count(img, fretX, 232, fretX + 12, 238, IsDark), 0);
  EXPECT_GT(Count(img, fretX, 242, fretX + 12, 248, IsDark), 0);
  EXPECT_GT(Count(img, fretX - 4, 382, fretX + 14, 388, IsDark), 0);
  // An empty note shows nothing between its lines ...
  const int emptyX = 50 + 25 / 3 + 12 * 25;
  EXPECT_EQ(Count(img, emptyX, 232, emptyX + 12, 238, IsDark), 0);
  EXPECT_EQ(Count(img, emptyX, 242, emptyX + 12, 248, IsDark), 0);
  // ... nor does the gap between staves, the empty header or the rest of
  // the stave after the song's end (stave 2 ends at column 11).
  EXPECT_EQ(Count(img, 60, 285, 750, 355, IsDark), 0);
  EXPECT_EQ(Count(img, 0, 0, 800, 200, IsDark), 0);
  EXPECT_EQ(Count(img, 50 + 13 * 25, 362, 750, 368, IsDark), 0);
  EXPECT_EQ(Count(img, 60, 420, 750, 700, IsDark), 0) << "no third stave";
}

TEST_F(PaintedView, CursorIsRedOnTheEndPositionAndBlueElsewhere) {
  Grow(30);
  const int ch = view->Fonts().Metrics().ch;
  const struct {
    int position;
    bool red;
  } cases[] = {{29, true}, {12, false}, {0, false}};
  for (const auto& tc : cases) {
    PutCursor(tc.position, 3);
    const QImage img = Paint();
    const LogicalRect box = view->GetCursorBox();
    // The box in document terms.
    const int x0 = box.left + view->ScrollX(), x1 = box.right + view->ScrollX();
    const int d0 = -box.top + view->ScrollDepth(), d1 = -box.bottom + view->ScrollDepth();
    const int red = Count(img, x0, d0, x1, d1, IsRed);
    const int blue = Count(img, x0, d0, x1, d1, IsBlue);
    if (tc.red) {
      EXPECT_GE(red, ch) << tc.position;
      EXPECT_EQ(blue, 0) << tc.position;
    } else {
      EXPECT_GE(blue, ch) << tc.position;
      EXPECT_EQ(red, 0) << tc.position;
    }
    // Nothing coloured outside the cursor's column.
    EXPECT_EQ(Count(img, x1 + 3, 0, 800, 700, IsBlue) + Count(img, x1 + 3, 0, 800, 700, IsRed), 0) << tc.position;
  }
}

TEST_F(PaintedView, TypedDigitIsPaintedAtTheCursor) {
  Grow(10);
  PutCursor(4, 5);  // line at depth 270
  const int fretX = 50 + 25 / 3 + 4 * 25;
  EXPECT_EQ(Count(Paint(), fretX + 2, 262, fretX + 10, 268, IsDark), 0);
  QTest::keyClick(view.get(), Qt::Key_9);
  EXPECT_GT(Count(Paint(), fretX + 2, 262, fretX + 10, 268, IsDark), 0);
}

}  // namespace
