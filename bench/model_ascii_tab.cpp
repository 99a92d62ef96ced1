// ASCII tablature of the largest song the editor lets one type at the
// default layout (28 pages): writing it, the -o song.txt path from the song
// file, and importing it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSong.h"
#include "model/AsciiTab.h"
#include "model/DocumentFile.h"
#include "model/PlektrixDoc.h"

namespace {

// The preferences' layout (6 strings, position width 25), so the text
// imports back to exactly 28 pages. A fret on every note, an effect on every
// fourth, a bar every eighth position.
std::unique_ptr<CPlektrixDoc> MakeFullSong() {
  TheBenchSandbox();
  auto doc = std::make_unique<CPlektrixDoc>();
  CStave& song = doc->m_song;
  FillToPageLimit(*doc);
  int i = 0;
  for (int p = 0; p + 1 < song.GetPositionCount(); ++p) {
    if (p % 8 == 7) {
      for (int s = 1; s <= kStringCount; ++s) song.NoteAt(p, s)->m_fret = kFretColumn;
      song.NoteAt(p, 1)->m_effects.push_back(std::make_unique<CSeparatorBar>());
      continue;
    }
    for (int s = 1; s <= doc->m_numStrings; ++s, ++i) {
      CNote* n = song.NoteAt(p, s);
      n->m_fret = (p + s) % 25;
      if (i % 4 == 0) n->m_effects.push_back(BenchEffect(i / 4));
    }
  }
  return doc;
}

const std::string& FullSongText() {
  static const std::string text = asciitab::WriteSong(*MakeFullSong());
  return text;
}

void BM_WriteAsciiTab28Pages(benchmark::State& state) {
  const auto doc = MakeFullSong();
  for (auto _ : state) {
    std::string text = asciitab::WriteSong(*doc);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_bytes"] = static_cast<double>(FullSongText().size());
  state.counters["positions"] = doc->m_song.GetPositionCount();
}
BENCHMARK(BM_WriteAsciiTab28Pages)->Unit(benchmark::kMillisecond);

// What plektrix -o song.txt song.plkt does after start-up: read the song
// file, write the tab through a temporary file renamed into place.
void BM_ConvertSongFileToTxt(benchmark::State& state) {
  const std::string in = (TheBenchSandbox().dir / "full.plkt").string();
  const std::string out = (TheBenchSandbox().dir / "full.txt").string();
  std::string error;
  if (!MakeFullSong()->OnSaveDocument(in, error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    CPlektrixDoc doc;
    if (!doc.OnOpenDocument(in, error)) state.SkipWithError(error.c_str());
    const std::string text = asciitab::WriteSong(doc);
    if (!WriteFileAtomically(out, text.data(), text.size(), error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_ConvertSongFileToTxt)->Unit(benchmark::kMillisecond);

void BM_ImportAsciiTab28Pages(benchmark::State& state) {
  const std::string& text = FullSongText();
  CPlektrixDoc doc;
  std::vector<asciitab::Warning> warnings;
  std::string error;
  for (auto _ : state) {
    warnings.clear();
    if (!asciitab::Import(doc, text, warnings, error)) state.SkipWithError(error.c_str());
    if (!warnings.empty()) state.SkipWithError(warnings[0].message.c_str());
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.counters["positions"] = doc.m_song.GetPositionCount();
  state.counters["pages"] = doc.GetPageCount();
}
BENCHMARK(BM_ImportAsciiTab28Pages)->Unit(benchmark::kMillisecond);

}  // namespace
