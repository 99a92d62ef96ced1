// The MIDI and WAV exports: read back by a reader of their own, they hold
// what Play song sends, at the same times.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include <future>

#include "midi/FluidSynth.h"
#include "midi/PlaybackEngine.h"
#include "midi/RecorderOutput.h"
#include "midi/SongExport.h"
#include "tests/midi/SongFixture.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A minimal Standard MIDI File reader: one track, channel messages with or
// without running status, tempo meta events; times through the tempo map.
struct ReadBack {
  int format = -1, tracks = 0, division = 0;
  std::vector<TimedMessage> messages;
  std::vector<std::pair<std::int64_t, int>> tempos;  // time, microseconds per beat
  bool endOfTrack = false;
};

ReadBack ReadMidi(const std::string& f) {
  ReadBack r;
  auto u32 = [&](std::size_t at) {
    return (std::uint32_t(std::uint8_t(f[at])) << 24) | (std::uint32_t(std::uint8_t(f[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(f[at + 2])) << 8) | std::uint8_t(f[at + 3]);
  };
  auto u16 = [&](std::size_t at) { return (int(std::uint8_t(f[at])) << 8) | std::uint8_t(f[at + 1]); };
  if (f.size() < 22 || f.compare(0, 4, "MThd") != 0 || u32(4) != 6) return r;
  r.format = u16(8);
  r.tracks = u16(10);
  r.division = u16(12);
  if (f.compare(14, 4, "MTrk") != 0) return r;
  const std::size_t end = 22 + u32(18);
  std::size_t i = 22;
  long double nowNs = 0;
  int usPerBeat = 500000, running = 0;
  while (i < end && !r.endOfTrack) {
    std::uint64_t delta = 0;
    std::uint8_t b;
    do {
      b = std::uint8_t(f[i++]);
      delta = (delta << 7) | (b & 0x7F);
    } while (b & 0x80);
    nowNs += static_cast<long double>(delta) * usPerBeat * 1000 / r.division;
    const auto t = static_cast<std::int64_t>(std::llround(nowNs));
    int status = std::uint8_t(f[i]);
    if (status == 0xFF) {
      const int type = std::uint8_t(f[i + 1]);
      const int len = std::uint8_t(f[i + 2]);
      if (type == 0x51) {
        usPerBeat = (std::uint8_t(f[i + 3]) << 16) | (std::uint8_t(f[i + 4]) << 8) | std::uint8_t(f[i + 5]);
        r.tempos.push_back({t, usPerBeat});
      }
      if (type == 0x2F) r.endOfTrack = true;
      i += 3 + static_cast<std::size_t>(len);
      continue;
    }
    if (status & 0x80) {
      running = status;
      ++i;
    }
    const int d1 = std::uint8_t(f[i++]);
    const bool two = (running & 0xF0) != 0xC0 && (running & 0xF0) != 0xD0;
    const int d2 = two ? std::uint8_t(f[i++]) : 0;
    r.messages.push_back({t, midi::Pack(running, d1, d2)});
  }
  return r;
}

class ExportTest : public SongTest {
 protected:
  // A short song with a tempo change and a repeat, played out.
  void WriteSong() {
    doc->m_midiTempo = 360;  // quick enough to be played in real time too
    Note(4, 1, 0);
    RepeatStart(2);
    const int b = Chord(8, {{2, 1}, {3, 2}});
    Tempo(b, 270);
    Note(16, 6, 3);
    RepeatEnd();
    Empty(4);
    Note(2, 5, 7);
    EndMark();
  }
};

TEST_F(ExportTest, MidiFileHoldsThePlaySongStreamAtItsTimes) {
  WriteSong();
  const std::string path = (Dir() / "song.mid").string();
  std::string error;
  ASSERT_TRUE(ExportMidiFile(*doc, path, error)) << error;
  const ReadBack r = ReadMidi(ReadAll(path));
  EXPECT_EQ(r.format, 0);
  EXPECT_EQ(r.tracks, 1);
  EXPECT_TRUE(r.endOfTrack);

  const CEventList list = ExportEventList(*doc);
  std::vector<TimedMessage> expected = MessagesOf(list);
  std::vector<std::uint32_t> reset;
  AppendResetMessages(reset);
  for (std::uint32_t m : reset) expected.push_back({list.endNs, m});
  ASSERT_EQ(r.messages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r.messages[i].message, expected[i].message) << i;
    EXPECT_NEAR(static_cast<double>(r.messages[i].timeNs), static_cast<double>(expected[i].timeNs), 1000.0) << i;
  }
  // 360, then 270 from the chord on; after the repeat jump 270 stays.
  ASSERT_EQ(r.tempos.size(), 2u);
  EXPECT_EQ(r.tempos[0], (std::pair<std::int64_t, int>{0, 166667}));
  EXPECT_EQ(r.tempos[1].second, 222222);

  // What Play song sends to a device, read by the recorder: the same
  // messages in the same order, at the same times.
  auto recording = std::make_shared<CRecording>();
  CMidiConnection connection(
      [recording](int) -> std::unique_ptr<IMidiOutput> { return std::make_unique<CRecorderOutput>(recording); });
  CPlaybackEngine engine(connection);
  std::promise<void> done;
  CPlaybackEngine::Callbacks cb;
  cb.done = [&done](bool, const std::string&) { done.set_value(); };
  PlaybackStart song;
  engine.Start(BuildEventList(*doc, song), 0, cb);
  ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  engine.StopAndWait();
  const auto heard = recording->Messages();
  ASSERT_EQ(heard.size(), r.messages.size());
  for (std::size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].message, r.messages[i].message) << i;
    EXPECT_NEAR(static_cast<double>(heard[i].timeNs - heard[0].timeNs), static_cast<double>(r.messages[i].timeNs),
                20e6)
        << i;
  }

  // Every note-on has its note-off.
  int open = 0;
  for (const TimedMessage& m : r.messages) open += midi::IsNoteOn(m.message) ? 1 : midi::IsNoteOff(m.message) ? -1 : 0;
  EXPECT_EQ(open, 0);
}

