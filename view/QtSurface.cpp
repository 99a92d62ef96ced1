#include "view/QtSurface.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>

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
  if (const QPaintDevice* device = m_painter.device()) m_dpr = std::max(1.0, device->devicePixelRatioF());
  m_painter.setRenderHint(QPainter::Antialiasing, false);
  m_painter.setBackgroundMode(Qt::TransparentMode);
  m_painter.setBrush(Qt::NoBrush);
  ApplyPen();
}

CQtSurface::~CQtSurface() { FlushText(); }

void CQtSurface::FlushText() {
  if (m_pendingGlyphs.empty()) return;
  m_painter.save();
  m_painter.setPen(QPen(Qt::black));
  for (const PendingGlyphs& p : m_pendingGlyphs) {
    QGlyphRun run;
    run.setRawFont(p.font);
    run.setGlyphIndexes(p.indexes);
    run.setPositions(p.positions);
    m_painter.drawGlyphRun(QPointF(0, 0), run);
  }
  m_painter.restore();
  m_pendingGlyphs.clear();
  m_placedTexts.clear();
}

double CQtSurface::ScaleFor(const QPaintDevice& device) { return device.logicalDpiY() / 100.0; }

void CQtSurface::ApplyPen() {
  QPen qp(ToQColor(m_pen.color));
  if (m_pen.width <= 1) {
    // The thinnest line: about one painter pixel on screen (two device
    // pixels at a ratio of 2, one at 1.5); on paper a fine line of half a
    // unit, which every printer shows and which stays clearly lighter than
    // the 2-unit bar of a repeat sign.
    qp.setWidthF(m_printing ? 0.5 * m_scale : PenWidth(std::max(1.0, m_scale)));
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

std::unordered_map<std::string, CQtSurface::TextImage>& CQtSurface::TextImages(const QFont& font, double ratio) {
  // Per font and device pixel ratio. Comments make every song's set a
  // little different, so it is emptied now and then.
  static std::unordered_map<std::string, std::unordered_map<std::string, TextImage>> cache;
  auto& map = cache[font.key().toStdString() + "@" + std::to_string(ratio)];
  if (map.size() > 4096) map.clear();
  return map;
}

CQtSurface::RoleFont& CQtSurface::Font(FontRole role) {
  auto& slot = m_cache[static_cast<std::size_t>(role)];
  if (!slot) {
    QFont f = m_fonts.MakeFont(role, m_scale);
    const QFontMetrics metrics(f, m_painter.device());
    slot.emplace(RoleFont{f, metrics, Round(metrics.descent() / m_scale), &TextImages(f, m_dpr), {}});
  }
  return *slot;
}

FontRole CQtSurface::SelectFont(FontRole font) {
  const FontRole old = m_font;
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
  const QPointF topLeft = SnapPoint(x, y);
  if (m_printing) {
    // Shaped glyph runs on paper, so the words stay text in a PDF; they are
    // gathered and drawn together when the surface is done (all text is
    // black, so nothing depends on the order), which keeps a dense page's
    // PDF small. A static text would also leave the PDF engine's line width
    // at one dot.
    auto it = rf.runs.find(text);
    if (it == rf.runs.end()) {
      QTextLayout layout(QStringFrom1252(text), rf.font, m_painter.device());
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      it = rf.runs.emplace(text, layout.glyphRuns()).first;
    }
    // A label several notes of a column share (a palm mute on every string)
    // lands on the very same spot each time; paper gets it once.
    std::string place = text;
    for (const int v : {x, y, static_cast<int>(m_font)}) place.append(reinterpret_cast<const char*>(&v), sizeof v);
    if (!m_placedTexts.insert(std::move(place)).second) return;
    // Runs are placed by the top of their line, which is the cell's top.
    for (const QGlyphRun& run : it->second) {
      PendingGlyphs* pending = nullptr;
      for (PendingGlyphs& p : m_pendingGlyphs)
        if (p.font == run.rawFont()) pending = &p;
      if (!pending) pending = &m_pendingGlyphs.emplace_back(PendingGlyphs{run.rawFont(), {}, {}});
      pending->indexes += run.glyphIndexes();
      for (const QPointF& pos : run.positions()) pending->positions.append(pos + topLeft);
    }
    return;
  }
  // On screen each text is rendered once into a small picture and then
  // only blended: a page shows the same few fret numbers and labels
  // thousands of times.
  auto it = rf.images->find(text);
  if (it == rf.images->end()) it = rf.images->emplace(text, RenderText(rf, text)).first;
  const TextImage& ti = it->second;
  m_painter.drawImage(QPointF(topLeft.x() - ti.pad, topLeft.y() - ti.pad), ti.image);
}

CQtSurface::TextImage CQtSurface::RenderText(const RoleFont& rf, const std::string& text) {
  const QString s = QStringFrom1252(text);
  // Room around the cell for italic overhangs and antialiased edges, in
  // whole device pixels so the text lands on the pixels it would be drawn on.
  const int padDevice = static_cast<int>(std::ceil((rf.metrics.height() / 3 + 1) * m_dpr));
  const double pad = padDevice / m_dpr;
  const QSize size(static_cast<int>(std::ceil(rf.metrics.horizontalAdvance(s) * m_dpr)) + 2 * padDevice,
                   static_cast<int>(std::ceil(rf.metrics.height() * m_dpr)) + 2 * padDevice);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(m_dpr);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setFont(rf.font);
  p.setPen(Qt::black);
  p.drawText(QPointF(pad, pad + rf.metrics.ascent()), s);
  p.end();
  return TextImage{std::move(image), pad};
}

int CQtSurface::TextExtent(const std::string& text) {
  return Round(Font(m_font).metrics.horizontalAdvance(QStringFrom1252(text)) / m_scale);
}

int CQtSurface::FontDescent() { return Font(m_font).descent; }

void CQtSurface::PolyBezier(const LogicalPoint pts[4]) {
  QPointF p[4];
  for (int i = 0; i < 4; ++i) p[i] = QPointF(DevX(pts[i].x), DevY(pts[i].y));
  if (m_printing) {
    // Paper (and PDF) keeps the true curve.
    QPainterPath path(p[0]);
    path.cubicTo(p[1], p[2], p[3]);
    m_painter.drawPath(path);
    return;
  }
  // On screen a polyline of short chords, rendered once per shape into a
  // small picture and then only blended: a page holds a thousand bends and
  // ties of a few shapes, and stroking each anew would be most of a repaint.
  // Shapes are kept in whole device pixels, so a blended one lands exactly
  // where a drawn one would.
  QPointF d[4];
  for (int i = 0; i < 4; ++i) d[i] = p[i] * m_dpr;
  const QPoint origin = d[0].toPoint();
  std::array<int, 9> key{};
  for (int i = 1; i < 4; ++i) {
    const QPoint rel = d[i].toPoint() - origin;
    key[2 * i - 2] = rel.x();
    key[2 * i - 1] = rel.y();
  }
  key[6] = static_cast<int>(std::lround(m_qpen.widthF() * m_dpr * 16)) * 8 + static_cast<int>(m_qpen.style());
  key[7] = static_cast<int>(m_qpen.color().rgba());
  key[8] = static_cast<int>(std::lround(m_dpr * 16));
  static std::map<std::array<int, 9>, CurveImage> cache;
  auto it = cache.find(key);
  if (it == cache.end()) {
    if (cache.size() > 1024) cache.clear();
    it = cache.emplace(key, RenderCurve(d, origin)).first;
  }
  m_painter.drawImage(QPointF(origin + it->second.offset) / m_dpr, it->second.image);
}

CQtSurface::CurveImage CQtSurface::RenderCurve(const QPointF d[4], QPoint origin) const {
  const double reach = QLineF(d[0], d[1]).length() + QLineF(d[1], d[2]).length() + QLineF(d[2], d[3]).length();
  const int chords = std::clamp(static_cast<int>(reach / (5.0 * m_dpr)), 2, 16);
  QPoint line[17];
  QRect box(QPoint(0, 0), QSize(1, 1));
  for (int i = 0; i <= chords; ++i) {
    const double t = static_cast<double>(i) / chords, u = 1.0 - t;
    const QPointF q = u * u * u * d[0] + 3 * u * u * t * d[1] + 3 * u * t * t * d[2] + t * t * t * d[3];
    line[i] = q.toPoint() - origin;
    box = box.united(QRect(line[i], QSize(1, 1)));
  }
  const int pad = static_cast<int>(std::ceil(m_qpen.widthF() * m_dpr)) + 1;
  box.adjust(-pad, -pad, pad, pad);
  // Drawn in device pixels, then marked with the ratio for blending.
  QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  QPen pen = m_qpen;
  pen.setWidthF(m_qpen.widthF() * m_dpr);
  painter.setPen(pen);
  painter.translate(-box.topLeft());
  painter.drawPolyline(line, chords + 1);
  painter.end();
  image.setDevicePixelRatio(m_dpr);
  return CurveImage{std::move(image), box.topLeft()};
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
  const QRectF r = QRectF(SnapPoint(rect.left, rect.top), SnapPoint(rect.right, rect.bottom)).normalized();
  m_painter.fillRect(r, m_background);
}
