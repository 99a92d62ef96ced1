#include "app/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/Preferences.h"

std::unique_ptr<QSettings> OldUserSettings() {
  return std::make_unique<QSettings>(QStringLiteral("Plektrix"), QStringLiteral("Plektrix"));
}

std::unique_ptr<QSettings> UserSettings() {
  const std::string prefs = UserPreferencesPath();
  if (prefs.empty()) return OldUserSettings();  // no home folder known
  const QString dir = QFileInfo(QFile::decodeName(QByteArray::fromStdString(prefs))).dir().path();
  return std::make_unique<QSettings>(QDir(dir).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
}
