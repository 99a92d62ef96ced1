#pragma once
// The song as a Standard MIDI File and as a WAV file, both made from the
// event list of Play song (played once, repeats played out), so that they
// hold what the guitarist hears.
#include <cstdint>
#include <string>
#include <vector>

#include "midi/EventList.h"
#include "midi/Practice.h"

class CPlektrixDoc;

// Ticks per beat of the files written: every duration code is a whole
// number of ticks.
constexpr int kMidiFileDivision = 960;

// A type 0 file: the list's messages at their times, a tempo event wherever
// the tempo changes, the closing controllers at the end.
std::string MidiFileBytes(const CEventList& list);
// A RIFF WAV file of 16-bit interleaved stereo samples at 44.1 kHz.
std::string WavFileBytes(const std::vector<std::int16_t>& samples);

// The event list the exports are made from; of the practice settings only
// played effects apply (speed and count-in are for practising along).
CEventList ExportEventList(const CPlektrixDoc& doc, bool playEffects = false);

bool ExportMidiFile(const CPlektrixDoc& doc, const std::string& path, std::string& error, bool playEffects = false);
// soundfont "" means the default one.
bool ExportAudioFile(const CPlektrixDoc& doc, const std::string& path, const std::string& soundfont,
                     std::string& error, bool playEffects = false);
