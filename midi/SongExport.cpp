/*
 * Builds a complete MIDI or WAV file in memory from a song's event list and hands it over for
 * writing in one piece. The MIDI path converts event times to ticks as it walks the list, so
 * events must come in time order; the audio path renders the same list to samples first. Numbers
 * are big-endian in the MIDI file and little-endian in the WAV file.
 */
#include "midi/SongExport.h"

#include <cmath>

#include "midi/FluidSynth.h"
#include "midi/MidiOutput.h"
#include "model/DocumentFile.h"
#include "model/PlektrixDoc.h"

namespace {

void Put32(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void Put16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
  s.push_back(static_cast<char>(v & 0xFF));
}
void PutLe32(std::string& s, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void PutLe16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Seven bits to a byte, highest group first, with the top bit set on all but the last: 200 becomes
// 81 48 in hex. The groups come out lowest first, hence the reversal; ten hold any 64-bit value.
void PutVarLen(std::string& s, std::uint64_t v) {
  char bytes[10];
  int n = 0;
  bytes[n++] = static_cast<char>(v & 0x7F);
  while (v >>= 7) bytes[n++] = static_cast<char>(0x80 | (v & 0x7F));
  while (n) s.push_back(bytes[--n]);
}

// Turns times into ticks through the tempo in force.
class TickClock {
 public:
  // Counts from the last tempo change. At tempo 120, 0.5 s gives 960 ticks, one beat.
  std::int64_t TickAt(std::int64_t ns) const {
    return m_tick + static_cast<std::int64_t>(std::llround(static_cast<long double>(ns - m_ns) * kMidiFileDivision *
                                                           m_tempo / 60e9L));
  }
  void SetTempo(std::int64_t ns, int tempo) {
    // The time up to here must be counted at the old tempo, before m_tempo changes.
    m_tick = TickAt(ns);
    m_ns = ns;
    m_tempo = tempo;
  }

 private:
  std::int64_t m_tick = 0;
  std::int64_t m_ns = 0;
  int m_tempo = 120;
};

}  // namespace

std::string MidiFileBytes(const CEventList& list) {
  std::string track;
  TickClock clock;
  std::int64_t lastTick = 0;
  // Each event stores its distance from the one before. A tick that lies behind gives 0, as a
  // negative distance would turn into a huge unsigned one.
  auto delta = [&](std::int64_t tick) {
    PutVarLen(track, static_cast<std::uint64_t>(std::max<std::int64_t>(0, tick - lastTick)));
    lastTick = std::max(lastTick, tick);
  };
  auto message = [&](std::int64_t tick, std::uint32_t m) {
    delta(tick);
    const int status = midi::Status(m);
    track.push_back(static_cast<char>(status));
    track.push_back(static_cast<char>(midi::Data1(m)));
    if (midi::DataByteCount(m) == 2) track.push_back(static_cast<char>(midi::Data2(m)));
  };
  // For a looping list only the events before the loop point are written.
  const std::size_t end = list.Loops() ? list.loopIndex : list.events.size();
  for (std::size_t i = 0; i < end; ++i) {
    const PlaybackEvent& e = list.events[i];
    if (e.kind == PlaybackEvent::kTempo && e.value > 0) {
      clock.SetTempo(e.timeNs, e.value);
      delta(clock.TickAt(e.timeNs));
      // The file holds microseconds per beat in three bytes: tempo 120 gives 500000, or 07 A1 20
      // in hex.
      const std::uint32_t usPerBeat = static_cast<std::uint32_t>(std::lround(60e6 / e.value));
      track += "\xFF\x51\x03";
      track.push_back(static_cast<char>((usPerBeat >> 16) & 0xFF));
      track.push_back(static_cast<char>((usPerBeat >> 8) & 0xFF));
      track.push_back(static_cast<char>(usPerBeat & 0xFF));
    } else if (e.kind == PlaybackEvent::kMessage) {
      message(clock.TickAt(e.timeNs), e.message);
    }
  }
  std::vector<std::uint32_t> reset;
  AppendClosingMessages(UsedChannels(list), reset);
  const std::int64_t endTick = clock.TickAt(list.endNs);
  for (std::uint32_t m : reset) message(endTick, m);
  delta(endTick);
  // The explicit length keeps the closing zero byte, which would otherwise end the string early.
  track += std::string("\xFF\x2F\x00", 3);

  std::string file = "MThd";
  Put32(file, 6);
  Put16(file, 0);  // one track
  Put16(file, 1);
  Put16(file, kMidiFileDivision);
  file += "MTrk";
  // The length precedes the data, which is why the track is built in a buffer of its own.
  Put32(file, static_cast<std::uint32_t>(track.size()));
  file += track;
  return file;
}

std::string WavFileBytes(const std::vector<std::int16_t>& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string file = "RIFF";
  // The size leaves out the first 8 bytes; 36 is 4 for "WAVE", 24 for the format chunk and 8 for
  // the data chunk's header.
  PutLe32(file, 36 + dataBytes);
  file += "WAVEfmt ";
  PutLe32(file, 16);
  PutLe16(file, 1);  // PCM
  PutLe16(file, 2);
  PutLe32(file, kRenderSampleRate);
  // Two channels of 2 bytes make 4 bytes per frame, so this is the byte rate.
  PutLe32(file, kRenderSampleRate * 4);
  PutLe16(file, 4);
  PutLe16(file, 16);
  file += "data";
  PutLe32(file, dataBytes);
  file.reserve(file.size() + dataBytes);
  for (std::int16_t v : samples) PutLe16(file, static_cast<std::uint16_t>(v));
  return file;
}

CEventList ExportEventList(const CPlektrixDoc& doc, bool playEffects) {
  PlaybackStart start;
  start.mode = PlayMode::Song;
  // A file needs an end, so the list is built without a loop.
  start.allowLoop = false;
  CEventList list = BuildEventList(doc, start);
  if (!playEffects) return list;
  PracticeOptions effects;
  effects.playEffects = true;
  return ApplyPractice(std::move(list), doc, effects);
}

bool ExportMidiFile(const CPlektrixDoc& doc, const std::string& path, std::string& error, bool playEffects) {
  const std::string bytes = MidiFileBytes(ExportEventList(doc, playEffects));
  return WriteFileAtomically(path, bytes.data(), bytes.size(), error);
}

bool ExportAudioFile(const CPlektrixDoc& doc, const std::string& path, const std::string& soundfont,
                     std::string& error, bool playEffects) {
  std::vector<std::int16_t> samples;
  // A failed rendering returns before path is touched.
  if (!RenderEventList(ExportEventList(doc, playEffects), soundfont, samples, error)) return false;
  const std::string bytes = WavFileBytes(samples);
  return WriteFileAtomically(path, bytes.data(), bytes.size(), error);
}
