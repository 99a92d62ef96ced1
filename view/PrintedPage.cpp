#include "view/PrintedPage.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <string>

#include "model/DrawSurface.h"
#include "model/PlektrixDoc.h"
#include "view/QtSurface.h"
#include "view/Rendering.h"
#include "view/ViewFonts.h"

namespace {

constexpr int kNumberX = 405;      // the middle of the 810-unit page width
constexpr int kFooterDepth = 1060; // page number and footer are centred on it

}  // namespace

void OnPrint(IDrawSurface& dc, const CPlektrixDoc& doc, const ViewMetrics& metrics, int page) {
  const FontRole old = dc.SelectFont(FontRole::Tab);
  doc.m_song.DrawPage(dc, page, doc.m_stavesPerPage, metrics.cw, metrics.ch);
  const int footerY = metrics.ch / 2 - kFooterDepth;
  dc.TextOut(kNumberX, footerY, std::to_string(page));
  if (page == 1) {
    DrawHeader(dc, doc, metrics, 0, true);
    if (!doc.m_copyrightYear.empty())
      dc.TextOut(pagerules::kStaveLeft, footerY, "Copyright " + doc.m_copyrightYear + " all rights reserved");
  }
  dc.SelectFont(old);
}

bool PaintPages(QPagedPaintDevice& device, const CPlektrixDoc& doc, const CViewFonts& fonts, int first, int last,
                bool clearLines) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double scale = CQtSurface::ScaleFor(device);
  for (int page = first; page <= last; ++page) {
    if (page > first && !device.newPage()) return false;
    // A fresh surface per sheet: nothing of one page's state leaks into the next.
    CQtSurface dc(painter, fonts, scale, true);
    dc.SetClearLinesBehindFrets(clearLines);
    OnPrint(dc, doc, fonts.Metrics(), page);
  }
  return painter.end();
}