TEST_F(ExportTest, WavFileSoundsWhereNotesSoundAndLastsTheSong) {
  if (DefaultSoundfontPath().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  WriteSong();
  const std::string path = (Dir() / "song.wav").string();
  std::string error;
  ASSERT_TRUE(ExportAudioFile(*doc, path, "", error)) << error;
  const std::string f = ReadAll(path);
  ASSERT_GT(f.size(), 44u);
  EXPECT_EQ(f.compare(0, 4, "RIFF"), 0);
  EXPECT_EQ(f.compare(8, 8, "WAVEfmt "), 0);
  const CEventList list = ExportEventList(*doc);
  const auto frames = static_cast<std::size_t>(std::llround(list.endNs * 44100.0 / 1e9));
  EXPECT_EQ(f.size() - 44, frames * 4);

  auto rms = [&](std::int64_t fromNs, std::int64_t toNs) {
    const std::size_t a = static_cast<std::size_t>(fromNs * 44100 / 1'000'000'000);
    const std::size_t b = static_cast<std::size_t>(toNs * 44100 / 1'000'000'000);
    double sum = 0;
    for (std::size_t i = a; i < b; ++i)
      for (int c = 0; c < 2; ++c) {
        const std::size_t at = 44 + i * 4 + static_cast<std::size_t>(c) * 2;
        const auto v = static_cast<std::int16_t>(std::uint8_t(f[at]) | (std::uint8_t(f[at + 1]) << 8));
        sum += double(v) * v;
      }
    return std::sqrt(sum / double(2 * (b - a)));
  };
  // Each note-on is followed by sound.
  for (auto [t, key] : NoteOnsOf(list)) EXPECT_GT(rms(t + 5 * kMs, t + 40 * kMs), 100.0) << "key " << key << " at " << t;

  // A soundfont that is not there is an error with its name.
  EXPECT_FALSE(ExportAudioFile(*doc, path, "/nonexistent/x.sf2", error));
  EXPECT_NE(error.find("/nonexistent/x.sf2"), std::string::npos);
}

}  // namespace
