#pragma once
// The flat look of the main window's toolbars: a button shows no edge until
// the mouse is over it (then a raised one), checked or pressed buttons are
// sunken on a light background (the face colour while hovered), disabled
// images are embossed, separators are etched and a docked bar has a double
// grip. Everything else is left to the style underneath. All colours come
// from the palette, so a dark desktop theme stays legible.
#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>

class QToolBar;

class CFlatToolBarStyle : public QProxyStyle {
  Q_OBJECT

 public:
  CFlatToolBarStyle();
  // The application's one instance (needs a QApplication).
  static CFlatToolBarStyle& Instance();

  // The four colours of the look, from a palette.
  struct Colours {
    QColor face, highlight, shadow, light;
  };
  static Colours ColoursOf(const QPalette& palette);

  // Gives a bar and its current buttons this style.
  void Apply(QToolBar* bar);

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;

  // A disabled button's image: the shape in the highlight colour one pixel
  // right and down, and in the shadow colour in place.
  static QPixmap Emboss(const QPixmap& source, const Colours& colours);
};
