/*
 * Keeps a selection as two edges, an anchor that stays and an end that moves, both stored as page,
 * slot and x. A mouse gesture runs HitTest, ExtendTo, EndMouseGesture; a keyboard gesture runs
 * BeginKeyboardGesture, the Extend calls for the four directions, EndKeyboardGesture. The keyboard
 * steps move the view's cursor and derive the end edge from it, while the mouse steps set the edge
 * directly. Both finish in FinishGesture, which puts the cursor on the selected position at the
 * moving end. Repainting compares the highlight rectangles before and after a step.
 */
#include "view/TabSelection.h"

#include <algorithm>

#include "model/PageRules.h"
#include "view/PlektrixView.h"
#include "view/TabCursor.h"

namespace {
// x of the left edge of column 0.
constexpr int kLeftEdge = 51;
constexpr int kPage = pagerules::kPageHeight;
constexpr int kRight = pagerules::kStaveRight;

// Depth of a slot's top line below the top of page 1.
int TopLineDepth(const CPageLayout& layout, int page, int slot) {
  // Pages count from 0 here and the depth grows downward, so it must be negated to become a
  // document y.
  return page * kPage + pagerules::kFirstLineDepth + slot * layout.StavePitch();
}

bool SameRects(const LogicalRect& a, const LogicalRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

// ---------------------------------------------------------------------------
// Edges and positions

int CTabSelection::StaveIndex(const CPageLayout& layout, int page, int slot) {
  // Page and slot count from 0, and slot 0 of the first page is the header. With 4 slots per page,
  // page 0 slot 1 is stave 0 and page 1 slot 0 is stave 3.
  return page * layout.StavesPerPage() + slot - 1;
}

// The inverse of StaveIndex: with 4 slots per page, stave 3 gives 4 / 4 = page 1 and 4 % 4 = slot
// 0.
void CTabSelection::SlotOfStave(const CPageLayout& layout, int g, int& page, int& slot) {
  page = (g + 1) / layout.StavesPerPage();
  slot = (g + 1) % layout.StavesPerPage();
}

int CTabSelection::EdgePosition(const CPageLayout& layout, int page, int slot, int x, bool limitColumn) {
  const int L = layout.PositionsPerStave();
  const int w = layout.PositionWidth() > 0 ? layout.PositionWidth() : 1;
  // An edge takes the number of the position to its right: with w = 10, x = 81 gives column 3. The
  // right end of a stave gives column L, which is the first position of the next stave;
  // limitColumn prevents that for the anchor.
  int column = (x - kLeftEdge) / w;
  if (limitColumn) column = std::min(column, L - 1);
  return column + L * StaveIndex(layout, page, slot);
}

int CTabSelection::FirstPosition(const CPageLayout& layout) const {
  const int a = EdgePosition(layout, m_anchorPage, m_anchorSlot, m_anchorX, true);
  const int e = EdgePosition(layout, m_endPage, m_endSlot, m_endX, false);
  return std::min(a, e);
}

int CTabSelection::LastPosition(const CPageLayout& layout) const {
  const int a = EdgePosition(layout, m_anchorPage, m_anchorSlot, m_anchorX, true);
  const int e = EdgePosition(layout, m_endPage, m_endSlot, m_endX, false);
  // The later edge lies after the last selected position, hence the 1 taken off: edges 3 and 7
  // select positions 3 to 6.
  return std::max(a, e) - 1;
}

bool CTabSelection::IsForward(const CPageLayout& layout) const {
  return EdgePosition(layout, m_endPage, m_endSlot, m_endX, false) >
         EdgePosition(layout, m_anchorPage, m_anchorSlot, m_anchorX, true);
}

std::vector<LogicalRect> CTabSelection::HighlightRects(const CPageLayout& layout) const {
  std::vector<LogicalRect> rects;
  if (!HasSelection() || m_anchorPage < 0 || m_endPage < 0) return rects;
  int g1 = StaveIndex(layout, m_anchorPage, m_anchorSlot), x1 = m_anchorX;
  int g2 = StaveIndex(layout, m_endPage, m_endSlot), x2 = m_endX;
  // Puts the edges in song order, so selections made backwards take the same path.
  if (g2 < g1 || (g2 == g1 && x2 < x1)) {
    std::swap(g1, g2);
    std::swap(x1, x2);
  }
  for (int g = g1; g <= g2; ++g) {
    // The first stave starts at the first edge, the last ends at the second, and those between run
    // the full width. An edge at the very left of the last stave leaves nothing to paint there and
    // is skipped.
    const int left = g == g1 ? x1 : kLeftEdge;
    const int right = std::min(g == g2 ? x2 : kRight, kRight);
    if (right <= left) continue;
    int page = 0, slot = 0;
    SlotOfStave(layout, g, page, slot);
    const int top = TopLineDepth(layout, page, slot);
    // From one unit below the top line down to the bottom line.
    rects.push_back(LogicalRect{left, -(top + 1), right, -(top + layout.StaveHeight())});
  }
  return rects;
}

// ---------------------------------------------------------------------------
// Mouse gesture

bool CTabSelection::HitTest(const CPageLayout& layout, int x, int D, HitResult& result) {
  // Cleared first, so that after a miss ExtendTo does nothing. A miss leaves the stored edges
  // alone.
  m_dragging = false;
  result = layout.HitTest(x, D);
  if (!result.hit) return false;
  m_dragging = true;
  // Both edges start on the clicked column, so nothing is selected until ExtendTo moves one. The
  // hit's page counts from 1, the stored page from 0.
  m_anchorPage = m_endPage = result.page - 1;
  m_anchorSlot = m_endSlot = result.slot;
  m_anchorX = m_endX = result.columnEdge;
  m_anchorY = m_endY = D;
  m_wrapped = false;
  m_downward = false;
  const int N = layout.PositionCount();
  // A song of one position or fewer, or a click beyond the last position, cancels the gesture and
  // forgets the edges.
  if (N <= 1 || EdgePosition(layout, m_anchorPage, m_anchorSlot, m_anchorX, true) > N - 1) {
    Reset();
    return false;
  }
  return true;
}

// Follows the pointer during a drag. The column step jumps straight to the pointer's column, but
// the stave step covers one stave per call, so a fast drag across several staves needs further
// calls to catch up. The column step comes first because the downward stave step may then pull the
// new edge back.
void CTabSelection::ExtendTo(int x, int D) {
  if (!m_view || !m_dragging || m_endPage < 0) return;
  const CPageLayout layout = m_view->Layout();
  const int L = layout.PositionsPerStave();
  const int w = std::max(1, layout.PositionWidth());
  const int N = layout.PositionCount();
  const std::vector<LogicalRect> before = HighlightRects(layout);
  bool stepped = false;

  // One column step.
  const int a = kLeftEdge + w * ((x - kLeftEdge) / w);
  const bool right = a > m_endX;
  const int endStave = StaveIndex(layout, m_endPage, m_endSlot);
  const int anchorStave = StaveIndex(layout, m_anchorPage, m_anchorSlot);
  // No column step is made if the pointer is still in the same column, lies outside the stave's
  // left or right limit, or would carry the edge past the last position.
  const bool blocked = a == m_endX || a <= 50 || a >= kRight ||
                       (right && (a - kLeftEdge) / w + L * endStave > N - 1);
  if (!blocked) {
    // Leaves the whole call, so no stave step follows either.
    if (right && endStave < anchorStave && m_endX >= L * w) return;
    if (!right && m_endX == m_anchorX && m_endSlot == m_anchorSlot && m_endY == m_anchorY) {
      // The clicked column belongs to a leftward selection.
      m_anchorX += w;
      m_endX += w;
    }
    HideCursorIfPending();
    m_endX = a;
    m_endY = D;
    stepped = true;
  }

  // One stave step.
  int nextPage = m_endPage, nextSlot = m_endSlot + 1;
  // Past the last slot the search goes on at slot 0 of the next page, which holds a stave there
  // because only page 1 has the header.
  if (nextSlot >= layout.StavesPerPage()) {
    ++nextPage;
    nextSlot = 0;
  }
  const int g = StaveIndex(layout, m_endPage, m_endSlot);
  if (D >= TopLineDepth(layout, nextPage, nextSlot)) {
    // Down, into a stave that begins before the end position.
    if ((g + 1) * L < N - 1) {
      HideCursorIfPending();
      m_endPage = nextPage;
      m_endSlot = nextSlot;
      // Column of the last position in the new stave, which limits the edge if that stave is
      // short. With N = 35, L = 10 and g = 2 it is 34 - 30 = 4, so at w = 10 the edge goes no
      // further than 91.
      const int endColumn = (N - 1) - (g + 1) * L;
      if (endColumn < L) m_endX = std::min(m_endX, kLeftEdge + endColumn * w);
      stepped = true;
    }
  } else if (D < TopLineDepth(layout, m_endPage, m_endSlot)) {
    // Up, never above the first stave of page 1.
    if (g > 0) {
      HideCursorIfPending();
      SlotOfStave(layout, g - 1, m_endPage, m_endSlot);
      // Takes the pointer's column even where the column step was blocked. The upper limit is the
      // right end of the stave, one column width past the last column's left edge.
      m_endX = std::clamp(a, kLeftEdge, kLeftEdge + L * w);
      stepped = true;
    }
  }
  if (stepped) Repaint(before);
}

void CTabSelection::EndMouseGesture() {
  m_dragging = false;
  FinishGesture();
}

// ---------------------------------------------------------------------------
// Keyboard gesture

void CTabSelection::BeginKeyboardGesture(const CPageLayout& layout, const CTabCursor& cursor) {
  // An existing selection is not dropped yet; the first Extend call that gets to AnchorIfDeferred
  // replaces it with an anchor at the cursor.
  if (HasSelection()) {
    m_anchorDeferred = true;
    m_dragging = true;
    return;
  }
  AnchorAtCursor(layout, cursor);
}

void CTabSelection::AnchorIfDeferred() {
  // A negative end page means that no edge is set, so an Extend call can anchor by itself.
  // Anchoring resets the deferred flag, so later steps of the gesture keep their anchor. Callers
  // must have checked m_view.
  if (m_anchorDeferred || m_endPage < 0) AnchorAtCursor(m_view->Layout(), m_view->m_cursor);
}

void CTabSelection::AnchorAtCursor(const CPageLayout& layout, const CTabCursor& cursor) {
  // Must come before the edges are set: it needs the old ones to invalidate their highlight, then
  // resets them.
  Clear();
  m_anchorPage = m_endPage = cursor.m_page - 1;
  m_anchorSlot = m_endSlot = layout.SlotOf(cursor.m_page, cursor.m_stave);
  m_anchorX = m_endX = kLeftEdge + cursor.m_column * layout.PositionWidth();
  m_dragging = true;
}

// Puts the end edge at the left of the cursor's column. From an anchor at position 3, moving right
// to 4 selects 3, while moving left to 2 selects 2.
void CTabSelection::EndAtCursor() {
  const CPageLayout layout = m_view->Layout();
  const CTabCursor& c = m_view->m_cursor;
  m_endPage = c.m_page - 1;
  m_endSlot = layout.SlotOf(c.m_page, c.m_stave);
  m_endX = kLeftEdge + c.m_column * layout.PositionWidth();
}

void CTabSelection::ExtendRight() {
  if (!m_view || m_view->m_playing) return;
  AnchorIfDeferred();
  HideCursorIfPending();
  const CPageLayout layout = m_view->Layout();
  // Taken after anchoring, which may have dropped an older selection, and before the cursor moves,
  // so Repaint sees just this step.
  const std::vector<LogicalRect> before = HighlightRects(layout);
  const int oldPosition = m_view->m_cursor.m_position;
  m_view->OnNext();
  const CTabCursor& c = m_view->m_cursor;
  if (c.m_position != oldPosition) {
    if (c.m_column == 0) {
      // Wrapped: the selection ends at the right end of the stave it left.
      int page = 0, slot = 0;
      // The cursor is now in the next stave, so the index less 1 is the stave it left. With 4
      // slots per page, arriving at page 2 stave 1 (index 3) puts the edge in index 2, page 0 slot
      // 3.
      SlotOfStave(layout, StaveIndex(layout, c.m_page - 1, layout.SlotOf(c.m_page, c.m_stave)) - 1, page, slot);
      m_endPage = page;
      m_endSlot = slot;
      m_endX = kLeftEdge + layout.PositionsPerStave() * layout.PositionWidth();
      m_wrapped = true;
    } else {
      EndAtCursor();
      m_wrapped = false;
    }
  }
  Repaint(before);
  ScrollCursorIntoView();
}

void CTabSelection::ExtendLeft() {
  if (!m_view || m_view->m_playing) return;
  AnchorIfDeferred();
  HideCursorIfPending();
  const std::vector<LogicalRect> before = HighlightRects(m_view->Layout());
  const int oldPosition = m_view->m_cursor.m_position;
  m_view->OnPrevious();
  if (m_view->m_cursor.m_position != oldPosition) {
    // Wrapping needs no special case here: the left edge of the column reached is already the
    // right boundary.
    EndAtCursor();
    m_wrapped = false;
  }
  Repaint(before);
  ScrollCursorIntoView();
}

void CTabSelection::ExtendDown() {
  if (!m_view || m_view->m_playing) return;
  AnchorIfDeferred();
  const CPageLayout layout = m_view->Layout();
  // The last position, N - 1, decides which stave is the lowest the end edge can enter.
  const int N = layout.PositionCount();
  const int L = layout.PositionsPerStave();
  // Nothing below the stave that holds the end position.
  if (N <= 1 || StaveIndex(layout, m_endPage, m_endSlot) >= (N - 1) / L) return;
  HideCursorIfPending();
  const std::vector<LogicalRect> before = HighlightRects(layout);
  const int oldPosition = m_view->m_cursor.m_position;
  m_view->OnNextStave();
  if (m_view->m_cursor.m_position == oldPosition) return;
  if (m_view->m_cursor.m_column == 0 && m_endX != kLeftEdge) {
    m_view->OnPreviousStave();
    return;
  }
  EndAtCursor();
  // Tells EndKeyboardGesture that the last stave move went down.
  m_downward = true;
  Repaint(before);
  ScrollCursorIntoView();
}

void CTabSelection::ExtendUp() {
  if (!m_view || m_view->m_playing) return;
  AnchorIfDeferred();
  const CPageLayout layout = m_view->Layout();
  if (StaveIndex(layout, m_endPage, m_endSlot) <= 0) return;
  HideCursorIfPending();
  const std::vector<LogicalRect> before = HighlightRects(layout);
  const int oldPosition = m_view->m_cursor.m_position;
  m_view->OnPreviousStave();
  if (m_view->m_cursor.m_position == oldPosition) return;
  // After ExtendRight has wrapped, the cursor stands in column 0 while the edge is at the right
  // end of the stave above. Going up would put the cursor in column 0 of the edge's own stave, so
  // the move is taken back and the edge stays.
  if (m_view->m_cursor.m_column == 0 && m_endX != kLeftEdge) {
    m_view->OnNextStave();
    return;
  }
  EndAtCursor();
  m_downward = false;
  Repaint(before);
  ScrollCursorIntoView();
}

void CTabSelection::EndKeyboardGesture() {
  if (!m_view) return;
  m_dragging = false;
  if (m_anchorDeferred) {
    // Shift alone: the selection made before stays as it was.
    m_anchorDeferred = false;
    return;
  }
  if (HasSelection() && m_view->m_cursor.m_column == 0 && m_downward) {
    // The end edge at column 0 of a stave is the right end of the one above.
    const CPageLayout layout = m_view->Layout();
    m_view->OnPrevious();
    int page = 0, slot = 0;
    // Moves the edge without changing its position number: with L = 10, column 0 of stave 3 and
    // the right end of stave 2 both count as 30.
    SlotOfStave(layout, StaveIndex(layout, m_endPage, m_endSlot) - 1, page, slot);
    m_endPage = page;
    m_endSlot = slot;
    m_endX = kLeftEdge + layout.PositionsPerStave() * layout.PositionWidth();
  }
  FinishGesture();
}

// Forgets the edges without invalidating their highlight, unlike Clear.
void CTabSelection::DropAnchor() { Reset(); }

// ---------------------------------------------------------------------------
// Shared steps

void CTabSelection::HideCursorIfPending() {
  // FinishGesture sets this flag, so the cursor is hidden once, at the first real step of the next
  // gesture, and later steps return here.
  if (!m_hideCursorPending) return;
  m_hideCursorPending = false;
  m_view->m_cursorShown = false;
  m_view->RefreshCursor(m_view->GetCursorBox(), false);
  m_view->RepaintAll();
}

void CTabSelection::FinishGesture() {
  // Read before the cursor moves, because RefreshCursor is given the box it is leaving.
  const LogicalRect old = m_view->GetCursorBox();
  if (HasSelection()) {
    const CPageLayout layout = m_view->Layout();
    // Edges at 3 and 7 put the cursor on 6 if the selection was made forwards and on 3 if
    // backwards. The string is kept.
    const int position = IsForward(layout) ? LastPosition(layout) : FirstPosition(layout);
    m_view->m_cursor.SetFromPosition(m_view->m_cursor.m_string, position, layout.StavesPerPage(),
                                     layout.PositionsPerStave());
  }
  m_view->m_cursorShown = true;
  m_view->RefreshCursor(old, false);
  m_view->RepaintAll();
  m_hideCursorPending = true;
  m_view->UpdateCursorFlags();
}

void CTabSelection::ScrollCursorIntoView() const {
  LogicalRect box = m_view->GetCursorBox();
  // y grows upward, so this shifts the box 10 units down the page before it is scrolled into view.
  box.top -= 10;
  box.bottom -= 10;
  const int x = m_view->ScrollX(), depth = m_view->ScrollDepth();
  m_view->ScrollIntoView(box);
  // Sets the view's redraw flag just when the scroll offset really changed.
  if (x != m_view->ScrollX() || depth != m_view->ScrollDepth()) m_view->m_redrawSelection = true;
}

void CTabSelection::Repaint(const std::vector<LogicalRect>& before) const {
  const std::vector<LogicalRect> after = HighlightRects(m_view->Layout());
  auto changed = [](const LogicalRect& r, const std::vector<LogicalRect>& others) {
    return std::none_of(others.begin(), others.end(), [&](const LogicalRect& o) { return SameRects(r, o); });
  };
  // A rectangle found in both lists is left alone, so staves whose highlight stays the same are
  // not invalidated again. One that grew or shrank is invalidated in its old and its new form.
  for (const LogicalRect& r : before)
    if (changed(r, after)) m_view->InvalidateDocument(r);
  for (const LogicalRect& r : after)
    if (changed(r, before)) m_view->InvalidateDocument(r);
}

void CTabSelection::Clear() {
  const bool had = HasSelection();
  // Worked out before Reset, since the rectangles depend on the edges it wipes. Without a view the
  // edges are still reset.
  const std::vector<LogicalRect> rects = m_view && had ? HighlightRects(m_view->Layout()) : std::vector<LogicalRect>{};
  Reset();
  if (m_view)
    for (const LogicalRect& r : rects) m_view->InvalidateDocument(r);
}

// The -1 pages mark the edges as unset, which HighlightRects, ExtendTo and AnchorIfDeferred test
// for. m_hideCursorPending is left as it was, so a cursor still waiting to be hidden is hidden at
// the next step.
void CTabSelection::Reset() {
  m_anchorPage = m_anchorSlot = m_anchorX = -1;
  m_endPage = m_endSlot = m_endX = -1;
  m_anchorY = m_endY = -1;
  m_dragging = false;
  m_wrapped = false;
  m_downward = false;
  m_anchorDeferred = false;
}
