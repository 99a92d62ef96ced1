#include "view/QtSurface.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "view/ViewFonts.h"

namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

QColor ToQColor(const Rgb& c) { return QColor(c.r, c.g, c.b); }

// The image of a picture, one pixel per logical unit; none exist yet.
const QImage* PictureImage(PictureId id) {
  switch (id) {
    case PictureId::None:
      break;
  }
  return nullptr;
}

}  // namespace

CQtSurface::CQtSurface(QPainter& painter, const CViewFonts& fonts, double scale, bool printing)
    : m_painter(painter), m_fonts(fonts), m_scale(scale > 0 ? scale : 1.0), m_printing(printing) {
  if (const QPaintDevice* device = m_painter.device()) m_dpr = std::max(1.0, device->devicePixelRatioF());
  m_painter.setRenderHint(QPainter::Antialiasing, false);
  m_painter.setBackgroundMode(Qt::TransparentMode);
  m_painter.setBrush(Qt::NoBrush);
  ApplyPen();
}

double CQtSurface::ScaleFor(const QPaintDevice& device) { return device.logicalDpiY() / 100.0; }

void CQtSurface::ApplyPen() {
  QPen qp(ToQColor(m_pen.color));
  if (m_pen.width <= 1) {
    // The thinnest line: about one painter pixel on screen (two device
    // pixels at a ratio of 2, one at 1.5), one unit on paper.
    qp.setWidthF(PenWidth(std::max(1.0, m_scale)));
  } else {
    qp.setWidthF(PenWidth(m_pen.width * m_scale));
    qp.setCapStyle(Qt::RoundCap);
    qp.setJoinStyle(Qt::RoundJoin);
  }
  if (m_pen.style == PenStyle::Dotted) qp.setStyle(Qt::DotLine);
  m_qpen = qp;
  m_painter.setPen(m_qpen);
}

Pen CQtSurface::SelectPen(const Pen& pen) {
  const Pen old = m_pen;
  m_pen = pen;
  ApplyPen();
  return old;
}

CQtSurface::RoleFont& CQtSurface::Font(FontRole role) {
  auto& slot = m_cache[static_cast<std::size_t>(role)];
  if (!slot) {
    QFont f = m_fonts.MakeFont(role, m_scale);
    slot.emplace(RoleFont{f, QFontMetrics(f, m_painter.device()), {}});
  }
  return *slot;
}

FontRole CQtSurface::SelectFont(FontRole font) {
  const FontRole old = m_font;
  if (font != m_font) m_fontApplied = false;
  m_font = font;
  return old;
}

void CQtSurface::MoveTo(int x, int y) {
  m_x = x;
  m_y = y;
}

void CQtSurface::LineTo(int x, int y) {
  const QPointF a = SnapPoint(m_x, m_y);
  const QPointF b = SnapPoint(x, y);
  if (a == b && m_pen.width > 1) {
    // A zero-length wide line is a round dot (the repeat signs need it);
    // the raster engine would leave it empty.
    const double r = m_pen.width * m_scale / 2.0;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ToQColor(m_pen.color));
    m_painter.drawEllipse(QPointF(DevX(x), DevY(y)), r, r);
    m_painter.restore();
  } else if (a != b) {
    m_painter.drawLine(QLineF(a, b));
  }
  m_x = x;
  m_y = y;
}

void CQtSurface::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  RoleFont& rf = Font(m_font);
  if (!m_fontApplied) {
    m_painter.setFont(rf.font);
    m_fontApplied = true;
  }
  auto it = rf.texts.find(text);
  if (it == rf.texts.end()) {
    QStaticText st(QStringFrom1252(text));
    st.setTextFormat(Qt::PlainText);
    st.prepare(QTransform(), rf.font);
    it = rf.texts.emplace(text, std::move(st)).first;
  }
  // Text is always black, whatever pen the lines use.
  const bool recolour = m_qpen.color() != Qt::black;
  if (recolour) m_painter.setPen(QPen(Qt::black));
  // A static text is placed by the top of its line, which is the cell's top.
  m_painter.drawStaticText(SnapPoint(x, y), it->second);
  if (recolour) m_painter.setPen(m_qpen);
}

int CQtSurface::TextExtent(const std::string& text) {
  return Round(Font(m_font).metrics.horizontalAdvance(QStringFrom1252(text)) / m_scale);
}

int CQtSurface::FontDescent() { return Round(Font(m_font).metrics.descent() / m_scale); }

void CQtSurface::PolyBezier(const LogicalPoint pts[4]) {
  QPainterPath path(QPointF(DevX(pts[0].x), DevY(pts[0].y)));
  path.cubicTo(QPointF(DevX(pts[1].x), DevY(pts[1].y)), QPointF(DevX(pts[2].x), DevY(pts[2].y)),
               QPointF(DevX(pts[3].x), DevY(pts[3].y)));
  m_painter.save();
  m_painter.setRenderHint(QPainter::Antialiasing, true);
  m_painter.setBrush(Qt::NoBrush);
  m_painter.drawPath(path);
  m_painter.restore();
}

void CQtSurface::DrawPicture(PictureId picture, int x, int y, bool transparent) {
  const QImage* image = PictureImage(picture);
  if (!image || image->isNull()) return;
  const QRectF target(DevX(x), DevY(y), image->width() * m_scale, image->height() * m_scale);
  if (!transparent) {
    m_painter.drawImage(target, *image);
    return;
  }
  // Only the non-white pixels: white becomes see-through.
  QImage masked = image->convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < masked.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(row));
    for (int col = 0; col < masked.width(); ++col)
      if ((line[col] & 0xFFFFFFu) == 0xFFFFFFu) line[col] = 0;
  }
  m_painter.drawImage(target, masked);
}

void CQtSurface::FillRect(const LogicalRect& rect) {
  const QRectF r = QRectF(SnapPoint(rect.left, rect.top), SnapPoint(rect.right, rect.bottom)).normalized();
  m_painter.fillRect(r, m_background);
}
