// Drawing of the song on screen and on paper: stave lines, tuning names,
// fret numbers and, through each note, its effects. Everything goes through
// IDrawSurface in logical units (0.01 inch, y upward).
#include <string>

#include "model/DrawSurface.h"
#include "model/Note.h"
#include "model/PageRules.h"
#include "model/Stave.h"

namespace {

int PitchOf(const CStave& s) { return s.m_staveSpacing + (s.m_numStrings - 1) * s.m_stringSpacing; }

// Positions on one stave line: as many as fit its width.
int PositionsPerStave(const CStave& s) {
  return (pagerules::kStaveRight - pagerules::kStaveLeft) / s.m_positionWidth;
}

// The values every note of a stave is drawn with, besides its place.
DrawGeometry StaveGeometry(const CStave& song, int spp, int cw, int ch, int m, int page) {
  DrawGeometry g;
  g.w = song.m_positionWidth;
  g.sp = song.m_stringSpacing;
  g.S = song.m_staveSpacing;
  g.cw = cw;
  g.ch = ch;
  g.n = song.m_numStrings;
  g.spp = spp;
  g.m = m;
  g.page = page;
  return g;
}

// One stave whose top line is at yt, from position j on: its lines (always
// the full width), then column by column every note, the fret text's top
// `raise` units above the cell's centre on the string line. Stave 1 also
// gets the tuning. Returns false when the song ended within the stave.
bool DrawOneStave(const CStave& song, IDrawSurface& dc, DrawGeometry g, int yt, int& j, int raise) {
  const int n = song.m_numStrings;
  const int sp = song.m_stringSpacing;
  const int w = song.m_positionWidth;
  const int H = (n - 1) * sp;
  const int left = pagerules::kStaveLeft;
  const int right = pagerules::kStaveRight;
  const int L = PositionsPerStave(song);
  const int N = song.GetPositionCount();
  dc.MoveTo(left, yt);
  dc.LineTo(left, yt - H);
  dc.MoveTo(right, yt);
  dc.LineTo(right, yt - H);
  for (int i = 0; i < n; ++i) {
    dc.MoveTo(left, yt - i * sp);
    dc.LineTo(right, yt - i * sp);
  }

  const int xBase = left + w / 3;
  for (int c = 0; c < L; ++c) {
    const int x = xBase + c * w;
    for (int s = 1; s <= n; ++s) {
      const int ys = yt - (s - 1) * sp;
      const CGtrString* str = song.GetString(s);
      if (!str) continue;
      if (const CNote* note = str->NoteAt(j)) {
        g.x = x;
        g.yText = ys + g.ch / 2 + raise;
        g.y = ys;
        g.string = s;
        note->Draw(dc, g);
      }
      // Only the song's very first stave carries the tuning.
      if (g.m == 1 && c == 0) dc.TextOut(left - 3 * g.cw, ys + g.ch / 2, str->m_noteName);
    }
    if (++j >= N) return false;
  }
  return true;
}

// Drawing is possible only with a layout that gives whole staves.
bool CanDraw(const CStave& song, int spp) {
  return song.m_positionWidth > 0 && PositionsPerStave(song) > 0 && PitchOf(song) > 0 && spp > 0 &&
         !song.m_strings.empty();
}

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
  if (!CanDraw(*this, spp)) return;
  const int P = PitchOf(*this);
  const int L = PositionsPerStave(*this);

  // Start one stave above the one the window's top edge reaches.
  int m = FirstVisibleStave(page, -sy, spp);
  if (m > 1) m = m - 1;
  int r = m / spp + 1;
  int yt = -(r - 1) * pagerules::kPageHeight - pagerules::kFirstLineDepth - (m - (r - 1) * spp) * P - sy;
  int j = (m - 1) * L;
  if (j >= GetPositionCount()) return;

  // At least this many staves; more while a stave's top line still lies
  // within 100 units below the window. Starting up to two staves above the
  // window, the count alone can leave the bottom stave of a short window
  // blank when the loop crosses a page break.
  const int staves = (height + 100) / P + 2;
  for (int k = 0; k < staves || yt >= -(height + 100); ++k) {
    // On screen the fret text stands 2 units higher than on paper.
    if (!DrawOneStave(*this, dc, StaveGeometry(*this, spp, cw, ch, m, r), yt, j, 2)) return;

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

void CStave::DrawPage(IDrawSurface& dc, int page, int spp, int cw, int ch) const {
  if (!CanDraw(*this, spp) || page < 1) return;
  const int P = PitchOf(*this);
  const int L = PositionsPerStave(*this);
  // Page 1 gives its slot 0 to the header.
  int m = page == 1 ? 1 : spp * (page - 1);
  const int staves = page == 1 ? spp - 1 : spp;
  int yt = page == 1 ? -pagerules::kFirstLineDepth - P : -pagerules::kFirstLineDepth;
  int j = (m - 1) * L;
  if (j >= GetPositionCount()) return;

  // Comments that wrapped off the previous page's last stave continue here,
  // at the top of this sheet, instead of falling below the previous one.
  if (page > 1) DrawCarriedOverComments(dc, m - 1, yt + pagerules::kPageHeight - (spp - 1) * P, spp, cw, ch, page - 1);

  for (int k = 0; k < staves; ++k) {
    if (!DrawOneStave(*this, dc, StaveGeometry(*this, spp, cw, ch, m, page), yt, j, 0)) return;
    yt -= P;
    m += 1;
  }
}

void CStave::DrawCarriedOverComments(IDrawSurface& dc, int m, int yt, int spp, int cw, int ch, int page) const {
  const int L = PositionsPerStave(*this);
  const int N = GetPositionCount();
  DrawGeometry g = StaveGeometry(*this, spp, cw, ch, m, page);
  for (int c = 0, j = (m - 1) * L; c < L && j < N; ++c, ++j) {
    g.x = pagerules::kStaveLeft + m_positionWidth / 3 + c * m_positionWidth;
    for (int s = 1; s <= m_numStrings; ++s) {
      const CNote* note = NoteAt(j, s);
      if (!note) continue;
      g.y = yt - (s - 1) * m_stringSpacing;
      g.string = note->m_string;
      for (const auto& effect : note->m_effects)
        if (const auto* comment = dynamic_cast<const CComment*>(effect.get())) comment->DrawCarriedOver(dc, g);
    }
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
