// A click on any visible fret number of the outer strings places the cursor
// there, also on the part of the number that stands outside the stave.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "tests/view/ViewFixture.h"

namespace {

class ClickBand : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    ShowView();
    Grow(60);  // staves in slots 1 to 3: top lines at depths 230, 360, 490
  }
  void Click(int x, int depth) {
    const double s = view->Scale();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(std::floor((x - view->ScrollX() + 0.5) * s)),
                             static_cast<int>(std::floor((depth - view->ScrollDepth() + 0.5) * s))));
  }
};

TEST_F(ClickBand, NumbersOfTheOuterStringsAreHitAboveAndBelowTheStave) {
  const int ch = view->Fonts().Metrics().ch;
  ASSERT_GT(ch, 4);
  const int x = 51 + 4 * 25 + 12;  // column 4
  const struct {
    const char* name;
    int depth;
    bool moves;
    int position, string;
  } cases[] = {
      {"top of a string 1 number", 230 - (ch / 2 + 2) + 1, true, 4, 1},
      {"just above the top line", 230 - 1, true, 4, 1},
      {"bottom of a string 6 number", 360 + 50 + (ch / 2 - 2) - 1, true, 28 + 4, 6},
      {"above any number", 230 - (ch / 2 + 2) - 3, false, 10, 2},
      {"below any number", 360 + 50 + ch / 2 + 2, false, 10, 2},
  };
  for (const auto& tc : cases) {
    PutCursor(10, 2);
    Click(x, tc.depth);
    EXPECT_EQ(view->m_cursor.m_position, tc.moves ? tc.position : 10) << tc.name;
    EXPECT_EQ(view->m_cursor.m_string, tc.moves ? tc.string : 2) << tc.name;
  }
}

}  // namespace
