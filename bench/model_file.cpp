// Loading and saving the largest song the editor lets one type: 28 pages at
// position width 20 with 7 strings, a fret on every note and an effect on
// every fourth note.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSong.h"
#include "model/DocumentDump.h"
#include "model/DocumentFile.h"
#include "model/PlektrixDoc.h"

namespace {

const std::vector<std::uint8_t>& MaximalFile() {
  static const std::vector<std::uint8_t> bytes = [] {
    return SaveDocumentToBytes(*MakeMaximalSong({false, true}));
  }();
  return bytes;
}

void SetCounters(benchmark::State& state, const CPlektrixDoc& doc) {
  state.counters["file_bytes"] = static_cast<double>(MaximalFile().size());
  state.counters["positions"] = doc.m_song.GetPositionCount();
  state.counters["pages"] = doc.GetPageCount();
}

void BM_LoadMaximalSong(benchmark::State& state) {
  const auto& bytes = MaximalFile();
  CPlektrixDoc doc;
  std::string error;
  for (auto _ : state) {
    if (!LoadDocumentFromBytes(doc, bytes.data(), bytes.size(), error)) state.SkipWithError(error.c_str());
    benchmark::ClobberMemory();
  }
  SetCounters(state, doc);
}
BENCHMARK(BM_LoadMaximalSong)->Unit(benchmark::kMillisecond);

void BM_SaveMaximalSong(benchmark::State& state) {
  const auto& bytes = MaximalFile();
  CPlektrixDoc doc;
  std::string error;
  LoadDocumentFromBytes(doc, bytes.data(), bytes.size(), error);
  for (auto _ : state) {
    std::vector<std::uint8_t> out = SaveDocumentToBytes(doc);
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(state, doc);
}
BENCHMARK(BM_SaveMaximalSong)->Unit(benchmark::kMillisecond);

// The same through the file system: read whole file, or write a temporary
// file, flush it to the disk and rename it over the old one.
void BM_OpenMaximalSongFile(benchmark::State& state) {
  const auto& bytes = MaximalFile();
  const std::string path = (TheBenchSandbox().dir / "open.plkt").string();
  std::string error;
  WriteFileAtomically(path, bytes.data(), bytes.size(), error);
  CPlektrixDoc doc;
  for (auto _ : state)
    if (!doc.OnOpenDocument(path, error)) state.SkipWithError(error.c_str());
  SetCounters(state, doc);
}
BENCHMARK(BM_OpenMaximalSongFile)->Unit(benchmark::kMillisecond);

void BM_SaveMaximalSongFile(benchmark::State& state) {
  const auto& bytes = MaximalFile();
  const std::string path = (TheBenchSandbox().dir / "save.plkt").string();
  CPlektrixDoc doc;
  std::string error;
  LoadDocumentFromBytes(doc, bytes.data(), bytes.size(), error);
  for (auto _ : state)
    if (!doc.OnSaveDocument(path, error)) state.SkipWithError(error.c_str());
  SetCounters(state, doc);
}
BENCHMARK(BM_SaveMaximalSongFile)->Unit(benchmark::kMillisecond);

// The headless JSON dump of the same song, written through the same kind of
// safe file as a save.
void BM_DumpMaximalSongFile(benchmark::State& state) {
  const auto& bytes = MaximalFile();
  const std::string path = (TheBenchSandbox().dir / "dump.json").string();
  CPlektrixDoc doc;
  std::string error;
  LoadDocumentFromBytes(doc, bytes.data(), bytes.size(), error);
  for (auto _ : state)
    if (!WriteDocumentJsonFile(doc, path, error)) state.SkipWithError(error.c_str());
  SetCounters(state, doc);
}
BENCHMARK(BM_DumpMaximalSongFile)->Unit(benchmark::kMillisecond);

}  // namespace
