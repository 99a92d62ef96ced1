#pragma once
// The selection: a run of consecutive positions, all strings, between an
// anchor edge and a moving end edge. An edge is a column boundary of one
// stave: the page counted from 0, the stave slot on that page and the x of
// the column's left edge. Only anchoring is built so far; until the edges can
// move apart, no selection ever exists.
#include "view/PageLayout.h"

class CPlektrixView;
class CTabCursor;

class CTabSelection {
 public:
  explicit CTabSelection(CPlektrixView* view = nullptr) : m_view(view) {}

  // Anchors a new selection at document point (x, D), D the depth below the
  // top of page 1. On a hit both edges lie on the hit column's left edge and
  // result tells where the point fell; without a hit nothing changes.
  bool HitTest(const CPageLayout& layout, int x, int D, HitResult& result);
  // Shift pressed: a new keyboard gesture anchored on the cursor's column edge.
  void AnchorAtCursor(const CPageLayout& layout, const CTabCursor& cursor);
  // Forgets the anchor so that no drag can grow from it (a click on the end
  // position starts no selection).
  void DropAnchor();

  bool HasSelection() const {
    return m_anchorX != m_endX || m_anchorSlot != m_endSlot || m_anchorPage != m_endPage;
  }
  bool IsDragging() const { return m_dragging; }
  // First and last selected position (only meaningful with a selection):
  // a forward selection ends just before the end edge, a backward one
  // begins at it.
  int FirstPosition(const CPageLayout& layout) const;
  int LastPosition(const CPageLayout& layout) const;

  // Removes the highlight from the screen and resets.
  void Clear();
  // Back to the initial values without painting.
  void Reset();

  CPlektrixView* m_view = nullptr;
  int m_anchorPage = -1, m_anchorSlot = -1, m_anchorX = -1;
  int m_endPage = -1, m_endSlot = -1, m_endX = -1;
  int m_anchorY = -1, m_endY = -1;
  bool m_dragging = false;
  bool m_hideCursorPending = true;
  bool m_wrapped = false;
  bool m_downward = false;

 private:
  // Position index of an edge; the anchor's column is taken as at most
  // L - 1, the end edge may stand on a stave's right end (column L).
  static int EdgePosition(const CPageLayout& layout, int page, int slot, int x, bool limitColumn);
};
