/*
 * Turns drawing calls into records appended to the list for their kind, with the state they
 * depended on: lines and curves carry the pen selected at that moment, texts the font. MoveTo and
 * LineTo share a current point, and the queries search the recorded lists.
 */
#include "view/RecordingSurface.h"

// Empties the records but keeps the pen, font, current point and metrics, so later calls carry on
// from the same state.
void CRecordingSurface::Clear() {
  lines.clear();
  texts.clear();
  beziers.clear();
  pictures.clear();
  fills.clear();
}

Pen CRecordingSurface::SelectPen(const Pen& pen) {
  Pen old = m_pen;
  m_pen = pen;
  return old;
}

FontRole CRecordingSurface::SelectFont(FontRole font) {
  FontRole old = m_font;
  m_font = font;
  return old;
}

void CRecordingSurface::MoveTo(int x, int y) {
  m_x = x;
  m_y = y;
}

void CRecordingSurface::LineTo(int x, int y) {
  lines.push_back({m_x, m_y, x, y, m_pen});
  m_x = x;
  m_y = y;
}

void CRecordingSurface::TextOut(int x, int y, const std::string& text) { texts.push_back({x, y, m_font, text}); }

// Counts bytes: a text of three bytes at width 5 measures 15.
int CRecordingSurface::TextExtent(const std::string& text) {
  return static_cast<int>(text.size()) * m_metrics[Index(m_font)].charWidth;
}

int CRecordingSurface::FontDescent() { return m_metrics[Index(m_font)].descent; }

void CRecordingSurface::PolyBezier(const LogicalPoint pts[4]) {
  // A curve neither uses nor moves the current point.
  beziers.push_back({{pts[0], pts[1], pts[2], pts[3]}, m_pen});
}

void CRecordingSurface::DrawPicture(PictureId picture, int x, int y, bool transparent) {
  pictures.push_back({picture, x, y, transparent});
}

void CRecordingSurface::FillRect(const LogicalRect& rect) { fills.push_back(rect); }

std::vector<CRecordingSurface::Text> CRecordingSurface::TextsEqual(const std::string& text) const {
  std::vector<Text> found;
  for (const Text& t : texts)
    if (t.text == text) found.push_back(t);
  return found;
}

// Direction counts: a line drawn from the other end does not match. The pen is ignored.
bool CRecordingSurface::HasLine(int x1, int y1, int x2, int y2) const {
  for (const Line& l : lines)
    if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2) return true;
  return false;
}
