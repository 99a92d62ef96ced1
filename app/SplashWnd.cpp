#include "app/SplashWnd.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <utility>

#include "app/Resources.h"

CSplashWnd* CSplashWnd::ShowSplashScreen(const QString& picture, int ms) {
  InitPlektrixResources();
  const QPixmap pixmap(picture);
  if (pixmap.isNull()) return nullptr;
  auto* splash = new CSplashWnd(pixmap, ms);
  splash->show();
  splash->repaint();
  return splash;
}

namespace {

// Waits for the window's first paint event; the work follows once that
// paint has reached the screen (the queued call runs after the flush).
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget* window, std::function<void()> then) : QObject(window), m_then(std::move(then)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QMetaObject::invokeMethod(
          this,
          [this] {
            m_then();
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  std::function<void()> m_then;
};

}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> then) { new FirstPaintWatch(window, std::move(then)); }

void CSplashWnd::ShowAfterFirstPaint(QWidget* window, const QString& picture, int ms) {
  AfterFirstPaint(window, [picture, ms] { ShowSplashScreen(picture, ms); });
}

CSplashWnd::CSplashWnd(const QPixmap& pixmap, int ms)
    // A splash-screen window has no task-bar entry and no frame.
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_pixmap(pixmap) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(m_pixmap.deviceIndependentSize().toSize());
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &CSplashWnd::HideSplashScreen);
  m_timer.start(ms);
  // Keys go to whichever window has focus (the main window, soon), so the
  // splash listens to the whole application while it is up.
  qApp->installEventFilter(this);
}

void CSplashWnd::HideSplashScreen() {
  m_timer.stop();
  qApp->removeEventFilter(this);
  close();
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, m_pixmap);
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
      // The press that dismisses the splash does nothing else.
      HideSplashScreen();
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}
