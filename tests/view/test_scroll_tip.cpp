// The scroll tip: what it names for a window depth, and how dragging the
// vertical thumb shows it, lags one step, holds back repaints and hides it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>

#include "tests/view/ViewFixture.h"
#include "view/ScrollTip.h"

namespace {

TEST(ScrollTipPlace, NamesThePageAndStaveOfTheWindowTop) {
  // Default layout: pitch 130, 7 slots a page, 28 positions a stave; four pages.
  const CPageLayout lay(6, 10, 80, 25, 28 * 27);
  ASSERT_EQ(lay.StavePitch(), 130);
  ASSERT_EQ(lay.StavesPerPage(), 7);
  const struct {
    int depth, page, stave;
  } cases[] = {{0, 1, 1}, {290, 1, 2}, {1200, 2, 1}, {1160, 1, 6}, {2400, 3, 1}};
  for (const auto& c : cases) {
    const TipPlace tip = ScrollTipPlace(lay, c.depth);
    EXPECT_EQ(tip.page, c.page) << c.depth;
    EXPECT_EQ(tip.stave, c.stave) << c.depth;
  }
  // A short song: never past the stave after its last full one.
  const CPageLayout shortSong(6, 10, 80, 25, 30);
  EXPECT_EQ(ScrollTipPlace(shortSong, 600).stave, 2);
}

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class ScrollTipDrag : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    view->resize(900, 500);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    Grow(28 * 27);  // four pages
    QApplication::processEvents();
    view->viewport()->installEventFilter(&counter);
  }
  QScrollBar* Bar() const { return view->verticalScrollBar(); }
  // One track step of a dragged thumb.
  void DragTo(int depth) {
    Bar()->setSliderPosition(depth);
    QApplication::processEvents();
  }
  PaintCounter counter;
};

TEST_F(ScrollTipDrag, TipFollowsOneStepBehindAndTheViewWaitsForTheRelease) {
  CScrollTipWnd* tip = view->ScrollTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->isVisible());
  Bar()->setSliderDown(true);
  counter.paints = 0;
  DragTo(290);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->Text(), "Page: 1 Stave: 1");  // the depth before this step
  EXPECT_EQ(view->ScrollDepth(), 290);
  DragTo(1200);
  EXPECT_EQ(tip->Text(), "Page: 1 Stave: 2");
  const int anchor = tip->AnchorScreenY();
  DragTo(1300);
  EXPECT_EQ(tip->Text(), "Page: 2 Stave: 1");
  EXPECT_EQ(tip->AnchorScreenY(), anchor);  // the height where the drag began
  EXPECT_EQ(tip->size(), QSize(97, 20));
  EXPECT_EQ(counter.paints, 0);
  if (const QByteArray dir = qgetenv("PLK_SHOT_DIR"); !dir.isEmpty())
    tip->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/scrolltip.png"));

  Bar()->setSliderDown(false);
  QApplication::processEvents();
  EXPECT_FALSE(tip->isVisible());
  EXPECT_EQ(counter.paints, 1);
  EXPECT_EQ(view->ScrollDepth(), 1300);
}

TEST_F(ScrollTipDrag, StepsShowNoTipAndPlaybackLocksTheBars) {
  Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(view->ScrollDepth(), 130);
  Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(view->ScrollDepth(), 130 + 1160);
  EXPECT_FALSE(view->ScrollTip()->isVisible());

  view->SetPlaying(true);
  const QRect bar = Bar()->rect();
  QTest::mouseClick(Bar(), Qt::LeftButton, Qt::NoModifier, QPoint(bar.center().x(), bar.bottom() - 2));
  QTest::mouseClick(view->horizontalScrollBar(), Qt::LeftButton, Qt::NoModifier,
                    view->horizontalScrollBar()->rect().center() + QPoint(100, 0));
  EXPECT_EQ(view->ScrollDepth(), 130 + 1160);
  EXPECT_EQ(view->ScrollX(), 0);
  view->SetPlaying(false);
  QTest::mouseClick(Bar(), Qt::LeftButton, Qt::NoModifier, QPoint(bar.center().x(), bar.bottom() - 2));
  EXPECT_EQ(view->ScrollDepth(), 130 + 1160 + 130);
}

}  // namespace
