// The edit cursor's moves: refusals, page transitions, the short last stave,
// string wrapping, and the glyph it draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "view/PageLayout.h"
#include "view/TabCursor.h"

namespace {

// Default layout: 28 positions per stave, 7 slots per page (page 1: 6 staves).
constexpr int kL = 28;
// Page 1 gives up one stave, so it covers positions 0 to 6 * 28 - 1 = 167. Later pages hold 7 * 28
// = 196 each: page 2 runs from 168 to 363 and page 3 starts at 364. The literal positions in the
// tests below rest on these borders.
constexpr int kSpp = 7;
constexpr int kStrings = 6;

// Takes the position first and the string second, while SetFromPosition wants the string first.
// All are plain ints, so a swapped pair would still compile and put the cursor elsewhere.
CTabCursor At(int position, int string = 1, int spp = kSpp, int L = kL) {
  CTabCursor c;
  c.SetFromPosition(string, position, spp, L);
  return c;
}

// Page, stave and string count from 1, column and position from 0. The tables fill it by order, so
// moving a member changes what their rows expect.
struct Place {
  int page, stave, column, position, string;
};

// EXPECT rather than ASSERT, so that one wrong move reports all the fields that differ, not just
// the first.
void ExpectAt(const CTabCursor& c, const Place& p, const std::string& where) {
  EXPECT_EQ(c.m_page, p.page) << where;
  EXPECT_EQ(c.m_stave, p.stave) << where;
  EXPECT_EQ(c.m_column, p.column) << where;
  EXPECT_EQ(c.m_position, p.position) << where;
  EXPECT_EQ(c.m_string, p.string) << where;
}

TEST(TabCursor, SetFromPositionMatchesTheLayout) {
  // The rows sit on both sides of the page borders. For 363: 363 - 168 = 195 = 6 * 28 + 27, hence
  // stave 7, column 27 of page 2.
  const struct {
    int position;
    Place expected;
  } cases[] = {
      {0, {1, 1, 0, 0, 3}},
      {167, {1, 6, 27, 167, 3}},
      {168, {2, 1, 0, 168, 3}},
      {364, {3, 1, 0, 364, 3}},
      {363, {2, 7, 27, 363, 3}},
  };
  for (const auto& tc : cases) ExpectAt(At(tc.position, 3), tc.expected, "position " + std::to_string(tc.position));
}

// Every move, from a start position in a song of N positions: whether it
// changes the cursor and where the cursor ends up. A refused move must leave
// every field as it was.
struct MoveCase {
  const char* name;
  int start;
  int string;
  int N;
  std::function<bool(CTabCursor&)> move;
  bool changed;
  Place expected;
};

TEST(TabCursor, MovesAndRefusals) {
  const int L = kL, spp = kSpp, n = kStrings;
  // A stave move adds or takes 28 and is cut to the end position when the last stave is too short:
  // 80 is stave 3, column 24, and 80 + 28 = 108 lies past 89, so the cursor lands on 89, stave 4,
  // column 5. Across a page, 370 - 28 = 342 = 168 + 6 * 28 + 6 gives page 2, stave 7, column 6.
  const std::vector<MoveCase> cases = {
      // New song: only the end position exists.
      {"Next on a new song", 0, 1, 1, [&](CTabCursor& c) { return c.MoveNext(L, 1, spp); }, false, {1, 1, 0, 0, 1}},
      {"Previous on a new song", 0, 1, 1, [&](CTabCursor& c) { return c.MovePrevious(L, spp); }, false, {1, 1, 0, 0, 1}},
      {"First on a new song", 0, 2, 1, [&](CTabCursor& c) { return c.MoveFirst(); }, false, {1, 1, 0, 0, 2}},
      {"Last on a new song", 0, 1, 1, [&](CTabCursor& c) { return c.MoveLast(L, 1, spp); }, false, {1, 1, 0, 0, 1}},
      {"Start of stave at column 0", 0, 1, 1, [&](CTabCursor& c) { return c.MoveStartOfStave(); }, false,
       {1, 1, 0, 0, 1}},
      {"End of stave on a new song", 0, 1, 1, [&](CTabCursor& c) { return c.MoveEndOfStave(L, 1, spp); }, false,
       {1, 1, 0, 0, 1}},
      {"Next stave on a new song", 0, 1, 1, [&](CTabCursor& c) { return c.MoveNextStave(L, 1, spp); }, false,
       {1, 1, 0, 0, 1}},
      {"Previous stave on stave 1", 5, 1, 100, [&](CTabCursor& c) { return c.MovePreviousStave(spp, L); }, false,
       {1, 1, 5, 5, 1}},
      // Page transitions.
      {"Next from 167 to page 2", 167, 2, 400, [&](CTabCursor& c) { return c.MoveNext(L, 400, spp); }, true,
       {2, 1, 0, 168, 2}},
      {"Previous from 168 back to page 1", 168, 2, 400, [&](CTabCursor& c) { return c.MovePrevious(L, spp); }, true,
       {1, 6, 27, 167, 2}},
      {"Next from stave 7 of page 2", 363, 1, 400, [&](CTabCursor& c) { return c.MoveNext(L, 400, spp); }, true,
       {3, 1, 0, 364, 1}},
      {"Previous from page 3 to stave 7", 364, 1, 400, [&](CTabCursor& c) { return c.MovePrevious(L, spp); }, true,
       {2, 7, 27, 363, 1}},
      {"Next on the end position", 99, 1, 100, [&](CTabCursor& c) { return c.MoveNext(L, 100, spp); }, false,
       {1, 4, 15, 99, 1}},
      // First resets the string, Last keeps it.
      {"First", 200, 4, 400, [&](CTabCursor& c) { return c.MoveFirst(); }, true, {1, 1, 0, 0, 1}},
      {"Last onto a new page", 3, 4, 169, [&](CTabCursor& c) { return c.MoveLast(L, 169, spp); }, true,
       {2, 1, 0, 168, 4}},
      {"Last at the end of page 1", 3, 4, 168, [&](CTabCursor& c) { return c.MoveLast(L, 168, spp); }, true,
       {1, 6, 27, 167, 4}},
      {"Last when already there", 40, 1, 41, [&](CTabCursor& c) { return c.MoveLast(L, 41, spp); }, false,
       {1, 2, 12, 40, 1}},
      // Within a stave.
      {"Start of stave", 45, 1, 100, [&](CTabCursor& c) { return c.MoveStartOfStave(); }, true, {1, 2, 0, 28, 1}},
      {"End of stave", 30, 1, 100, [&](CTabCursor& c) { return c.MoveEndOfStave(L, 100, spp); }, true,
       {1, 2, 27, 55, 1}},
      {"End of a short last stave", 85, 1, 90, [&](CTabCursor& c) { return c.MoveEndOfStave(L, 90, spp); }, true,
       {1, 4, 5, 89, 1}},
      {"End of stave on the end position", 89, 1, 90, [&](CTabCursor& c) { return c.MoveEndOfStave(L, 90, spp); },
       false, {1, 4, 5, 89, 1}},
      // Stave moves.
      {"Next stave keeps the column", 10, 1, 100, [&](CTabCursor& c) { return c.MoveNextStave(L, 100, spp); }, true,
       {1, 2, 10, 38, 1}},
      {"Next stave onto the short last stave", 80, 1, 90, [&](CTabCursor& c) { return c.MoveNextStave(L, 90, spp); },
       true, {1, 4, 5, 89, 1}},
      {"Next stave on the last stave", 85, 1, 90, [&](CTabCursor& c) { return c.MoveNextStave(L, 90, spp); }, false,
       {1, 4, 1, 85, 1}},
      {"Next stave across the page break", 150, 1, 400, [&](CTabCursor& c) { return c.MoveNextStave(L, 400, spp); },
       true, {2, 1, 10, 178, 1}},
      {"Previous stave across the page break", 178, 1, 400,
       [&](CTabCursor& c) { return c.MovePreviousStave(spp, L); }, true, {1, 6, 10, 150, 1}},
      {"Previous stave from page 3", 370, 1, 400, [&](CTabCursor& c) { return c.MovePreviousStave(spp, L); }, true,
       {2, 7, 6, 342, 1}},
      // Strings wrap.
      {"Next string on the bottom string", 0, n, 1, [&](CTabCursor& c) { return c.MoveNextString(n); }, true,
       {1, 1, 0, 0, 1}},
      {"Previous string on string 1", 0, 1, 1, [&](CTabCursor& c) { return c.MovePreviousString(n); }, true,
       {1, 1, 0, 0, n}},
      {"Next string", 0, 2, 1, [&](CTabCursor& c) { return c.MoveNextString(n); }, true, {1, 1, 0, 0, 3}},
  };
  for (const MoveCase& tc : cases) {
    CTabCursor c = At(tc.start, tc.string);
    EXPECT_EQ(tc.move(c), tc.changed) << tc.name;
    // Runs for refused moves too. Their expected place is the start place, so a move that returns
    // false after changing a field fails here.
    ExpectAt(c, tc.expected, tc.name);
  }
}

// Walking the whole song in every layout keeps (page, stave, column) the
// layout image of the position, and the stave moves never leave the song.
TEST(TabCursor, WalksKeepTheLayoutInvariant) {
  const struct {
    int n, sp, S, w;
  } layouts[] = {{6, 10, 80, 25}, {7, 20, 100, 20}, {4, 8, 80, 70}, {5, 12, 90, 33}};
  for (const auto& lay : layouts) {
    // Long enough to cross several pages: with 28 positions a stave and 7 staves a page, positions
    // 952 to 999 are on page 6.
    const int N = 1000;
    const CPageLayout layout(lay.n, lay.sp, lay.S, lay.w, N);
    const int L = layout.PositionsPerStave(), spp = layout.StavesPerPage();
    const std::string name = "w=" + std::to_string(lay.w) + " spp=" + std::to_string(spp);
    // An ASSERT in a lambda leaves the lambda, not the test, so after a mismatch the walk goes on.
    // The lambda must return void for ASSERT to compile.
    auto check = [&](const CTabCursor& c, const char* what) {
      const PagePlace p = layout.PlaceOf(c.m_position);
      ASSERT_EQ(c.m_page, p.page) << name << " " << what << " at " << c.m_position;
      ASSERT_EQ(c.m_stave, p.stave) << name << " " << what << " at " << c.m_position;
      ASSERT_EQ(c.m_column, p.column) << name << " " << what << " at " << c.m_position;
    };

    CTabCursor c = At(0, 1, spp, L);
    int steps = 0;
    // MoveNext ends the loop by refusing on the end position. From 0 that takes N - 1 = 999 steps,
    // so a skipped position shows in the count.
    while (c.MoveNext(L, N, spp)) {
      check(c, "Next");
      ++steps;
    }
    EXPECT_EQ(steps, N - 1) << name;
    // A second cursor, because c has to stay on the end position for the walk back below.
    CTabCursor last = At(0, 1, spp, L);
    last.MoveLast(L, N, spp);
    EXPECT_EQ(last.m_position, N - 1) << name;
    check(last, "Last");
    while (c.MovePrevious(L, spp)) check(c, "Previous");
    EXPECT_EQ(c.m_position, 0) << name;

    // First, middle and last column, because a short last stave treats them differently. With L =
    // 28 the last stave starts at 35 * 28 = 980: column 14 lands on 994, column 27 is cut to 999.
    for (int column : {0, L / 2, L - 1}) {
      CTabCursor s = At(column, 1, spp, L);
      while (s.MoveNextStave(L, N, spp)) {
        check(s, "Next stave");
        ASSERT_LE(s.m_position, N - 1) << name;
      }
      // Dividing by L numbers the staves through the whole song from 0, whatever the page: 999 /
      // 28 = 35. A cut column stays on the same stave and gives the same number.
      EXPECT_EQ(s.m_position / L, (N - 1) / L) << name << ": stops on the last stave";
      while (s.MovePreviousStave(spp, L)) check(s, "Previous stave");
      // The starting column is not asked for again, since a short last stave may have cut it. The
      // walk just has to end on the first stave and inside the song.
      EXPECT_EQ(s.m_page, 1) << name;
      EXPECT_EQ(s.m_stave, 1) << name;
      EXPECT_GE(s.m_position, 0) << name;
    }
    // Includes a cursor already on its stave's end (L - 1) and the song's end position. Those
    // moves are refused, so the return value is ignored, but the place has to be right either way.
    for (int pos : {0, 5, L - 1, L, 3 * L + 2, N - 1}) {
      CTabCursor e = At(pos, 1, spp, L);
      e.MoveEndOfStave(L, N, spp);
      check(e, "End of stave");
      EXPECT_LE(e.m_position, N - 1) << name;
      // Carries on from the stave's end. MoveStartOfStave gets no layout numbers, so it has to
      // work from the cursor's own fields, as 45 in column 17 goes back to 28.
      e.MoveStartOfStave();
      check(e, "Start of stave");
    }
  }
}

// A surface that keeps the lines drawn and the pen each was drawn with.
class LineRecorder : public IDrawSurface {
 public:
  struct Line {
    int x1, y1, x2, y2;
    Pen pen;
  };
  std::vector<Line> lines;

