#pragma once
// The view's screen options kept between runs with QSettings: the zoom and
// the cleared lines behind fret numbers. Neither is part of the song or of
// "plektrix.ini", but they are kept in its folder, beside the recent files.
#include <QString>

class CPlektrixView;

// A settings file of ours in the folder of the preferences file (the one
// per-user folder); empty when no home folder is known.
QString UserSettingsFile(const QString& fileName);

void RestoreViewSettings(CPlektrixView& view);
void SaveViewSettings(const CPlektrixView& view);
