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
#include <QPen>
#include <QPointF>
#include <QStaticText>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "model/DrawSurface.h"

class QPainter;
class QPaintDevice;
class CViewFonts;

class CQtSurface : public IDrawSurface {
 public:
  // painter and fonts must outlive the surface.
  CQtSurface(QPainter& painter, const CViewFonts& fonts, double scale, bool printing = false);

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
  struct RoleFont {
    QFont font;
    QFontMetrics metrics;
    // Laid-out texts: a page repeats the same few fret numbers many times.
    std::unordered_map<std::string, QStaticText> texts;
  };

  double DevX(int x) const { return (x - m_ox) * m_scale; }
  double DevY(int y) const { return -(y - m_oy) * m_scale; }
  // To the nearest whole device pixel (painter pixels are device pixels
  // divided by the ratio, 1.5 on a screen scaled by 150 %), so that every
  // line of a stave is equally thick whatever the scale.
  double Snap(double v) const { return std::round(v * m_dpr) / m_dpr; }
  QPointF SnapPoint(int x, int y) const { return QPointF(Snap(DevX(x)), Snap(DevY(y))); }
  // A pen width in whole device pixels, at least one.
  double PenWidth(double painterPixels) const { return std::max(1.0, std::round(painterPixels * m_dpr)) / m_dpr; }
  RoleFont& Font(FontRole role);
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
  bool m_fontApplied = false;
  QColor m_background = Qt::white;
  std::array<std::optional<RoleFont>, 4> m_cache;
};
