// A full repaint of a 1280 x 1024 window over the densest page of the
// largest song the page limit allows: position width 20, seven strings, a
// two-digit fret on every note, painted through CQtSurface into an image;
// also with the string lines cleared behind every fret number, and with
// effects on every note. Target: under 4 ms, every way.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "bench/BenchSong.h"
#include "model/PlektrixDoc.h"
#include "view/PageLayout.h"
#include "view/QtSurface.h"
#include "view/Rendering.h"
#include "view/ViewFonts.h"

namespace {

void Repaint(benchmark::State& state, bool clearLines, MaximalSongOptions options = {true, false}) {
  const auto doc = MakeMaximalSong(options);
  CViewFonts fonts;
  fonts.Apply(*doc, true);
  const CPageLayout layout = CPageLayout::From(*doc);
  if (layout.PageCount() != kMaxPages) state.SkipWithError("song does not fill the page limit");

  QImage image(1280, 1024, QImage::Format_ARGB32_Premultiplied);
  const double scale = CQtSurface::ScaleFor(image);
  const int width = static_cast<int>(image.width() / scale);
  const int height = static_cast<int>(image.height() / scale);
  // Page 10 of 28 holds a full seven staves; the window starts at its top.
  const int sy = -9 * kPageHeight;
  for (auto _ : state) {
    QPainter painter(&image);
    CQtSurface dc(painter, fonts, scale);
    dc.SetClearLinesBehindFrets(clearLines);
    dc.FillRect({0, 0, width, -height});
    RenderScreen(dc, *doc, fonts.Metrics(), 0, sy, width, height);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["positions"] = doc->m_song.GetPositionCount();
  state.counters["pages"] = layout.PageCount();
}
void BM_RepaintDensestPage(benchmark::State& state) { Repaint(state, false); }
void BM_RepaintDensestPageClearedLines(benchmark::State& state) { Repaint(state, true); }
BENCHMARK(BM_RepaintDensestPage)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintDensestPageClearedLines)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Every note carries effects: bends, slides and ties, palm mutes, a comment
// every tenth position and a bar line column every eighth.
void BM_RepaintDensestPageEffectsEverywhere(benchmark::State& state) {
  MaximalSongOptions options;
  options.effectsEverywhere = true;
  Repaint(state, false, options);
}
BENCHMARK(BM_RepaintDensestPageEffectsEverywhere)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
