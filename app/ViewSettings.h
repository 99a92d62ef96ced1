#pragma once
// The view's screen options kept between runs with QSettings: the zoom and
// the cleared lines behind fret numbers. Neither is part of the song or of
// "plektrix.ini".
class CPlektrixView;

void RestoreViewSettings(CPlektrixView& view);
void SaveViewSettings(const CPlektrixView& view);
// The saved choice of cleared lines, for output made without a view.
bool SavedClearLinesBehindFrets();
