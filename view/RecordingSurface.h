#pragma once
// A drawing surface that paints nothing and remembers every call, so tests
// can check what the song draws and where. Text metrics are fixed numbers
// the test chooses.
#include <array>
#include <string>
#include <vector>

#include "model/DrawSurface.h"

class CRecordingSurface : public IDrawSurface {
 public:
  struct Line {
    int x1, y1, x2, y2;
    Pen pen;
  };
  struct Text {
    int x, y;
    FontRole font;
    std::string text;
  };
  struct Bezier {
    std::array<LogicalPoint, 4> pts;
    Pen pen;
  };
  struct Picture {
    PictureId id;
    int x, y;
    bool transparent;
  };

  // The fake metric of one font: every character is charWidth wide.
  struct Metric {
    int charWidth = 5;
    int descent = 2;
  };

  explicit CRecordingSurface(bool printing = false) : m_printing(printing) {}

  void SetMetric(FontRole font, Metric metric) { m_metrics[Index(font)] = metric; }
  void SetAllMetrics(Metric metric) { m_metrics.fill(metric); }
  void Clear();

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

  const Pen& CurrentPen() const { return m_pen; }
  FontRole CurrentFont() const { return m_font; }

  // What was drawn, in call order within each kind.
  std::vector<Line> lines;
  std::vector<Text> texts;
  std::vector<Bezier> beziers;
  std::vector<Picture> pictures;
  std::vector<LogicalRect> fills;

  // Queries for tests.
  std::vector<Text> TextsEqual(const std::string& text) const;
  bool HasLine(int x1, int y1, int x2, int y2) const;

 private:
  static std::size_t Index(FontRole f) { return static_cast<std::size_t>(f); }

  bool m_printing;
  Pen m_pen{};  // black, thinnest: the surface's default pen
  FontRole m_font = FontRole::Tab;
  int m_x = 0, m_y = 0;
  std::array<Metric, 4> m_metrics{};
};
