// The PDF of the largest song the page limit allows, 28 pages with effects
// on every note, written as "plektrix -o song.pdf" writes it (fonts from the
// document, every page drawn, the file written through a temporary one).
// Target: under 300 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/PdfExport.h"
#include "bench/BenchSong.h"

namespace {

void BM_ExportPdfMaximalSong(benchmark::State& state) {
  MaximalSongOptions options;
  options.effectsEverywhere = true;
  const auto doc = MakeMaximalSong(options);
  if (doc->GetPageCount() != kMaxPages) state.SkipWithError("song does not fill the page limit");
  const std::string path = (TheBenchSandbox().dir / "song.pdf").string();
  for (auto _ : state) {
    std::string error;
    if (!WritePdf(*doc, path, error)) state.SkipWithError(error.c_str());
  }
  state.counters["pages"] = doc->GetPageCount();
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_ExportPdfMaximalSong)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
