#pragma once
// The selection: a run of consecutive positions, all strings, between an
// anchor edge and a moving end edge. An edge is a column boundary of one
// stave: the page counted from 0, the stave slot on that page and the x of
// the column's left edge (x = 51 + L * w is a stave's right end).
//
// The highlight is drawn by the view's paint as the inversion of the bands
// HighlightRects() gives, so it always matches the selection; a gesture step
// only invalidates the bands that changed.
#include <vector>

#include "view/PageLayout.h"

class CPlektrixView;
class CTabCursor;

class CTabSelection {
 public:
  explicit CTabSelection(CPlektrixView* view = nullptr) : m_view(view) {}

  // Anchors a new selection at document point (x, D), D the depth below the
  // top of page 1. On a hit both edges lie on the hit column's left edge and
  // result tells where the point fell; without a hit nothing else changes.
  bool HitTest(const CPageLayout& layout, int x, int D, HitResult& result);
  // One drag step towards document point (x, D): at most one column step
  // and then at most one stave step.
  void ExtendTo(int x, int D);
  // Left button released: the cursor goes to the end that moved.
  void EndMouseGesture();

  // Shift pressed: a new keyboard gesture anchored on the cursor's column
  // edge. A selection already made stays until the first Shift+arrow, so
  // that Shift+Delete can still cut it.
  void BeginKeyboardGesture(const CPageLayout& layout, const CTabCursor& cursor);
  // Drops any selection and anchors on the cursor's column edge.
  void AnchorAtCursor(const CPageLayout& layout, const CTabCursor& cursor);
  // Shift+arrows: the matching cursor move, then the end edge follows it.
  void ExtendRight();
  void ExtendLeft();
  void ExtendDown();
  void ExtendUp();
  // Shift released.
  void EndKeyboardGesture();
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
  bool IsForward(const CPageLayout& layout) const;

  // The highlight: one band per selected stave row, in document units (y
  // upward, top > bottom). Empty without a selection.
  std::vector<LogicalRect> HighlightRects(const CPageLayout& layout) const;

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
  // Shift went down over an existing selection: anchor at the next step.
  bool m_anchorDeferred = false;

 private:
  // The keyboard steps anchor first when Shift found a selection.
  void AnchorIfDeferred();
  // Position index of an edge; the anchor's column is taken as at most
  // L - 1, the end edge may stand on a stave's right end (column L).
  static int EdgePosition(const CPageLayout& layout, int page, int slot, int x, bool limitColumn);
  // Global stave index of a slot and back.
  static int StaveIndex(const CPageLayout& layout, int page, int slot);
  static void SlotOfStave(const CPageLayout& layout, int g, int& page, int& slot);
  // The cursor's column edge on its own stave.
  void EndAtCursor();
  // The first step of a gesture hides the cursor until the gesture ends.
  void HideCursorIfPending();
  // Invalidates the bands that differ from before.
  void Repaint(const std::vector<LogicalRect>& before) const;
  // The cursor onto the end that moved; shows it again.
  void FinishGesture();
  // Keeps the cursor box, a little lowered, in the window.
  void ScrollCursorIntoView() const;
};