  // Hands back the previous pen, so that the drawing code can restore it; the glyph test checks
  // this at its end.
  Pen SelectPen(const Pen& pen) override {
    const Pen old = m_pen;
    m_pen = pen;
    return old;
  }
  FontRole SelectFont(FontRole font) override { return font; }
  void MoveTo(int x, int y) override { m_x = x, m_y = y; }
  void LineTo(int x, int y) override {
    // The pen is copied with the line, so a later SelectPen does not alter lines already recorded.
    lines.push_back({m_x, m_y, x, y, m_pen});
    m_x = x, m_y = y;
  }
  void TextOut(int, int, const std::string&) override {}
  int TextExtent(const std::string&) override { return 0; }
  int FontDescent() override { return 0; }
  void PolyBezier(const LogicalPoint*) override {}
  void DrawPicture(PictureId, int, int, bool) override {}
  void FillRect(const LogicalRect&) override {}
  bool IsPrinting() const override { return false; }
  Pen CurrentPen() const { return m_pen; }

 private:
  Pen m_pen{};
  int m_x = 0, m_y = 0;
};

TEST(TabCursor, GlyphFramesTheCursorStringInItsColour) {
  const LogicalRect box{60, -95, 70, -155};  // fh 10, stave height 50
  const int sp = 10, fh = 10;
  for (const bool atEnd : {true, false}) {
    CTabCursor c = At(0, 3);
    LineRecorder rec;
    c.Draw(rec, box, atEnd, sp, fh);
    // ASSERT, because the checks below index lines[0] to lines[3].
    ASSERT_EQ(rec.lines.size(), 4u);
    const Rgb expected = atEnd ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
    for (const auto& l : rec.lines) {
      EXPECT_EQ(l.pen.color, expected);
      EXPECT_EQ(l.pen.style, PenStyle::Solid);
      EXPECT_LE(l.pen.width, 1);
    }
    // String 3: the frame starts two string spacings below the box top.
    const int a = box.top - 2 * sp, b = a - fh;
    // y falls down the page, so a = -95 - 20 = -115 and b = -115 - 10 = -125. The drawing order
    // matters to these checks: upper edge, lower edge, then the stems above and below the frame.
    EXPECT_EQ(rec.lines[0].y1, a);
    EXPECT_EQ(rec.lines[0].y2, a);
    EXPECT_EQ(rec.lines[0].x1, box.left);
    EXPECT_EQ(rec.lines[0].x2, box.right);
    EXPECT_EQ(rec.lines[1].y1, b);
    EXPECT_EQ(rec.lines[1].y2, b);
    // 60 + 10 / 2 = 65. The stems run from -95 to -115 and from -125 to -155, leaving the frame
    // itself empty.
    const int mid = box.left + (box.right - box.left) / 2;
    EXPECT_EQ(rec.lines[2].x1, mid);
    EXPECT_EQ(rec.lines[2].y1, box.top);
    EXPECT_EQ(rec.lines[2].y2, a);
    EXPECT_EQ(rec.lines[3].x1, mid);
    EXPECT_EQ(rec.lines[3].y1, b);
    EXPECT_EQ(rec.lines[3].y2, box.bottom);
    // The caller's pen is back.
    EXPECT_EQ(rec.CurrentPen(), Pen{});
  }
}

}  // namespace
