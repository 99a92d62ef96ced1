// The GUI test program: one QApplication on the offscreen platform for all
// tests. The documents the tests create read "plektrix.ini" from the current
// directory, the shell keeps recent files with QSettings and recovery copies
// under $XDG_STATE_HOME, so all are pointed into a fresh temporary directory
// before anything starts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  const QByteArray config = QFile::encodeName(home.filePath(QStringLiteral("config")));
  QDir().mkpath(home.filePath(QStringLiteral("config")));
  ::setenv("XDG_CONFIG_HOME", config.constData(), 1);
  // Recovery copies of the tests' songs stay there as well.
  ::setenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))).constData(), 1);
  if (::chdir(QFile::encodeName(home.path()).constData()) != 0) return 1;

  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.filePath(QStringLiteral("settings")));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath(QStringLiteral("settings")));

  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
