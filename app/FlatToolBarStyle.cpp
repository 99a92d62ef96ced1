/*
 * Gives toolbars a flat look by overriding three hooks of a proxy style and passing whatever they
 * do not handle to the base style. One shared instance is set on a bar and on the buttons it holds
 * at that moment. Tool buttons with an icon are painted whole in drawComplexControl, while
 * separators and grips go through drawPrimitive in the space that pixelMetric reserves. Colours
 * are read from the option's palette at each paint and not stored, so a palette change needs no
 * update here.
 */
#include "app/FlatToolBarStyle.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

namespace {

// Draws a one-pixel frame just inside r. Highlight then shadow looks raised, shadow then highlight
// sunken. The second pair of lines also covers the top right and bottom left corners.
void Edge(QPainter* p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  p->setPen(topLeft);
  p->drawLine(r.topLeft(), r.topRight());
  p->drawLine(r.topLeft(), r.bottomLeft());
  p->setPen(bottomRight);
  p->drawLine(r.bottomLeft(), r.bottomRight());
  p->drawLine(r.topRight(), r.bottomRight());
}

// Only a direct child of a toolbar counts; a widget without a parent gives false, because
// qobject_cast passes null through.
bool OnToolBar(const QWidget* widget) { return widget && qobject_cast<const QToolBar*>(widget->parentWidget()); }

}  // namespace

CFlatToolBarStyle::CFlatToolBarStyle() : QProxyStyle() {}

CFlatToolBarStyle& CFlatToolBarStyle::Instance() {
  // Widgets do not own their style, and a bar may outlive any one window:
  // the one style lives as long as the application.
  static CFlatToolBarStyle* style = [] {
    auto* s = new CFlatToolBarStyle;
    s->setParent(qApp);
    return s;
  }();
  return *style;
}

CFlatToolBarStyle::Colours CFlatToolBarStyle::ColoursOf(const QPalette& palette) {
  Colours c;
  c.face = palette.color(QPalette::Button);
  c.highlight = palette.color(QPalette::Light);
  c.shadow = palette.color(QPalette::Dark);
  // The 3-D light colour, unless it cannot be told from the face.
  c.light = palette.color(QPalette::Midlight);
  if (c.light == c.face) c.light = c.highlight;
  return c;
}

// Qt does not hand a widget's style down to its children, so each button is set as well. Buttons
// added later are not reached by this call, and an action without a widget in the bar is skipped.
void CFlatToolBarStyle::Apply(QToolBar* bar) {
  bar->setStyle(this);
  for (QAction* action : bar->actions())
    if (QWidget* button = bar->widgetForAction(action)) button->setStyle(this);
}

QPixmap CFlatToolBarStyle::Emboss(const QPixmap& source, const Colours& colours) {
  // This format holds one 32-bit QRgb per pixel, which the scan line casts below rely on.
  const QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
  QImage mask(image.size(), QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  for (int y = 0; y < image.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
    // The cut at 128 gives the mask hard edges: a pixel with alpha 127 disappears and one with 128
    // becomes solid.
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(in[x]) >= 128) out[x] = 0xFF000000u;
  }
  auto tinted = [&mask](const QColor& colour) {
    QImage t = mask;
    QPainter p(&t);
    // SourceIn keeps the alpha already in the image, so the colour lands only on the shape. The
    // image is a copy, which leaves the mask intact for the second tint.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(t.rect(), colour);
    return t;
  };
  // One pixel larger each way to hold the shifted highlight: a 32 by 32 icon gives 33 by 33.
  QImage result(image.width() + 1, image.height() + 1, QImage::Format_ARGB32);
  result.fill(Qt::transparent);
  {
    QPainter p(&result);
    // The highlight goes first so that the shadow covers it where they overlap, leaving a light
    // rim at the right and below.
    p.drawImage(1, 1, tinted(colours.highlight));
    p.drawImage(0, 0, tinted(colours.shadow));
  }
  QPixmap pm = QPixmap::fromImage(result);
  // The copy through QImage works in device pixels; without the ratio a high-density icon would be
  // drawn too large.
  pm.setDevicePixelRatio(source.devicePixelRatio());
  return pm;
}

void CFlatToolBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                           QPainter* painter, const QWidget* widget) const {
  const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
  // Buttons without an icon go to the base style, because the code below paints a background, an
  // edge and an image but no text.
  if (control != CC_ToolButton || !tool || !OnToolBar(widget) || tool->icon.isNull()) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const Colours c = ColoursOf(option->palette);
  const bool enabled = option->state & State_Enabled;
  // Pressed and checked buttons look the same.
  const bool down = option->state & (State_Sunken | State_On);
  const bool hot = enabled && (option->state & State_MouseOver);
  const QRect r = option->rect;

  painter->save();
  painter->fillRect(r, down && !hot ? c.light : c.face);
  if (down) {
    Edge(painter, r, c.shadow, c.highlight);
    // The one-pixel inset keeps the edge just drawn.
    if (!hot) painter->fillRect(r.adjusted(1, 1, -1, -1), c.light);
  } else if (hot) {
    Edge(painter, r, c.highlight, c.shadow);
  }

  const QPixmap normal = tool->icon.pixmap(tool->iconSize, painter->device()->devicePixelRatioF());
  const QPixmap image = enabled ? normal : Emboss(normal, c);
  // Centres by the logical icon size and not by the pixmap's: a 16-pixel icon in a 24-pixel button
  // starts 4 pixels in. The extra pixel of an embossed image therefore does not move the shape.
  QPointF at(r.x() + (r.width() - tool->iconSize.width()) / 2, r.y() + (r.height() - tool->iconSize.height()) / 2);
  // The image moves with the sunken surface, which makes the button look pushed in.
  if (down) at += QPointF(1, 1);
  painter->drawPixmap(at, image);
  painter->restore();
}

void CFlatToolBarStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const {
  const Colours c = ColoursOf(option->palette);
  const QRect r = option->rect;
  if (element == PE_IndicatorToolBarSeparator) {
    painter->save();
    if (option->state & State_Horizontal) {
      // An upright etched line in a horizontal bar.
      const int x = r.center().x();
      painter->setPen(c.shadow);
      painter->drawLine(x, r.top() + 2, x, r.bottom() - 2);
      painter->setPen(c.highlight);
      painter->drawLine(x + 1, r.top() + 2, x + 1, r.bottom() - 2);
    } else {
      const int y = r.center().y();
      painter->setPen(c.shadow);
      painter->drawLine(r.left() + 2, y, r.right() - 2, y);
      painter->setPen(c.highlight);
      painter->drawLine(r.left() + 2, y + 1, r.right() - 2, y + 1);
    }
    painter->restore();
    return;
  }
  if (element == PE_IndicatorToolBarHandle) {
    // Two raised bars, 3 pixels wide and 3 apart, across the bar.
    painter->save();
    const QRect in = r.adjusted(2, 2, -2, -2);
    // Offsets 0 and 6 put the grips on pixels 0 to 2 and 6 to 8. Those 9 pixels and the 2-pixel
    // margins make up the 13 of PM_ToolBarHandleExtent, so the numbers change together.
    for (int i = 0; i < 2; ++i) {
      const int off = i * 6;
      const QRect bar = option->state & State_Horizontal
                            ? QRect(in.left() + off, in.top(), 3, in.height())
                            : QRect(in.left(), in.top() + off, in.width(), 3);
      Edge(painter, bar, c.highlight, c.shadow);
    }
    painter->restore();
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int CFlatToolBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_ToolBarHandleExtent:
      return 13;  // two 3-pixel grips 3 apart, with room either side
    case PM_ToolBarSeparatorExtent:
      return 8;
    // The same one-pixel move that drawComplexControl gives a sunken image, here for buttons the
    // base style draws.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
      return 1;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}
