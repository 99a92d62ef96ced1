#pragma once
// One printed page of the song, shared by printing, print preview and the
// PDF export: the staves of one layout page, its number, and on page 1 the
// song header and the copyright footer. Never the cursor, the selection or
// a page break line.
class CPlektrixDoc;
class CViewFonts;
class IDrawSurface;
class QPagedPaintDevice;
struct ViewMetrics;

// Page `page` (1-based) in the units of the screen, the origin at the top-left
// of the printable area. The metrics are the screen's; only the font descent
// comes from the surface.
void OnPrint(IDrawSurface& dc, const CPlektrixDoc& doc, const ViewMetrics& metrics, int page);

// Paints pages first..last, one sheet each, onto a printer or PDF writer,
// one unit being 0.01 inch of paper. clearLines breaks the string lines
// behind fret numbers, as the screen does when asked. False when the device
// cannot be painted.
bool PaintPages(QPagedPaintDevice& device, const CPlektrixDoc& doc, const CViewFonts& fonts, int first, int last,
                bool clearLines);
