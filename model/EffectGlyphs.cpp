// The glyph of every effect kind, drawn beside the note that carries it, on
// screen and on paper alike. Logical units, y upward; every division
// truncates toward zero, as the layout's integer arithmetic does elsewhere.
#include <string>

#include "model/DrawSurface.h"
#include "model/Effect.h"
#include "model/PageRules.h"

namespace {

constexpr Pen kPen2{PenStyle::Solid, 2, Rgb{}};
constexpr Pen kPen4{PenStyle::Solid, 4, Rgb{}};

// The levels and places every glyph is measured from, computed afresh in
// each call: the font descent comes from the surface being drawn on.
struct Frame {
  int x, y, w, sp, cw, ch, n, s;
  int d;       // descent of the current (tablature) font
  int top;     // the stave's top line
  int bot;     // its bottom line
  int T;       // one string spacing above the top line
  int A1, A2, A3;  // label rows above the stave (tops of text cells)
  int B;       // label row below the stave
  bool upper;  // the note is on the upper half of the strings
  int xa, xb;  // start and end x of bends; xa also starts slide lines
  int yn;      // start height of bends

  Frame(IDrawSurface& dc, const DrawGeometry& g)
      : x(g.x), y(g.y), w(g.w), sp(g.sp), cw(g.cw), ch(g.ch), n(g.n), s(g.string), d(dc.FontDescent()) {
    top = y + (s - 1) * sp;
    bot = top - (n - 1) * sp;
    T = y + s * sp;
    A1 = T + ch - d + 2;
    A2 = T + 2 * ch - d + 2;
    A3 = T + 3 * ch - d + 2;
    upper = s < n / 2 + 1;
    B = y - (n - s + 1) * sp + d + 2;
    xa = x + cw + w / 5 + 4;
    xb = x + w - cw - 2;
    yn = y + sp / 4;
  }
};

void Line(IDrawSurface& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

void Curve(IDrawSurface& dc, LogicalPoint a, LogicalPoint c1, LogicalPoint c2, LogicalPoint b) {
  const LogicalPoint pts[4] = {a, c1, c2, b};
  dc.PolyBezier(pts);
}

void UpArrow(IDrawSurface& dc, int p, int q) {
  Line(dc, p, q, p - 1, q - 3);
  Line(dc, p, q, p + 1, q - 3);
}

void DownArrow(IDrawSurface& dc, int p, int q) {
  Line(dc, p, q, p - 1, q + 3);
  Line(dc, p, q, p + 1, q + 3);
}

// The arc of a hammer-on or pull-off towards the next column: over the upper
// strings it bows upward, under the lower ones downward.
void TieArc(IDrawSurface& dc, const Frame& f) {
  const int y0 = f.upper ? f.y + f.ch / 2 : f.y + f.d - f.ch / 2;
  const int yc = f.upper ? y0 + f.sp / 3 : y0 - f.sp / 3;
  const int x0 = f.x + 2 * f.cw + 4;
  Curve(dc, {x0, y0}, {x0 + f.w / 5, yc}, {f.x + f.w - f.w / 5, yc}, {f.x + f.w, y0});
}

// Direction 0 slides up (the line rises), anything else down.
void SlideLine(IDrawSurface& dc, const Frame& f, int direction) {
  const int rise = direction == 0 ? f.sp / 5 : -(f.sp / 5);
  Line(dc, f.xa, f.y - rise, f.x + f.w - f.cw, f.y + rise);
}

int TieLabelLevel(const Frame& f) { return f.upper ? f.A1 : f.B; }

// k - 1 separate two-unit segments, the first one going down; nothing when
// the column is too narrow (k <= 1).
void Zigzag(IDrawSurface& dc, const Frame& f, int x0, int y0, int amplitude) {
  const int k = (f.w - 2 * f.cw) / 2;
  if (k <= 1) return;
  int yi = y0;
  for (int i = 0; i < k - 1; ++i) {
    const int next = i % 2 == 0 ? yi - amplitude : yi + amplitude;
    Line(dc, x0 + 2 * i, yi, x0 + 2 * i + 2, next);
    yi = next;
  }
}

// The two dots of a repeat sign, between strings 1-2 and 3-4 with four or
// five strings, between 2-3 and 4-5 with six or seven.
void RepeatDots(IDrawSurface& dc, const Frame& f, int xd) {
  int yd = f.top - f.sp / 2;
  if (f.n > 5) yd -= f.sp;
  const Pen old = dc.SelectPen(kPen4);
  Line(dc, xd, yd, xd, yd);
  Line(dc, xd, yd - 2 * f.sp, xd, yd - 2 * f.sp);
  dc.SelectPen(old);
}

void StaveLine(IDrawSurface& dc, const Frame& f, int xl) { Line(dc, xl, f.top, xl, f.bot); }

void ThickStaveLine(IDrawSurface& dc, const Frame& f, int xl) {
  const Pen old = dc.SelectPen(kPen2);
  Line(dc, xl, f.top - 1, xl, f.bot + 1);
  dc.SelectPen(old);
}

// Screen copies a picture whole; paper gets its black pixels only.
void Picture(IDrawSurface& dc, PictureId id, int x, int y) { dc.DrawPicture(id, x, y, dc.IsPrinting()); }

void TremoloBarTexts(IDrawSurface& dc, const Frame& f, int xm, const std::string& text) {
  dc.TextOut(xm - f.cw / 2 - 2, f.A1, text);
  dc.TextOut(xm - 2 * f.cw - 2, f.A1 + f.ch, "Trem.");
}

// The rest of a comment, from its k-th character, at column 0 of the next
// stave: the same height above it, and that stave is on the next page when
// this one ends its page. The rest is not wrapped again.
void CommentRest(IDrawSurface& dc, const Frame& f, const DrawGeometry& g, const std::string& text, std::size_t k) {
  if (k >= text.size()) return;
  const int pitch = g.S + (g.n - 1) * g.sp;
  const int y = CComment::WrapsToNextPage(g) ? f.A3 + (g.spp - 1) * pitch - pagerules::kPageHeight : f.A3 - pitch;
  dc.TextOut(pagerules::kStaveLeft + f.w / 3, y, text.substr(k));
}

}  // namespace

// ---- text labels

void CPalmMute::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  dc.TextOut(f.x, f.A2, "P.M.");
}

