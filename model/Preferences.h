#pragma once
// The preferences file "plektrix.ini": layout, tuning, power-chord size, MIDI
// settings and note duration that every new document starts from.
//
// It is looked up in the current directory first (a settings file kept beside
// the songs), then in the per-user configuration directory. Values are taken
// by the position of each "=" sign, not by key name, so files written by
// older versions keep working.
#include <functional>
#include <string>

#include "model/Stave.h"

class CPlektrixDoc;

constexpr const char* kPreferencesFileName = "plektrix.ini";
// Only the start of the file is ever read.
constexpr int kPreferencesReadLimit = 400;

// Runs after the document's defaults are set: may change the document's
// settings and the tuning of the new song. A missing or foreign file changes
// nothing.
void ReadPreferences(CPlektrixDoc& doc, Tuning& tuning);

// Writes the document's settings to the file the last read used, or to the
// per-user location when none was read. On failure returns false, leaves the
// existing file as it was and sets error to the file error's message.
bool WritePreferences(const CPlektrixDoc& doc, std::string& error);

// The number of MIDI output devices, which bounds the accepted MidiDev value.
// The application installs the real count; an empty function restores the
// default, which reports no device (only 0, the system's mapper, is accepted).
void SetMidiOutputCountProvider(std::function<int()> provider);

// Applies the text of a preferences file, as read (CR LF already turned into
// LF, at most kPreferencesReadLimit bytes of the file), to doc and tuning.
void ApplyPreferencesText(const std::string& content, CPlektrixDoc& doc, Tuning& tuning);

// The file's text for the document's settings, with CR LF line ends.
std::string FormatPreferences(const CPlektrixDoc& doc);

// $XDG_CONFIG_HOME/plektrix/plektrix.ini, or ~/.config/plektrix/plektrix.ini
// when the variable is unset or empty; "" when no home directory is known.
std::string UserPreferencesPath();

// The file the last ReadPreferences took its values from ("" when none).
std::string LastReadPreferencesPath();

// Where WritePreferences will write.
std::string PreferencesWritePath();
