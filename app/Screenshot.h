#pragma once
// "plektrix --screenshot OUT.png [SONG]": renders the real main window, with
// SONG or a short riff typed in, to a picture and ends. Used for the
// README's picture; needs no display with QT_QPA_PLATFORM=offscreen.
#include <QString>

class CPlektrixApp;

// Types a few bars into the (new) document through the editing commands.
void TypeDemoSong(CPlektrixApp& app);
bool SaveScreenshot(CPlektrixApp& app, const QString& path, bool typeDemo);
