#pragma once
// The one per-user settings file of the program's own choices that are not
// part of a song or of "plektrix.ini": the recent-file list and the screen
// options. It lives beside the per-user plektrix.ini, so everything of
// Plektrix's is in one folder.
#include <QSettings>
#include <memory>

std::unique_ptr<QSettings> UserSettings();
// Where earlier versions kept the recent-file list (~/.config/Plektrix/).
std::unique_ptr<QSettings> OldUserSettings();

// The soundfont the built-in synthesizer loads; empty for its own choice.
// Storing an empty path forgets the setting.
QString StoredSoundfont();
void StoreSoundfont(const QString& path);
