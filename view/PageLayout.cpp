/*
 * Turns song positions into places on the pages and document points back into positions and
 * strings. The constructor derives positions per stave, stave height, stave pitch and staves per
 * page once, and the methods then only read them. A position becomes a global stave and column
 * first, then a page and stave; the hit test goes the other way, from page and slot through
 * PositionAt. Both directions must agree that page 1 loses its top slot to the header.
 */
#include "view/PageLayout.h"

#include <algorithm>

#include "model/PageRules.h"
#include "model/PlektrixDoc.h"

namespace {
constexpr int kPage = pagerules::kPageHeight;
}

// The pitch is worked out in the argument because m_P is not set until the other constructor runs.
CPageLayout::CPageLayout(int numStrings, int stringSpacing, int staveSpacing, int positionWidth, int positionCount)
    : CPageLayout(numStrings, stringSpacing, staveSpacing, positionWidth, positionCount,
                  pagerules::StavesPerPage(staveSpacing, staveSpacing + (numStrings - 1) * stringSpacing)) {}

CPageLayout::CPageLayout(int numStrings, int stringSpacing, int staveSpacing, int positionWidth, int positionCount,
                         int stavesPerPage)
    : m_n(numStrings), m_sp(stringSpacing), m_S(staveSpacing), m_w(positionWidth), m_N(positionCount) {
  // Settings outside their ranges (a damaged file) must not divide by zero;
  // everything below then still yields some consistent layout.
  m_L = m_w > 0 ? std::max(1, kStaveLineWidth / m_w) : 1;
  m_H = (m_n - 1) * m_sp;
  m_P = m_S + m_H;
  // At least one, since PlaceOf divides by it.
  m_spp = std::max(1, stavesPerPage);
}

// Copies the values as they stand, so a layout held across a change to the document goes stale.
CPageLayout CPageLayout::From(const CPlektrixDoc& doc) {
  return CPageLayout(doc.m_numStrings, doc.m_stringSpacing, doc.m_staveSpacing, doc.m_positionWidth,
                     doc.m_song.GetPositionCount(), doc.m_stavesPerPage);
}

// Rounds up: with 71 positions per stave, 71 positions fill one stave and 72 need two.
int CPageLayout::StavesInUse() const { return (m_N + m_L - 1) / m_L; }

int CPageLayout::PageCount() const { return pagerules::PageCount(m_L, m_N, m_spp); }

PagePlace CPageLayout::PlaceOf(int position) const {
  position = std::max(0, position);
  const int g = position / m_L;
  PagePlace place;
  place.column = position % m_L;
  // The + 1 counts the header slot as a stave. With 4 slots per page, global stave 2 is page 1,
  // stave 3, and global stave 3 is page 2, stave 1.
  place.page = (g + 1) / m_spp + 1;
  place.stave = (g + 1) % m_spp + (place.page > 1 ? 1 : 0);
  return place;
}

int CPageLayout::GlobalStave(int page, int stave) const {
  return page <= 1 ? stave - 1 : (page - 1) * m_spp + stave - 2;
}

int CPageLayout::SlotOf(int page, int stave) const { return page <= 1 ? stave : stave - 1; }

int CPageLayout::StaveOfSlot(int page, int slot) const { return page <= 1 ? slot : slot + 1; }

int CPageLayout::FirstPositionOf(int page, int stave) const { return m_L * GlobalStave(page, stave); }

int CPageLayout::PositionAt(int page, int slot, int column) const {
  return std::min(column, m_L - 1) + m_L * ((page - 1) * m_spp + slot - 1);
}

int CPageLayout::StringDepth(int slot, int string) const {
  return pagerules::kFirstLineDepth + slot * m_P + (string - 1) * m_sp;
}

int CPageLayout::StringY(int page, int slot, int string) const {
  return -((page - 1) * kPage + StringDepth(slot, string));
}

LogicalRect CPageLayout::GetCursorBox(const PagePlace& place, int fh) const {
  const int slot = SlotOf(place.page, place.stave);
  const int pageTop = (place.page - 1) * kPage;
  const int topDepth = 98 + slot * m_P - fh / 2;
  LogicalRect box;
  box.left = 50 + place.column * m_w + m_w / 3;
  box.right = box.left + fh;
  box.top = -(pageTop + topDepth);
  box.bottom = -(pageTop + topDepth + fh + m_H);
  return box;
}

int CPageLayout::OntoOuterStrings(int D, int fh) const {
  // A fret number stands across its line, from fh / 2 + 2 above it to
  // fh / 2 - 2 below.
  const int above = fh / 2 + 2;
  // Integer halves: a cell height of 16 gives 10 above and 6 below. The limit at zero covers very
  // small fonts.
  const int below = std::max(0, fh / 2 - 2);
  const int pageTop = D / kPage * kPage;
  const int d = D - pageTop;
  for (int slot = 0; slot < m_spp; ++slot) {
    const int top = StringDepth(slot, 1);
    const int bottom = StringDepth(slot, m_n);
    if (d >= top - above && d < top) return pageTop + top;
    if (d > bottom && d <= bottom + below) return pageTop + bottom;
  }
  return D;
}

HitResult CPageLayout::HitTest(int x, int D) const {
  HitResult r;
  if (D < 0) return r;
  const int page = D / kPage + 1;
  const int d = D - (page - 1) * kPage;
  // Page 1's slot 0 is the header and holds no stave.
  const int firstSlot = page == 1 ? 1 : 0;
  int slot = -1;
  for (int k = firstSlot; k < m_spp; ++k) {
    const int top = pagerules::kFirstLineDepth + k * m_P;
    if (d >= top && d <= top + m_H) {
      slot = k;
      break;
    }
  }
  if (slot < 0) return r;
  if (x <= pagerules::kStaveLeft || x > pagerules::kStaveRight) return r;

  // Snaps x down to its column's left edge: with width 10, x = 75 gives edge 71 and column 2.
  const int edge = std::min(51 + m_w * ((x - 51) / m_w), 51 + m_L * m_w);
  const int column = std::min((edge - 51) / m_w, m_L - 1);
  const int position = PositionAt(page, slot, column);
  // The end position itself, m_N - 1, still counts as a hit once the song holds more than that.
  if (m_N <= 1 || position > m_N - 1) return r;

  const int offset = d - (pagerules::kFirstLineDepth + slot * m_P);
  // Divides the stave height into equal bands, one per string. With 6 strings and height 50,
  // offset 25 gives string 4, and offset 50 gives 7, which the clamp brings back to 6.
  int string = m_H > 0 ? static_cast<int>(static_cast<double>(offset) * m_n / m_H + 1.0) : 1;
  string = std::clamp(string, 1, std::max(1, m_n));

  // Filled in only now, so a miss leaves every field at its default.
  r.hit = true;
  r.position = position;
  r.string = string;
  r.page = page;
  r.slot = slot;
  r.column = column;
  r.columnEdge = edge;
  return r;
}

int CPageLayout::CurrentPage(int D) { return pagerules::CurrentPage(D); }

int CPageLayout::FirstVisibleStave(int page, int D) const {
  return pagerules::FirstVisibleStave(page, D, m_spp, m_P);
}
