/*
 * Draws the song header and a window's worth of staves through the surface interface, and converts
 * the album name to upper case byte by byte. RenderScreen selects the tablature font, calls
 * DrawHeader while the window is near the top, then hands the staves to the song. Both drawing
 * functions put back the font they found.
 */
#include "view/Rendering.h"

#include "model/DrawSurface.h"
#include "model/PageRules.h"
#include "model/PlektrixDoc.h"

std::string UpperCase1252(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    // char may be signed, which would make accented bytes negative, so they would miss the ranges
    // below. 0xE9 (é) becomes 0xC9.
    const auto c = static_cast<unsigned char>(ch);
    unsigned char u = c;
    if (c >= 'a' && c <= 'z')
      u = static_cast<unsigned char>(c - 0x20);
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)  // à..þ except the division sign
      u = static_cast<unsigned char>(c - 0x20);
    else if (c == 0x9A || c == 0x9C || c == 0x9E)  // š œ ž
      u = static_cast<unsigned char>(c - 0x10);
    else if (c == 0xFF)  // ÿ
      u = 0x9F;
    ch = static_cast<char>(u);
  }
  return out;
}

// y grows upward, so lines step down by subtraction, and an empty field takes no room. With
// titleLine 30, a printed title sits at -60 and the artist at -92.
void DrawHeader(IDrawSurface& dc, const CPlektrixDoc& doc, const ViewMetrics& metrics, int sy, bool printing) {
  constexpr int kLeft = pagerules::kStaveLeft;
  int y0 = printing ? -60 : -60 - sy;
  if (!doc.m_title.empty()) {
    const FontRole old = dc.SelectFont(FontRole::Title);
    dc.TextOut(kLeft, y0, doc.m_title);
    dc.SelectFont(old);
    y0 -= metrics.titleLine + 2;
  }
  if (!doc.m_artist.empty()) {
    const FontRole old = dc.SelectFont(FontRole::Artist);
    dc.TextOut(kLeft, y0, doc.m_artist);
    dc.SelectFont(old);
    y0 -= metrics.artistLine + 2;
  }
  const FontRole old = dc.SelectFont(FontRole::Attributes);
  if (!doc.m_album.empty()) {
    dc.TextOut(kLeft, y0, "From the album " + UpperCase1252(doc.m_album));
    y0 -= metrics.attributesLine + 1;
  }
  if (!doc.m_writtenBy.empty()) {
    dc.TextOut(kLeft, y0, "Written by " + doc.m_writtenBy);
    y0 -= metrics.attributesLine + 1;
  }
  if (!doc.m_transcribedBy.empty()) dc.TextOut(kLeft, y0, "Transcribed by " + doc.m_transcribedBy);
  dc.SelectFont(old);
}

void RenderScreen(IDrawSurface& dc, const CPlektrixDoc& doc, const ViewMetrics& metrics, int sx, int sy, int width,
                  int height) {
  const FontRole old = dc.SelectFont(FontRole::Tab);
  // sy is zero or negative, while CurrentPage takes a depth counted downward.
  const int page = pagerules::CurrentPage(-sy);
  if (sy > -145) DrawHeader(dc, doc, metrics, sy, false);
  doc.m_song.DrawStaves(dc, page, sx, sy, width, height, doc.m_stavesPerPage, metrics.cw, metrics.ch);
  dc.SelectFont(old);
}
