/*
 * Finds the settings file and keeps the soundfont path under one key in it. Each call opens its
 * own QSettings, whose destructor writes pending changes out.
 */
#include "app/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/Preferences.h"

namespace {
const char* const kSoundfontKey = "Midi/Soundfont";
}  // namespace

std::unique_ptr<QSettings> OldUserSettings() {
  return std::make_unique<QSettings>(QStringLiteral("Plektrix"), QStringLiteral("Plektrix"));
}

std::unique_ptr<QSettings> UserSettings() {
  const std::string prefs = UserPreferencesPath();
  if (prefs.empty()) return OldUserSettings();  // no home folder known
  // With preferences at /a/b/plektrix.ini, dir is /a/b and the settings go to /a/b/settings.ini.
  const QString dir = QFileInfo(QFile::decodeName(QByteArray::fromStdString(prefs))).dir().path();
  return std::make_unique<QSettings>(QDir(dir).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
}

QString StoredSoundfont() { return UserSettings()->value(QString::fromLatin1(kSoundfontKey)).toString(); }

void StoreSoundfont(const QString& path) {
  const std::unique_ptr<QSettings> s = UserSettings();
  // Removing the key makes StoredSoundfont return an empty string again.
  if (path.isEmpty())
    s->remove(QString::fromLatin1(kSoundfontKey));
  else
    s->setValue(QString::fromLatin1(kSoundfontKey), path);
}
