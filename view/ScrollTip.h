#pragma once
// The popup beside the vertical scroll thumb that names the page and stave
// the window has reached while the thumb is dragged (the view itself is not
// repainted until the thumb is let go).
#include <QString>
#include <QWidget>

class CPageLayout;

// The page and stave the tip names for a window top D units below page 1's
// top. Never a stave beyond the one after the song's last full stave.
struct TipPlace {
  int page = 1;
  int stave = 1;
};
TipPlace ScrollTipPlace(const CPageLayout& layout, int D);

class CScrollTipWnd : public QWidget {
  Q_OBJECT

 public:
  // owner: the view; the tip goes when it goes.
  explicit CScrollTipWnd(QWidget* owner);

  // Fills, places (beside the owner's right edge, at the height where the
  // drag began) and shows the tip.
  void ShowTip(int page, int stave);
  // Hides it; the next ShowTip starts a new drag.
  void HideTip();

  const QString& Text() const { return m_text; }
  int AnchorScreenY() const { return m_anchorScreenY; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* m_owner;
  QString m_text;
  int m_anchorScreenY = 0;
};
