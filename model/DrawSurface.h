#pragma once
// The drawing operations the song needs, in logical units of 0.01 inch with
// y growing upward (the document lies at y <= 0). The view provides a
// QPainter implementation for screen and paper and a recording one for tests,
// so the model draws without knowing any toolkit.
#include <cstdint>
#include <string>

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

enum class PenStyle { Solid, Dotted };

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;  // logical units; 0 or 1 is the thinnest line
  Rgb color{};
  bool operator==(const Pen& o) const { return style == o.style && width == o.width && color == o.color; }
};

// The four fonts of a document; the surface maps each to a real font.
enum class FontRole { Tab, Title, Artist, Attributes };

// Pictures the effect glyphs copy onto the page (model/Pictures.h).
enum class PictureId { None, Crotchet, Slashes };

struct LogicalPoint {
  int x = 0, y = 0;
};

struct LogicalRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class IDrawSurface {
 public:
  virtual ~IDrawSurface() = default;

  // Pen and font selection return what was selected before, for restoring.
  virtual Pen SelectPen(const Pen& pen) = 0;
  virtual FontRole SelectFont(FontRole font) = 0;

  // MoveTo/LineTo semantics: the end point itself is not painted.
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;

  // Text in Windows-1252, (x, y) the top-left corner of the first cell.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual int TextExtent(const std::string& text) = 0;
  virtual int FontDescent() = 0;

  // One cubic Bezier: start, two control points, end.
  virtual void PolyBezier(const LogicalPoint pts[4]) = 0;

  // A picture upright with its lower-left corner at (x, y), one pixel per
  // unit, covering its height upward. Opaque copies white pixels too;
  // transparent paints only the non-white ones (what paper wants).
  virtual void DrawPicture(PictureId picture, int x, int y, bool transparent) = 0;

  // Fills with the system window colour.
  virtual void FillRect(const LogicalRect& rect) = 0;

  // Printer and print-preview surfaces answer true.
  virtual bool IsPrinting() const = 0;

  // The user's choice that each fret number breaks the string line behind
  // it; whoever makes the surface sets it, the song's drawing reads it.
  void SetClearLinesBehindFrets(bool on) { m_clearLinesBehindFrets = on; }
  bool ClearsLinesBehindFrets() const { return m_clearLinesBehindFrets; }

 private:
  bool m_clearLinesBehindFrets = false;
};
