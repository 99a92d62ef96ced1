// Page geometry: where positions, staves and string lines stand, what a
// click hits, and that the layout agrees with the document's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/PlektrixDoc.h"
#include "tests/model/TempDirFixture.h"
#include "view/PageLayout.h"

namespace {

// Six strings 10 apart, 80 between staves and 25 per position, so only the position count varies.
// The tests below count on what follows from this: 28 positions per stave, 130 from stave to
// stave, 7 slots per page.
CPageLayout Default(int positions) { return CPageLayout(6, 10, 80, 25, positions); }

std::string Where(int a, int b = 0) { return "(" + std::to_string(a) + ", " + std::to_string(b) + ")"; }

TEST(PageLayout, DerivedQuantitiesForTheThreeReferenceLayouts) {
  const struct {
    // String count, string spacing, stave spacing and position width, in the constructor's order.
    // The position count is fixed at 1 because none of the checked values depends on it.
    int n, sp, S, w;
    // L is how many whole positions fit in the 710 units of a stave: 710 / 25 gives 28. H spans
    // the gaps between strings, one fewer than the strings: 5 * 10 = 50. P adds the stave spacing:
    // 50 + 80 = 130. The last is slots per page, counting the header slot of page 1.
    int L, H, P, spp;
  } cases[] = {
      {6, 10, 80, 25, 28, 50, 130, 7},
      {7, 20, 100, 20, 35, 120, 220, 4},
      {4, 8, 80, 70, 10, 24, 104, 9},
  };
  for (const auto& c : cases) {
    const CPageLayout lay(c.n, c.sp, c.S, c.w, 1);
    const std::string at = Where(c.n, c.sp);
    EXPECT_EQ(lay.PositionsPerStave(), c.L) << at;
    EXPECT_EQ(lay.StaveHeight(), c.H) << at;
    EXPECT_EQ(lay.StavePitch(), c.P) << at;
    EXPECT_EQ(lay.StavesPerPage(), c.spp) << at;
  }
}

// Page 1 gives its first slot to the header, so the default layout has 6 staves there and 7 on
// later pages. Page 2 therefore starts at 6 * 28 = 168 and page 3 at 168 + 7 * 28 = 364.
TEST(PageLayout, PositionsMapToPageStaveAndColumn) {
  const struct {
    CPageLayout lay;
    int position;
    PagePlace place;
  } cases[] = {
      {Default(400), 0, {1, 1, 0}},
      {Default(400), 27, {1, 1, 27}},
      {Default(400), 28, {1, 2, 0}},
      {Default(400), 167, {1, 6, 27}},
      {Default(400), 168, {2, 1, 0}},
      {Default(400), 363, {2, 7, 27}},
      {Default(400), 364, {3, 1, 0}},
      // 35 positions per stave, 4 slots: page 1 holds 3 staves.
      {CPageLayout(7, 20, 100, 20, 400), 104, {1, 3, 34}},
      {CPageLayout(7, 20, 100, 20, 400), 105, {2, 1, 0}},
      {CPageLayout(7, 20, 100, 20, 400), 245, {3, 1, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.lay.PlaceOf(c.position), c.place) << "position " << c.position;
    // Staves count from 1 and slots from 0, and the header shifts page 1: its stave 1 is slot 1,
    // while stave 1 of a later page is slot 0. PositionAt takes the slot, FirstPositionOf the
    // stave.
    const int slot = c.lay.SlotOf(c.place.page, c.place.stave);
    EXPECT_EQ(c.lay.PositionAt(c.place.page, slot, c.place.column), c.position) << "position " << c.position;
    EXPECT_EQ(c.lay.FirstPositionOf(c.place.page, c.place.stave) + c.place.column, c.position);
  }
}

// Every position of long songs in every layout must come back from its
// place, and the end position's place must agree with the counting rule the
// Last move uses (staves in use, one more for the header slot once past
// page 1).
TEST(PageLayout, PlacesRoundTripAndTheEndPositionAgreesWithTheLastMoveRule) {
  for (int n : {4, 6, 7})
    for (int sp : {8, 10, 20})
      for (int S : {80, 100})
        for (int w : {20, 25, 33, 70}) {
          const CPageLayout probe(n, sp, S, w, 1);
          const int L = probe.PositionsPerStave(), spp = probe.StavesPerPage();
          for (int N = 1; N <= 3 * L * spp; N += 7) {
            const CPageLayout lay(n, sp, S, w, N);
            // With 28 per stave and 7 slots, N = 169 needs 7 staves. That is more than the 6 on
            // page 1, so t becomes 8, the page (8 + 6) / 7 = 2 and the stave 8 - 7 = 1. The last
            // position, 168, is then column 0.
            int t = (N + L - 1) / L;
            if (t > spp - 1) ++t;
            const int page = (t + spp - 1) / spp;
            const PagePlace expected{page, t - (page - 1) * spp, N - 1 - lay.FirstPositionOf(page, t - (page - 1) * spp)};
            ASSERT_EQ(lay.LastPlace(), expected) << "N " << N << " w " << w << " S " << S;
          }
          // The probe was built with one position, so PlaceOf must work past the song's end. The
          // range fills three pages and, because of the header slot, runs one stave into the
          // fourth.
          for (int i = 0; i < 3 * L * spp; ++i) {
            const PagePlace p = probe.PlaceOf(i);
            ASSERT_EQ(probe.PositionAt(p.page, probe.SlotOf(p.page, p.stave), p.column), i);
            ASSERT_GE(p.stave, 1);
            ASSERT_LE(p.stave, p.page == 1 ? spp - 1 : spp);
          }
        }
}

// StavesInUse leaves out the header slot: 169 positions give 7 staves, though the seventh stands
// on page 2.
TEST(PageLayout, PageCountAndStavesInUse) {
  const struct {
    CPageLayout lay;
    int pages, staves;
  } cases[] = {
      {Default(1), 1, 1},
      {Default(28), 1, 1},
      {Default(29), 1, 2},
      {Default(168), 1, 6},
      {Default(169), 2, 7},
      {Default(364), 2, 13},
      {Default(365), 3, 14},
      {CPageLayout(7, 20, 100, 20, 105), 1, 3},
      {CPageLayout(7, 20, 100, 20, 106), 2, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.lay.PageCount(), c.pages) << "N " << c.lay.PositionCount();
    EXPECT_EQ(c.lay.StavesInUse(), c.staves) << "N " << c.lay.PositionCount();
  }
}

TEST(PageLayout, StringLinesAndCursorBox) {
  const CPageLayout lay = Default(400);
  EXPECT_EQ(lay.StringDepth(1, 1), 230);
  EXPECT_EQ(lay.StringDepth(1, 6), 280);
  // Y is the negated depth: page 2 starts at 1160 and the top line of slot 0 lies 100 below that.
  EXPECT_EQ(lay.StringY(2, 0, 1), -1260);
  // The fret stands a third of a position into its column, in whole units: 25 / 3 = 8.
  EXPECT_EQ(lay.FretX(3), 50 + 8 + 75);

  // fh 12: the box starts 2 units plus half a character above the top line
  // and is as wide as the font is tall.
  const LogicalRect first = lay.GetCursorBox({1, 1, 0}, 12);
  EXPECT_EQ(first.left, 58);
  EXPECT_EQ(first.right, 70);
  EXPECT_EQ(first.top, -(98 + 130 - 6));
  EXPECT_EQ(first.bottom, -(98 + 130 - 6 + 12 + 50));
  // An odd font height halves downwards, 11 / 2 = 5. Stave 1 of page 2 is in slot 0, so no stave
  // pitch is added.
  const LogicalRect later = lay.GetCursorBox({2, 1, 3}, 11);
  EXPECT_EQ(later.left, 50 + 75 + 8);
  EXPECT_EQ(later.top, -(1160 + 98 - 5));
  EXPECT_EQ(later.bottom, later.top - (11 + 50));
}

TEST(PageLayout, HitTestBordersAndVoidHits) {
  // Page 1, stave 1 lies in slot 1: top line at depth 230, bottom at 280.
  const struct {
    const char* what;
    CPageLayout lay;
    // D is a depth counted downwards from the top of the document, not a negative Y.
    int x, D;
    bool hit;
    int position, string, column;
  } cases[] = {
      {"left of the stave", Default(400), 50, 230, false, 0, 0, 0},
      {"first unit of column 0", Default(400), 51, 230, true, 0, 1, 0},
      {"last unit of column 0", Default(400), 75, 230, true, 0, 1, 0},
      {"first unit of column 1", Default(400), 76, 230, true, 1, 1, 1},
      {"right end of the stave", Default(400), 760, 230, true, 27, 1, 27},
      {"right of the stave", Default(400), 761, 230, false, 0, 0, 0},
      {"one above the top line", Default(400), 100, 229, false, 0, 0, 0},
      {"one below the bottom line", Default(400), 100, 281, false, 0, 0, 0},
      {"on the bottom line", Default(400), 100, 280, true, 1, 6, 1},
      {"on string line 2", Default(400), 100, 240, true, 1, 2, 1},
      {"just above string line 2", Default(400), 100, 239, true, 1, 2, 1},
      {"on string line 3", Default(400), 100, 250, true, 1, 3, 1},
      {"header slot of page 1", Default(400), 100, 120, false, 0, 0, 0},
      {"slot 0 of page 2", Default(400), 51, 1160 + 100, true, 168, 1, 0},
      {"exactly on a page edge", Default(400), 51, 1160, false, 0, 0, 0},
      {"last slot of page 2", Default(400), 51, 1160 + 880, true, 168 + 6 * 28, 1, 0},
      // 23 columns of 30 leave a strip before x = 760: it counts as the last column.
      {"strip after the last column", CPageLayout(6, 10, 80, 30, 400), 755, 230, true, 22, 1, 22},
      {"end position", Default(30), 76, 360, true, 29, 1, 1},
      {"beyond the song's end", Default(30), 101, 360, false, 0, 0, 0},
      {"empty song", Default(1), 51, 230, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const HitResult r = c.lay.HitTest(c.x, c.D);
    ASSERT_EQ(r.hit, c.hit) << c.what;
    // On a miss only the hit flag is checked; the zeros in the table are fillers.
    if (!c.hit) continue;
    EXPECT_EQ(r.position, c.position) << c.what;
    EXPECT_EQ(r.string, c.string) << c.what;
    EXPECT_EQ(r.column, c.column) << c.what;
    // In the strip after the last column the edge is where that column ends, not where it starts:
    // for width 30 and x = 755 it is 51 + 30 * 23 = 741, although the column is 22.
    EXPECT_EQ(r.columnEdge, std::min(51 + c.lay.PositionWidth() * ((c.x - 51) / c.lay.PositionWidth()),
                                     51 + c.lay.PositionsPerStave() * c.lay.PositionWidth()))
        << c.what;
  }
}

// A depth exactly on a page edge belongs to the page above it, and depth 0 to page 1.
TEST(PageLayout, CurrentPage) {
  const struct {
    int D, page;
  } cases[] = {{0, 1}, {1, 1}, {1160, 1}, {1161, 2}, {2320, 2}, {2321, 3}, {28 * 1160, 28}};
  for (const auto& c : cases) EXPECT_EQ(CPageLayout::CurrentPage(c.D), c.page) << "D " << c.D;
}

// The document keeps its own staves per page and page count; the layout
// must never disagree with them over the whole settings range.
class PageLayoutVsDocument : public TempDirTest {};

TEST_F(PageLayoutVsDocument, AgreesWithTheDocumentsRules) {
  CPlektrixDoc doc;
  for (int n = 4; n <= 7; ++n)
    for (int sp = 8; sp <= 20; ++sp)
      for (int S = 80; S <= 100; S += 5) {
        doc.m_numStrings = n;
        doc.m_stringSpacing = sp;
        doc.m_staveSpacing = S;
        // The document stores its staves per page, so it must be recomputed after the fields are
        // set directly, or the comparison would use the previous settings.
        doc.RecalcStavesPerPage();
        ASSERT_EQ(CPageLayout(n, sp, S, 25, 1).StavesPerPage(), doc.m_stavesPerPage) << n << " " << sp << " " << S;
      }
  // The loops end on 7 strings with spacings 20 and 100, so the default geometry is put back
  // before positions are added and page counts compared.
  doc.m_numStrings = 6;
  doc.m_stringSpacing = 10;
  doc.m_staveSpacing = 80;
  doc.RecalcStavesPerPage();
  for (int i = 0; i < 400; ++i) doc.m_song.AppendPosition(4);
  const CPageLayout lay = CPageLayout::From(doc);
  EXPECT_EQ(lay.PositionCount(), doc.m_song.GetPositionCount());
  EXPECT_EQ(lay.PageCount(), doc.GetPageCount());
  EXPECT_EQ(lay.StavesPerPage(), doc.m_stavesPerPage);
}

}  // namespace
