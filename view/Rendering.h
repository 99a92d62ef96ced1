#pragma once
// The screen drawing the view, the printout and the benchmark share: the
// song header and a whole window's worth of tablature. Toolkit-free; it
// draws through IDrawSurface only.
#include <string>

class CPlektrixDoc;
class IDrawSurface;

// Measured text metrics, in logical units (see CViewFonts::Measure).
struct ViewMetrics {
  int cw = 0;              // tablature character width
  int ch = 0;              // tablature cell height less external leading
  int titleLine = 0;       // full cell height of the title font
  int artistLine = 0;      // full cell height of the artist font
  int attributesLine = 0;  // attributes cell height less external leading
};

// Windows-1252 text in upper case, accented letters included.
std::string UpperCase1252(const std::string& text);

// The song header in slot 0 of page 1. Its first line's top is at y = -60 on
// paper; on screen at -60 - sy, sy (<= 0) being the window top's document y.
void DrawHeader(IDrawSurface& dc, const CPlektrixDoc& doc, const ViewMetrics& metrics, int sy, bool printing);

// What the screen shows for a window of width x height logical units whose
// top-left lies at document (sx, sy): the header while the window top is
// less than 145 units below page 1's top, then the staves near the window.
// y is drawn relative to the window top; x stays in document terms (the
// surface applies the horizontal scroll). Leaves the tablature font selected
// as it found it.
void RenderScreen(IDrawSurface& dc, const CPlektrixDoc& doc, const ViewMetrics& metrics, int sx, int sy, int width,
                  int height);
