#pragma once
// The start-up picture: a borderless window centred on the screen that goes
// away after its display time or at the first key press or mouse click.
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs then once window's first paint has reached the screen.
void AfterFirstPaint(QWidget* window, std::function<void()> then);

class CSplashWnd : public QWidget {
  Q_OBJECT

 public:
  // Shows the picture for ms milliseconds; returns null (and shows nothing)
  // when the picture cannot be loaded. The window deletes itself on closing.
  static CSplashWnd* ShowSplashScreen(const QString& picture, int ms);
  // The same, once window has painted for the first time: the picture then
  // costs the main window nothing on its way to the screen.
  static void ShowAfterFirstPaint(QWidget* window, const QString& picture, int ms);
  // Dismisses the splash now.
  void HideSplashScreen();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CSplashWnd(const QPixmap& pixmap, int ms);

  QPixmap m_pixmap;
  QTimer m_timer;
};