void CHarmonicNatural::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  dc.TextOut(f.x, f.A2, "N.H.");
}

void CHarmonicArtificial::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  dc.TextOut(f.x, f.A2, "A.H.");
}

void CTap::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  dc.TextOut(f.x + f.cw + 1, f.A1, "T");
}

// ---- bends

void CBend::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  // Leaves the note flat and rises steeply to the reference line.
  const int rise = f.T - f.yn;
  Curve(dc, {f.xa, f.yn}, {f.xb - (f.xb - f.xa) / 2, f.yn + rise / 5},
        {f.xb - (f.xb - f.xa) / 10, f.yn + rise / 5 + rise / 2}, {f.xb, f.T});
  UpArrow(dc, f.xb, f.T);
  // The label ends about 2 units right of the arrow's tip.
  const int k = static_cast<int>(m_text.size());
  dc.TextOut(f.xb - f.cw * k + 2, f.A1, m_text);
}

void CBendPreBend::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  Line(dc, f.xa, f.yn, f.xa, f.T);
  UpArrow(dc, f.xa, f.T);
  dc.TextOut(f.xa - 2 * f.cw, f.A1, m_text);
}

void CBendPreBendRelease::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  Line(dc, f.xa, f.yn, f.xa, f.T);
  const int fall = f.yn - f.T;
  Curve(dc, {f.xa, f.T}, {f.xb - (f.xb - f.xa) / 2, f.T + fall / 5},
        {f.xb - (f.xb - f.xa) / 13, f.T + fall / 5 + fall / 2}, {f.xb, f.yn});
  DownArrow(dc, f.xb, f.yn);
  dc.TextOut(f.xa - 2 * f.cw, f.A1, m_text);
}

void CBendRelease::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  const int x0 = f.x - 5;
  Curve(dc, {x0, f.T}, {f.x + f.cw + f.w / 5 + 6, f.T}, {f.xb - (f.xb - x0) / 13, f.T + (f.yn - f.T) / 2},
        {f.xb, f.yn});
  DownArrow(dc, f.xb, f.yn);
}

void CBendHoldBend::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  for (int u = f.x - 2; u < f.x + f.w - 2; u += 6) Line(dc, u, f.T, u + 3, f.T);
}

// ---- ties and slides

void CHammerOn::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  TieArc(dc, f);
  dc.TextOut(f.x + f.cw + f.w / 2, TieLabelLevel(f), "H");
}

void CPullOff::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  TieArc(dc, f);
  dc.TextOut(f.x + f.cw + f.w / 2, TieLabelLevel(f), "P");
}

void CSlide::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  SlideLine(dc, f, m_direction);
  dc.TextOut(f.x + f.w / 2 - 2, TieLabelLevel(f), "Sl.");
}

void CLegatoSlide::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  SlideLine(dc, f, m_direction);
  TieArc(dc, f);
  dc.TextOut(f.x + f.w / 2 - 2, TieLabelLevel(f), "Sl.");
}

