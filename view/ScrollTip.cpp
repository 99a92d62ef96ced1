/*
 * Works out which page and stave a scroll depth has reached and names them in a small frameless
 * window beside the scroll bar. ScrollTipPlace does the arithmetic on the page layout; ShowTip
 * formats the numbers it is given, places the window and paints it. The height is fixed at the
 * first showing and kept until the tip is hidden, so the tip does not follow the pointer.
 */
#include "view/ScrollTip.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "view/PageLayout.h"

namespace {
constexpr int kTipWidth = 97;
constexpr int kTipHeight = 20;
// From the owner's right edge to the tip's left edge.
constexpr int kTipRightOffset = 127;
}  // namespace

TipPlace ScrollTipPlace(const CPageLayout& layout, int D) {
  const int spp = layout.StavesPerPage();
  const int L = layout.PositionsPerStave();
  TipPlace tip;
  tip.page = CPageLayout::CurrentPage(D);
  // Page 1 gives a slot to the header, so numbers on later pages shift by one. With 6 staves per
  // page, a first visible stave of 6 on page 2 gives 6 - 6 + 1 = 1.
  const int later = tip.page > 1 ? 1 : 0;
  const int first = layout.FirstVisibleStave(tip.page, D);
  tip.stave = first - (tip.page - 1) * spp + later;
  // 100 positions at 40 per stave limit page 1 to stave 100 / 40 + 1 = 3.
  const int limit = layout.PositionCount() / L + 1 - (tip.page - 1) * spp + later;
  tip.stave = std::min(tip.stave, limit);
  return tip;
}

CScrollTipWnd::CScrollTipWnd(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_owner(owner) {
  setObjectName(QStringLiteral("scrollTip"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(300, 200, kTipHeight, kTipHeight);
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  setFont(font);
}

void CScrollTipWnd::ShowTip(int page, int stave) {
  if (!m_owner) return;
  // A drag's first showing takes the pointer's height.
  if (isHidden()) m_anchorScreenY = QCursor::pos().y();
  m_text = QStringLiteral("Page: %1 Stave: %2").arg(page).arg(stave);
  // Measured from the client area's right edge, left of the scroll bar.
  const auto* area = qobject_cast<const QAbstractScrollArea*>(m_owner);
  const QWidget* client = area ? area->viewport() : m_owner;
  const QPoint ownerTopRight = client->mapToGlobal(QPoint(client->width(), 0));
  setGeometry(ownerTopRight.x() - kTipRightOffset, m_anchorScreenY - 10, kTipWidth, kTipHeight);
  show();
  raise();
  // Paints immediately instead of waiting for the event loop, so the text keeps up with the drag.
  repaint();
}

void CScrollTipWnd::HideTip() { hide(); }

void CScrollTipWnd::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(event->rect(), palette().color(QPalette::Light));
  // The thin frame of a popup.
  p.setPen(palette().color(QPalette::WindowText));
  // The outline reaches one pixel past the rectangle's right and bottom, so without the shrink it
  // would be cut off there.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const int textHeight = fontMetrics().height();
  p.drawText(QPoint(4, (height() - textHeight) / 2 + fontMetrics().ascent()), m_text);
}
