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

#include "model/DocumentFile.h"
#include "model/PlektrixDoc.h"

namespace {

std::unique_ptr<CEffect> SomeEffect(int i) {
  switch (i % 8) {
    case 0: return std::make_unique<CBend>("Full");
    case 1: return std::make_unique<CHammerOn>();
    case 2: return std::make_unique<CSlide>(i % 2);
    case 3: return std::make_unique<CHarmonicNatural>();
    case 4: return std::make_unique<CComment>("Verse");
    case 5: return std::make_unique<CTempo>(120);
    case 6: return std::make_unique<CTap>();
    default: return std::make_unique<CVibrato>();
  }
}

void FillMaximalSong(CPlektrixDoc& doc) {
  doc.m_numStrings = 7;
  doc.m_positionWidth = 20;
  doc.m_stringSpacing = 10;
  doc.m_staveSpacing = 80;
  doc.m_song.SetLayout(7, 10, 20, 80);
  doc.RecalcStavesPerPage();
  CStave& song = doc.m_song;
  for (;;) {
    song.AppendPosition(8);
    if (doc.GetPageCount() > kMaxPages) {
      song.RemovePreviousPosition(song.GetPositionCount());
      break;
    }
  }
  int i = 0;
  for (int p = 0; p < song.GetPositionCount(); ++p)
    for (int s = 1; s <= kStringCount; ++s, ++i) {
      CNote* n = song.NoteAt(p, s);
      n->m_fret = (p + s) % 25;
      if (i % 4 == 0) n->m_effects.push_back(SomeEffect(i / 4));
    }
}

// Documents read the preferences: keep the benchmark away from the user's.
struct Sandbox {
  std::filesystem::path dir;
  Sandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plektrix-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    std::filesystem::current_path(dir);
  }
  ~Sandbox() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Sandbox& TheSandbox() {
  static Sandbox box;
  return box;
}

const std::vector<std::uint8_t>& MaximalFile() {
  static const std::vector<std::uint8_t> bytes = [] {
    TheSandbox();
    CPlektrixDoc doc;
    FillMaximalSong(doc);
    return SaveDocumentToBytes(doc);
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
  const std::string path = (TheSandbox().dir / "open.plkt").string();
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
  const std::string path = (TheSandbox().dir / "save.plkt").string();
  CPlektrixDoc doc;
  std::string error;
  LoadDocumentFromBytes(doc, bytes.data(), bytes.size(), error);
  for (auto _ : state)
    if (!doc.OnSaveDocument(path, error)) state.SkipWithError(error.c_str());
  SetCounters(state, doc);
}
BENCHMARK(BM_SaveMaximalSongFile)->Unit(benchmark::kMillisecond);

}  // namespace
