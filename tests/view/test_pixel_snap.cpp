// Lines and text on a screen scaled by a fraction land on whole device
// pixels: every line of a stave comes out equally thick.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "view/QtSurface.h"
#include "view/ViewFonts.h"

namespace {

// Lengths of the dark runs down one device-pixel column.
std::vector<int> DarkRuns(const QImage& image, int x) {
  std::vector<int> runs;
  int run = 0;
  for (int y = 0; y < image.height(); ++y) {
    if (qGray(image.pixel(x, y)) < 128) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  if (run > 0) runs.push_back(run);
  return runs;
}

TEST(PixelSnap, StaveLinesAreEquallyThickAtEveryScale) {
  const CViewFonts fonts;
  for (double ratio : {1.0, 1.25, 1.5, 1.75, 2.0}) {
    QImage image(300, 300, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      CQtSurface dc(painter, fonts, 0.96);
      // Six string lines 10 units apart, as a default stave draws them.
      for (int k = 0; k < 6; ++k) {
        dc.MoveTo(5, -10 - 10 * k);
        dc.LineTo(150, -10 - 10 * k);
      }
    }
    const std::vector<int> runs = DarkRuns(image, 40);
    ASSERT_EQ(runs.size(), 6u) << ratio;
    for (int r : runs) EXPECT_EQ(r, runs[0]) << "ratio " << ratio;
    // About one painter pixel: the thinnest pen, rounded to device pixels.
    EXPECT_EQ(runs[0], std::max(1, static_cast<int>(std::lround(ratio)))) << ratio;
  }
}

}  // namespace