void CPickSlide::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  // Two units above the second string line, whichever string carries it.
  const int c0 = f.y + (f.s - 2) * f.sp + 2;
  Line(dc, f.x + 2 * f.cw, c0, f.x + f.w - f.cw, c0 - f.sp);
  dc.TextOut(f.x, f.A1, "Pick Sl.");
  dc.TextOut(f.x, c0 + f.ch / 2, "x");
}

// ---- lines above the stave

void CDash::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  const int h = f.T + 2 * f.ch - f.ch / 2;
  for (int u = f.x - 4; u < f.x + f.w - 2; u += 6) Line(dc, u, h, u + 3, h);
}

void CDashEnd::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  const int h = f.T + 2 * f.ch - f.ch / 2;
  int u = f.x - 4;
  for (; u < f.x + f.w / 2; u += 6) Line(dc, u, h, u + 3, h);
  Line(dc, u, h - 2, u, h + 2);
}

void CVibrato::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  Zigzag(dc, f, f.x + 2 * f.cw + 2, f.T + 2, 2);
}

void CVibratoWide::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  Zigzag(dc, f, f.x + 2 * f.cw + 2, f.T + 4, 4);
}

void CTrill::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  Zigzag(dc, f, f.x + 2 * f.cw + 5, f.T + 5, 2);
  dc.TextOut(f.x + f.w / 7, f.A1, "tr");
}

// ---- tremolo-bar column items

void CTremoloDip::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  const int xl = f.x + 2 * f.cw, xr = f.x + f.w - f.cw, xm = f.x + 2 * f.cw + (f.w - 3 * f.cw) / 2;
  const int yh = f.top - f.ch / 2, yl = f.top - 2 * f.sp;
  Line(dc, xl, yh, xm, yl);
  Line(dc, xm, yl, xr, yh);
  TremoloBarTexts(dc, f, xm, m_text);
}

void CTremoloDive::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  const int xl = f.x + 2 * f.cw, xr = f.x + f.w - f.cw, xm = f.x + 2 * f.cw + (f.w - 3 * f.cw) / 2;
  Line(dc, xl, f.top - f.ch / 2, xr, f.top - 2 * f.sp);
  TremoloBarTexts(dc, f, xm, m_text);
}

// ---- separators

void CSeparatorBar::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  StaveLine(dc, f, f.x + 2 * f.cw);
}

void CSeparatorDoubleBar::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  StaveLine(dc, f, f.x + 2 * f.cw);
  StaveLine(dc, f, f.x + 2 * f.cw + 4);
}

void CSeparatorRepeatStart::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  ThickStaveLine(dc, f, f.x + 2 * f.cw - 1);
  StaveLine(dc, f, f.x + 2 * f.cw + 4);
  RepeatDots(dc, f, f.x + 2 * f.cw + 10);
  dc.TextOut(f.x + f.cw + 1, f.A1, std::to_string(m_count) + "x");
}

void CSeparatorRepeatEnd::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  StaveLine(dc, f, f.x + f.cw + 6);
  ThickStaveLine(dc, f, f.x + f.cw + 12);
  RepeatDots(dc, f, f.x + f.cw);
}

// ---- pictures

void CTempo::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  Picture(dc, PictureId::Crotchet, f.x, f.T + 2 * f.ch);
  dc.TextOut(f.x + 10, f.T + 3 * f.ch, "=" + std::to_string(m_tempo));
}

void CTremolo::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  Picture(dc, PictureId::Slashes, f.x, f.T + f.ch / 2 - 2);
}

// ---- comments

std::size_t CComment::FittingLength(IDrawSurface& dc, int x, int cw) const {
  constexpr int right = pagerules::kStaveRight;
  if (x + dc.TextExtent(m_text) <= right + cw / 2) return m_text.size();
  // The first part ends with the character that crosses the stave's end.
  for (std::size_t k = 1; k < m_text.size(); ++k)
    if (x + dc.TextExtent(m_text.substr(0, k)) > right) return k;
  return m_text.size();
}

void CComment::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  const std::size_t k = FittingLength(dc, f.x, f.cw);
  dc.TextOut(f.x, f.A3, m_text.substr(0, k));
  // A printed page would lose a rest that belongs on the next sheet; that
  // sheet draws it instead (DrawCarriedOver).
  if (!(dc.IsPrinting() && WrapsToNextPage(g))) CommentRest(dc, f, g, m_text, k);
}

void CComment::DrawCarriedOver(IDrawSurface& dc, const DrawGeometry& g) const {
  const Frame f(dc, g);
  CommentRest(dc, f, g, m_text, FittingLength(dc, f.x, f.cw));
}
