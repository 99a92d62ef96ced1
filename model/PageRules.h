#pragma once
// The page arithmetic every part of the program must agree on: the document
// (staves per page, page count), the song's drawing loop (first visible
// stave) and the view's layout object. Plain integer formulas; division
// truncates toward zero.

namespace pagerules {

constexpr int kPageHeight = 1160;    // one printed page, 0.01 inch units
constexpr int kStaveLeft = 50;       // x of the stave lines' left end
constexpr int kStaveRight = 760;     // x of their right end
constexpr int kFirstLineDepth = 100; // depth of slot 0's top line below the page top

// Stave slots on a page for stave spacing S and stave pitch P (> 0): as many
// as keep the bottom line of the last slot above depth 1030.
constexpr int StavesPerPage(int staveSpacing, int pitch) {
  if (pitch <= 0) return 1;
  const int m = (930 - staveSpacing) / pitch + 1;
  return (1030 + staveSpacing - m * pitch <= 100) ? m - 1 : m;
}

// Pages for N positions at L positions per stave and spp slots per page;
// page 1 gives its first slot to the song header.
constexpr int PageCount(int perStave, int positions, int spp) {
  if (perStave <= 0 || spp <= 0) return 1;
  return (perStave + positions - 1) / (perStave * spp) + 1;
}

// First stave counter worth drawing for a window whose top lies D units
// below the top of page 1, on page `page`.
constexpr int FirstVisibleStave(int page, int D, int spp, int pitch) {
  if (pitch <= 0) return 1;
  int e = (1260 - page * kPageHeight + D - pitch) / pitch;
  if (e < spp)
    e = e + (page - 1) * spp + 1;
  else
    e = page * spp;
  if (e > 1) e = e - 1;
  return e;
}

// The page a window whose top lies D units below the top of page 1 reports:
// a window top exactly on a page edge still belongs to the page above.
constexpr int CurrentPage(int D) {
  if (D <= 0) return 1;
  return (D + kPageHeight - 1) / kPageHeight;
}

}  // namespace pagerules
