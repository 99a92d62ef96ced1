#pragma once
// IDrawSurface on a QPainter. Logical units (0.01 inch, y upward) become
// painter pixels as x * scale and -y * scale, after subtracting an origin the
// caller sets (the view puts its horizontal scroll there; vertical scrolling
// is already in the coordinates the song draws with). On a widget the
// painter works in device-independent pixels, so Qt applies the device
// pixel ratio itself and text stays crisp on dense screens.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/DrawSurface.h"

class QPainter;
class QPaintDevice;
class CViewFonts;

class CQtSurface : public IDrawSurface {
 public:
  // painter and fonts must outlive the surface.
  CQtSurface(QPainter& painter, const CViewFonts& fonts, double scale, bool printing = false);
  // Draws the text a printing surface still holds (see FlushText).
  ~CQtSurface() override;
  CQtSurface(const CQtSurface&) = delete;
  CQtSurface& operator=(const CQtSurface&) = delete;

  // A printing surface gathers its text and draws it all at once, here or
  // when it is destroyed; the painter must still be active then.
  void FlushText();

  // Painter pixels per logical unit on a device: its logical resolution in
  // dots per inch / 100 (0.96 at 96 dpi).
  static double ScaleFor(const QPaintDevice& device);

  // Logical point (ox, oy) lands on the painter's (0, 0).
  void SetOrigin(int ox, int oy) {
    m_ox = ox;
    m_oy = oy;
  }
  void SetBackground(const QColor& color) { m_background = color; }
  double Scale() const { return m_scale; }

  Pen SelectPen(const Pen& pen) override;
  FontRole SelectFont(FontRole font) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextExtent(const std::string& text) override;
  int FontDescent() override;
  void PolyBezier(const LogicalPoint pts[4]) override;
  void DrawPicture(PictureId picture, int x, int y, bool transparent) override;
  void FillRect(const LogicalRect& rect) override;
  bool IsPrinting() const override { return m_printing; }

 private:
  struct TextImage {
    QImage image;  // black text on transparent, at the device's pixel ratio
    double pad;    // the cell's top-left lies pad painter pixels in
  };
  struct RoleFont {
    QFont font;
    QFontMetrics metrics;
    int descent;  // in logical units; every effect glyph asks for it
    // Texts ready to draw, by their 1252 bytes: pictures on screen (kept
    // from one repaint to the next, per font and pixel ratio), shaped glyph
    // runs on paper (see TextOut).
    std::unordered_map<std::string, TextImage>* images;
    std::unordered_map<std::string, QList<QGlyphRun>> runs;
  };

  double DevX(int x) const { return (x - m_ox) * m_scale; }
  double DevY(int y) const { return -(y - m_oy) * m_scale; }
  struct CurveImage {
    QImage image;
    QPoint offset;  // of its top-left from the curve's start, device pixels
  };
  // To the nearest whole device pixel (painter pixels are device pixels
  // divided by the ratio, 1.5 on a screen scaled by 150 %), so that every
  // line of a stave is equally thick whatever the scale.
  double Snap(double v) const { return std::round(v * m_dpr) / m_dpr; }
  QPointF SnapPoint(int x, int y) const { return QPointF(Snap(DevX(x)), Snap(DevY(y))); }
  // A pen width in whole device pixels, at least one.
  double PenWidth(double painterPixels) const { return std::max(1.0, std::round(painterPixels * m_dpr)) / m_dpr; }
  RoleFont& Font(FontRole role);
  CurveImage RenderCurve(const QPointF d[4], QPoint origin) const;
  TextImage RenderText(const RoleFont& rf, const std::string& text);
  static std::unordered_map<std::string, TextImage>& TextImages(const QFont& font, double ratio);
  void ApplyPen();

  QPainter& m_painter;
  const CViewFonts& m_fonts;
  double m_scale;
  double m_dpr = 1.0;
  bool m_printing;
  int m_ox = 0, m_oy = 0;
  int m_x = 0, m_y = 0;
  Pen m_pen{};
  QPen m_qpen;
  FontRole m_font = FontRole::Tab;
  QColor m_background = Qt::white;
  std::array<std::optional<RoleFont>, 4> m_cache;
  struct PendingGlyphs {
    QRawFont font;
    QList<quint32> indexes;
    QList<QPointF> positions;
  };
  std::vector<PendingGlyphs> m_pendingGlyphs;
  std::unordered_set<std::string> m_placedTexts;  // text, place and font of each
};
