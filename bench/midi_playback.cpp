// Playback timing to the recorder, the typed-note preview's latency and the
// offline audio export.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <vector>

#include "bench/BenchSong.h"
#include "midi/FluidSynth.h"
#include "midi/NotePreview.h"
#include "midi/PlaybackEngine.h"
#include "midi/RecorderOutput.h"
#include "midi/SongExport.h"
#include "model/PlektrixDoc.h"

namespace {

// A song of `seconds` at tempo `tempo`, sixteenths, a note on every position
// (string and fret walking), and the end position.
std::unique_ptr<CPlektrixDoc> TimedSong(int seconds, int tempo, int code) {
  TheBenchSandbox();
  auto doc = std::make_unique<CPlektrixDoc>();
  doc->OnNewDocument();
  doc->m_midiTempo = tempo;
  CStave& song = doc->m_song;
  song.RemoveAllPositions();
  const long long positions = static_cast<long long>(seconds) * tempo * code / 60;
  for (long long i = 0; i < positions; ++i) {
    song.AppendPosition(code);
    song.NoteAt(song.GetPositionCount() - 1, 1 + static_cast<int>(i % 6))->m_fret = static_cast<int>(i % 13);
  }
  song.AppendPosition(code);
  return doc;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

MidiOutputFactory RecorderFactory(const std::shared_ptr<CRecording>& rec) {
  return [rec](int) -> std::unique_ptr<IMidiOutput> { return std::make_unique<CRecorderOutput>(rec); };
}

// How late each message reaches the output against its deadline, over a
// whole song played in real time; drift is the lateness of the last one.
void BM_PlaybackLateness(benchmark::State& state) {
  const auto doc = TimedSong(static_cast<int>(state.range(0)), 400, 16);
  PlaybackStart start;
  start.allowLoop = false;
  const CEventList list = BuildEventList(*doc, start);
  std::vector<double> lateUs;
  double driftUs = 0;
  for (auto _ : state) {
    auto rec = std::make_shared<CRecording>();
    CMidiConnection connection(RecorderFactory(rec));
    CPlaybackEngine engine(connection);
    std::promise<void> done;
    CPlaybackEngine::Callbacks cb;
    cb.done = [&done](bool, const std::string&) { done.set_value(); };
    engine.Start(list, 0, cb);
    done.get_future().wait();
    engine.StopAndWait();
    // The first message is due at 0, so its arrival is the start.
    const auto got = rec->Messages();
    const std::int64_t start0 = got.front().timeNs;
    std::size_t k = 0;
    lateUs.clear();
    for (const PlaybackEvent& e : list.events) {
      if (e.kind != PlaybackEvent::kMessage) continue;
      const double late = static_cast<double>(got[k].timeNs - start0 - e.timeNs) / 1000.0;
      if (midi::IsNoteOn(e.message)) lateUs.push_back(late);
      driftUs = late;
      ++k;
    }
  }
  state.counters["positions"] = static_cast<double>(lateUs.size());
  state.counters["late_p50_us"] = Percentile(lateUs, 0.50);
  state.counters["late_p99_us"] = Percentile(lateUs, 0.99);
  state.counters["late_max_us"] = Percentile(lateUs, 1.0);
  state.counters["drift_end_us"] = driftUs;
}
BENCHMARK(BM_PlaybackLateness)->Arg(60)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// From the preview request (what a typed digit makes) to its note-on at the
// output, the device already open.
void BM_PreviewNoteOnLatency(benchmark::State& state) {
  auto rec = std::make_shared<CRecording>();
  CMidiConnection connection(RecorderFactory(rec));
  CNotePreview preview(connection);
  PreviewRequest r;
  r.key = 64;
  r.holdMs = 1000;
  preview.Play(r);
  rec->WaitForCount(1, 1000);
  std::vector<double> us;
  for (auto _ : state) {
    rec->Clear();
    const auto t0 = std::chrono::steady_clock::now();
    preview.Play(r);
    // The previous note's release (4 messages), then the new note-on.
    rec->WaitForCount(5, 1000);
    const auto got = rec->Messages();
    const auto t0ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
    us.push_back(static_cast<double>(got[4].timeNs - t0ns) / 1000.0);
  }
  state.counters["note_on_p50_us"] = Percentile(us, 0.50);
  state.counters["note_on_p99_us"] = Percentile(us, 0.99);
}
BENCHMARK(BM_PreviewNoteOnLatency)->Unit(benchmark::kMicrosecond)->UseRealTime();

// plektrix -o song.wav of a three-minute song: build, render, write.
void BM_ExportWavThreeMinutes(benchmark::State& state) {
  if (DefaultSoundfontPath().empty()) {
    state.SkipWithError("no General MIDI soundfont installed");
    return;
  }
  const auto doc = TimedSong(180, 120, 8);
  const std::string path = (TheBenchSandbox().dir / "song.wav").string();
  for (auto _ : state) {
    std::string error;
    if (!ExportAudioFile(*doc, path, "", error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["wav_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_ExportWavThreeMinutes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
