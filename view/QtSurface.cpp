#include "view/QtSurface.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "model/Pictures.h"
#include "view/ViewFonts.h"

namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

QColor ToQColor(const Rgb& c) { return QColor(c.r, c.g, c.b); }

QImage ImageOf(const PictureBits* bits) {
  QImage image(bits->width, bits->height, QImage::Format_RGB32);
  for (int row = 0; row < bits->height; ++row)
    for (int col = 0; col < bits->width; ++col) image.setPixel(col, row, bits->Black(col, row) ? 0xFF000000u : 0xFFFFFFFFu);
  return image;
}

// The image of a picture, one pixel per logical unit, built once.
const QImage* PictureImage(PictureId id) {
  static const QImage crotchet = ImageOf(GetPicture(PictureId::Crotchet));
  static const QImage slashes = ImageOf(GetPicture(PictureId::Slashes));
  switch (id) {
    case PictureId::Crotchet:
      return &crotchet;
    case PictureId::Slashes:
      return &slashes;
    case PictureId::None:
      break;
  }
  return nullptr;
}

}  // namespace

CQtSurface::CQtSurface(QPainter& painter, const CViewFonts& fonts, double scale, bool printing)
    : m_painter(painter), m_fonts(fonts), m_scale(scale > 0 ? scale : 1.0), m_printing(printing) {
  m_painter.setRenderHint(QPainter::Antialiasing, false);
  m_painter.setBackgroundMode(Qt::TransparentMode);
  m_painter.setBrush(Qt::NoBrush);
  ApplyPen();
}

double CQtSurface::ScaleFor(const QPaintDevice& device) { return device.logicalDpiY() / 100.0; }

void CQtSurface::ApplyPen() {
  QPen qp(ToQColor(m_pen.color));
  if (m_pen.width <= 1) {
    // The thinnest line: one painter pixel on screen (so two device pixels
    // at a ratio of 2, keeping its weight); on paper a fine line of half a
    // unit, which every printer shows and which stays clearly lighter than
    // the 2-unit bar of a repeat sign.
    qp.setWidthF(m_printing ? 0.5 * m_scale : std::max(1.0, m_scale));
  } else {
    qp.setWidthF(m_pen.width * m_scale);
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
  const QPoint a(Round(DevX(m_x)), Round(DevY(m_y)));
  const QPoint b(Round(DevX(x)), Round(DevY(y)));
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
    m_painter.drawLine(a, b);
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
  // Text is always black, whatever pen the lines use.
  const bool recolour = m_qpen.color() != Qt::black;
  if (recolour) m_painter.setPen(QPen(Qt::black));
  if (m_printing) {
    // Plain text on paper: the PDF engine leaves its line width at one dot
    // after a static text, and every later line would come out a hairline.
    // The cell's top lies one ascent above the baseline.
    m_painter.drawText(QPointF(Round(DevX(x)), Round(DevY(y)) + rf.metrics.ascent()), QStringFrom1252(text));
  } else {
    auto it = rf.texts.find(text);
    if (it == rf.texts.end()) {
      QStaticText st(QStringFrom1252(text));
      st.setTextFormat(Qt::PlainText);
      st.prepare(QTransform(), rf.font);
      it = rf.texts.emplace(text, std::move(st)).first;
    }
    // A static text is placed by the top of its line, which is the cell's top.
    m_painter.drawStaticText(QPointF(Round(DevX(x)), Round(DevY(y))), it->second);
  }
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
  if (!transparent) {
    // Anchored by its lower-left corner: the top row lies height units up.
    const QRectF target(DevX(x), DevY(y + image->height()), image->width() * m_scale, image->height() * m_scale);
    m_painter.drawImage(target, *image);
    return;
  }
  // Only the non-white pixels, row by row as runs one unit high.
  for (const PictureRun& run : PictureRuns(picture)) {
    const QRectF r(QPointF(DevX(x + run.left), DevY(y + run.row + 1)),
                   QPointF(DevX(x + run.left + run.width), DevY(y + run.row)));
    m_painter.fillRect(r, ToQColor(run.color));
  }
}

void CQtSurface::FillRect(const LogicalRect& rect) {
  const QRectF r = QRectF(QPointF(DevX(rect.left), DevY(rect.top)), QPointF(DevX(rect.right), DevY(rect.bottom)))
                       .normalized();
  m_painter.fillRect(r, m_background);
}
