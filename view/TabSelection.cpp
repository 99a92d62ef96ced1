#include "view/TabSelection.h"

#include <algorithm>

#include "view/PlektrixView.h"
#include "view/TabCursor.h"

bool CTabSelection::HitTest(const CPageLayout& layout, int x, int D, HitResult& result) {
  result = layout.HitTest(x, D);
  if (!result.hit) return false;
  m_anchorPage = m_endPage = result.page - 1;
  m_anchorSlot = m_endSlot = result.slot;
  m_anchorX = m_endX = result.columnEdge;
  m_anchorY = m_endY = D;
  m_dragging = true;
  m_wrapped = false;
  m_downward = false;
  return true;
}

void CTabSelection::AnchorAtCursor(const CPageLayout& layout, const CTabCursor& cursor) {
  Clear();
  m_anchorPage = m_endPage = cursor.m_page - 1;
  m_anchorSlot = m_endSlot = layout.SlotOf(cursor.m_page, cursor.m_stave);
  m_anchorX = m_endX = 51 + cursor.m_column * layout.PositionWidth();
  m_dragging = true;
}

void CTabSelection::DropAnchor() { Reset(); }

int CTabSelection::EdgePosition(const CPageLayout& layout, int page, int slot, int x, bool limitColumn) {
  const int L = layout.PositionsPerStave();
  const int w = layout.PositionWidth() > 0 ? layout.PositionWidth() : 1;
  int column = (x - 51) / w;
  if (limitColumn) column = std::min(column, L - 1);
  const int g = page == 0 ? slot - 1 : page * layout.StavesPerPage() + slot - 1;
  return column + L * g;
}

int CTabSelection::FirstPosition(const CPageLayout& layout) const {
  const int a = EdgePosition(layout, m_anchorPage, m_anchorSlot, m_anchorX, true);
  const int e = EdgePosition(layout, m_endPage, m_endSlot, m_endX, false);
  return std::min(a, e);
}

int CTabSelection::LastPosition(const CPageLayout& layout) const {
  const int a = EdgePosition(layout, m_anchorPage, m_anchorSlot, m_anchorX, true);
  const int e = EdgePosition(layout, m_endPage, m_endSlot, m_endX, false);
  return std::max(a, e) - 1;
}

void CTabSelection::Clear() {
  const bool had = HasSelection();
  Reset();
  // The highlight is an inversion painted over the tablature; a repaint
  // without it is what removes it.
  if (had && m_view) m_view->RepaintAll();
}

void CTabSelection::Reset() {
  m_anchorPage = m_anchorSlot = m_anchorX = -1;
  m_endPage = m_endSlot = m_endX = -1;
  m_anchorY = m_endY = -1;
  m_dragging = false;
  m_wrapped = false;
  m_downward = false;
}
