/*
 * Moves the edit cursor through the song while keeping its position, column, stave and page in
 * step. Single moves adjust the fields by one column or stave, through AdvanceStave and
 * RetreatStave at a stave's edge; SetFromPosition and MoveLast compute the place from a position
 * number. Both ways rest on one rule: page 1 holds spp - 1 staves, later pages spp. Draw paints
 * the cursor from the string number and a box the caller supplies.
 */
#include "view/TabCursor.h"

#include <algorithm>

namespace {
// First position of stave `stave` on page `page`; page 1 loses its first
// slot to the song header.
int FirstPositionOfStave(int page, int stave, int spp, int L) {
  if (page <= 1) return L * (stave - 1);
  // With L = 10 and spp = 4, page 2 stave 1 starts at 10 * 3 = 30 and page 3 stave 1 at 10 * 7 =
  // 70.
  return L * ((spp - 1) + (page - 2) * spp + stave - 1);
}
}  // namespace

// g counts staves from 0 through the whole song, and the added 1 stands for the header's slot.
// With L = 10 and spp = 4, position 35 gives column 5, g = 3, page 2, stave 1. If L or spp is not
// positive, the string and position are stored but the place stays as it was.
void CTabCursor::SetFromPosition(int string, int position, int spp, int L) {
  m_string = string;
  m_position = position;
  if (L <= 0 || spp <= 0) return;
  m_column = position % L;
  const int g = position / L;
  m_page = (g + 1) / spp + 1;
  m_stave = (g + 1) % spp + (m_page > 1 ? 1 : 0);
}

// Stores the values unchecked; the caller must pass a column, page and stave that belong to the
// position.
void CTabCursor::SetAll(int position, int column, int page, int stave) {
  m_position = position;
  m_column = column;
  m_page = page;
  m_stave = stave;
}

void CTabCursor::AdvanceStave(int spp) {
  if ((m_page == 1 && m_stave >= spp - 1) || m_stave >= spp) {
    ++m_page;
    m_stave = 1;
  } else {
    ++m_stave;
  }
}

// Callers must refuse the step at page 1, stave 1, where this would reach stave 0.
void CTabCursor::RetreatStave(int spp) {
  if (m_stave == 1 && m_page == 2) {
    m_page = 1;
    m_stave = spp - 1;
  } else if (m_stave == 1 && m_page > 2) {
    --m_page;
    m_stave = spp;
  } else {
    --m_stave;
  }
}

bool CTabCursor::MoveNext(int L, int N, int spp) {
  if (m_position >= N - 1) return false;
  if (m_column < L - 1) {
    ++m_column;
  } else {
    m_column = 0;
    AdvanceStave(spp);
  }
  ++m_position;
  return true;
}

bool CTabCursor::MovePrevious(int L, int spp) {
  if ((m_column == 0 && m_stave == 1 && m_page == 1) || m_position <= 0) return false;
  if (m_column > 0) {
    --m_column;
  } else {
    m_column = L - 1;
    RetreatStave(spp);
  }
  --m_position;
  return true;
}

// A successful move also returns to string 1; at the first position the string is left alone.
bool CTabCursor::MoveFirst() {
  if (m_column == 0 && m_stave == 1 && m_page == 1) return false;
  m_column = 0;
  m_stave = 1;
  m_page = 1;
  m_position = 0;
  m_string = 1;
  return true;
}

bool CTabCursor::MoveLast(int L, int N, int spp) {
  if (L <= 0 || spp <= 0 || N <= 0) return false;
  // Rounds up to count the staves needed. With N = 35, L = 10 and spp = 4, t is 4, then 5 with the
  // header slot: page 2, stave 1, column 34 - 30 = 4.
  int t = (N + L - 1) / L;
  if (t > spp - 1) ++t;  // the header takes the first slot of page 1
  const int page = (t + spp - 1) / spp;
  const int stave = t - (page - 1) * spp;
  const int column = (N - 1) - FirstPositionOfStave(page, stave, spp, L);
  const bool changed = page != m_page || stave != m_stave || column != m_column;
  m_page = page;
  m_stave = stave;
  m_column = column;
  m_position = N - 1;
  return changed;
}

bool CTabCursor::MoveNextString(int n) {
  m_string = m_string >= n ? 1 : m_string + 1;
  return true;
}

bool CTabCursor::MovePreviousString(int n) {
  // The minimum brings a string number above n back into range: from 6 with n = 4 it goes to 4.
  m_string = m_string <= 1 ? n : std::min(m_string - 1, n);
  return true;
}

bool CTabCursor::MoveStartOfStave() {
  if (m_column == 0) return false;
  m_position -= m_column;
  m_column = 0;
  return true;
}

bool CTabCursor::MoveEndOfStave(int L, int N, int /*spp*/) {
  const int startColumn = m_column;
  if (m_column != L - 1) {
    // Goes to the last column first and is pulled back below if the song ends sooner. With L = 10
    // and N = 35, position 32 becomes 39, then 34 in column 4.
    m_position += L - 1 - m_column;
    m_column = L - 1;
  }
  if (m_position >= N) {
    // The stave holding the end position is short.
    m_position = N - 1;
    m_column = m_position % L;
  }
  return m_column != startColumn;
}

bool CTabCursor::MoveNextStave(int L, int N, int spp) {
  if (L <= 0 || m_position / L >= (N - 1) / L) return false;
  const int oldStave = m_stave;
  const int oldPage = m_page;
  AdvanceStave(spp);
  m_position += L;
  // The stave below may be short: with L = 10 and N = 35, position 27 becomes 37, then 34 in
  // column 4. The check at the top ensures that the clamped position still lies in that stave.
  if (m_position > N - 1) {
    m_position = N - 1;
    m_column = m_position % L;
  }
  return m_stave != oldStave || m_page != oldPage;
}

bool CTabCursor::MovePreviousStave(int spp, int L) {
  if (m_stave == 1 && m_page == 1) return false;
  RetreatStave(spp);
  m_position -= L;
  return true;
}

void CTabCursor::Draw(IDrawSurface& dc, const LogicalRect& box, bool atEnd, int sp, int fh) const {
  Pen pen;
  pen.style = PenStyle::Solid;
  pen.width = 1;
  pen.color = atEnd ? kEndColor : kColor;
  const Pen old = dc.SelectPen(pen);

  // y grows upward, so lower strings subtract. With box.top -100 and sp 10, string 3 puts the
  // frame's upper edge at -120.
  const int a = box.top - (m_string - 1) * sp;
  const int b = a - fh;
  dc.MoveTo(box.left, a);
  dc.LineTo(box.right, a);
  dc.MoveTo(box.left, b);
  dc.LineTo(box.right, b);

  const int mid = box.left + (box.right - box.left) / 2;
  dc.MoveTo(mid, box.top);
  dc.LineTo(mid, a);
  dc.MoveTo(mid, b);
  dc.LineTo(mid, box.bottom);

  dc.SelectPen(old);
}
