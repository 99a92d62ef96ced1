// Screen drawing of the song: stave lines, tuning names, fret numbers and,
// through each note, its effects. Everything goes through IDrawSurface in
// logical units (0.01 inch, y upward).
#include <string>

#include "model/DrawSurface.h"
#include "model/Note.h"
#include "model/PageRules.h"
#include "model/Stave.h"

namespace {

int PitchOf(const CStave& s) { return s.m_staveSpacing + (s.m_numStrings - 1) * s.m_stringSpacing; }

// Wipes the string line at y where a text starting at x will stand, with two
// units to spare on each side; the band is just thick enough for the line,
// so glyphs above and below the number keep their pixels. The text is taken
// as cw a character, as its placement does (digits share one width), which
// spares a text measurement per note on every repaint.
void ClearLineBehind(IDrawSurface& dc, int x, int y, const std::string& text, int cw) {
  constexpr int kSpare = 2;
  constexpr int kHalfBand = 2;
  const int width = static_cast<int>(text.size()) * cw;
  dc.FillRect(LogicalRect{x - kSpare, y + kHalfBand, x + width + kSpare, y - kHalfBand});
}

}  // namespace

int CStave::FirstVisibleStave(int page, int D, int spp) const {
  return pagerules::FirstVisibleStave(page, D, spp, PitchOf(*this));
}

void CStave::DrawStaves(IDrawSurface& dc, int page, int /*sx*/, int sy, int width, int height, int spp, int cw,
                        int ch) const {
  // The horizontal scroll is the surface's business: glyphs compare x with
  // the stave's fixed right end, so x stays in document terms here.
  const int n = m_numStrings;
  const int sp = m_stringSpacing;
  const int w = m_positionWidth;
  const int H = (n - 1) * sp;
  const int P = PitchOf(*this);
  if (w <= 0 || P <= 0 || spp <= 0) return;
  const int L = 710 / w;
  if (L <= 0) return;

  // Start one stave above the one the window's top edge reaches.
  int m = FirstVisibleStave(page, -sy, spp);
  if (m > 1) m = m - 1;
  int r = m / spp + 1;
  int yt = -(r - 1) * pagerules::kPageHeight - pagerules::kFirstLineDepth - (m - (r - 1) * spp) * P - sy;
  int j = (m - 1) * L;

  const int N = GetPositionCount();
  // At least this many staves; more while a stave's top line still lies
  // within 100 units below the window. Starting up to two staves above the
  // window, the count alone can leave the bottom stave of a short window
  // blank when the loop crosses a page break.
  const int staves = (height + 100) / P + 2;
  if (m_strings.empty() || j >= N) return;

  const int left = pagerules::kStaveLeft;
  const int right = pagerules::kStaveRight;
  const int xBase = left + w / 3;
  for (int k = 0; k < staves || yt >= -(height + 100); ++k) {
    dc.MoveTo(left, yt);
    dc.LineTo(left, yt - H);
    dc.MoveTo(right, yt);
    dc.LineTo(right, yt - H);
    for (int i = 0; i < n; ++i) {
      dc.MoveTo(left, yt - i * sp);
      dc.LineTo(right, yt - i * sp);
    }

    for (int c = 0; c < L; ++c) {
      const int x = xBase + c * w;
      for (int s = 1; s <= n; ++s) {
        const int ys = yt - (s - 1) * sp;
        const CGtrString* str = GetString(s);
        if (!str) continue;
        if (const CNote* note = str->NoteAt(j)) {
          DrawGeometry g;
          g.x = x;
          g.yText = ys + ch / 2 + 2;
          g.y = ys;
          g.w = w;
          g.sp = sp;
          g.S = m_staveSpacing;
          g.string = s;
          g.cw = cw;
          g.ch = ch;
          g.n = n;
          g.spp = spp;
          g.m = m;
          g.page = r;
          note->Draw(dc, g);
        }
        // Only the song's very first stave carries the tuning.
        if (m == 1 && c == 0) dc.TextOut(left - 3 * cw, ys + ch / 2, str->m_noteName);
      }
      if (++j >= N) return;
    }

    if ((m + 1) % spp == 0) {
      const Pen old = dc.SelectPen(Pen{PenStyle::Dotted, 1, Rgb{}});
      yt = yt + (spp - 1) * P - pagerules::kPageHeight;
      dc.MoveTo(0, yt + 100);
      dc.LineTo(width + 300, yt + 100);
      dc.SelectPen(old);
      r = r + 1;
    } else {
      yt = yt - P;
    }
    m = m + 1;
  }
}

void CNote::Draw(IDrawSurface& dc, const DrawGeometry& g) const {
  std::string text = std::to_string(m_fret);
  int base = g.x + g.cw + 1;
  if (m_ghost) {
    text = "(" + text + ")";
    base = g.x + g.cw / 7 + 1;
  }
  const auto put = [&dc, &g](int x, const std::string& t) {
    if (dc.ClearsLinesBehindFrets()) ClearLineBehind(dc, x, g.y, t, g.cw);
    dc.TextOut(x, g.yText, t);
  };
  if (m_fret >= 0 && m_fret <= 9)
    put(base - g.cw / 3, text);
  else if (m_fret >= 10)
    put(base - g.cw, text);
  else if (m_fret == kFretMuffled)
    put(base - g.cw / 3, "x");

  DrawGeometry eg = g;
  eg.string = m_string;
  for (const auto& effect : m_effects)
    if (effect) effect->Draw(dc, eg);
}
