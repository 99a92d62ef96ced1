// The floor Qt itself sets for start-up: an empty main window with one menu
// and a status-bar message, as large as Plektrix's first window. The
// start-up benchmark (bench/startup.sh) times it next to the editor.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Minimal"));
  window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  window.resize(900, 640);
  window.show();
  return app.exec();
}
