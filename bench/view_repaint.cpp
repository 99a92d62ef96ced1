// A full repaint of a 1280 x 1024 window over the densest page of the
// largest song the page limit allows: position width 20, seven strings, a
// two-digit fret on every note (or effects on every note), painted through
// CQtSurface into an image. Target: under 4 ms.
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


// Page 10 of 28 holds a full seven staves; the window starts at its top.
void RepaintPageTen(benchmark::State& state, const CPlektrixDoc& doc, const CViewFonts& fonts) {
  const CPageLayout layout = CPageLayout::From(doc);
  if (layout.PageCount() != kMaxPages) state.SkipWithError("song does not fill the page limit");
  QImage image(1280, 1024, QImage::Format_ARGB32_Premultiplied);
  const double scale = CQtSurface::ScaleFor(image);
  const int width = static_cast<int>(image.width() / scale);
  const int height = static_cast<int>(image.height() / scale);
  const int sy = -9 * kPageHeight;
  for (auto _ : state) {
    QPainter painter(&image);
    CQtSurface dc(painter, fonts, scale);
    dc.FillRect({0, 0, width, -height});
    RenderScreen(dc, doc, fonts.Metrics(), 0, sy, width, height);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["positions"] = doc.m_song.GetPositionCount();
  state.counters["pages"] = layout.PageCount();
}

void BM_RepaintDensestPage(benchmark::State& state) {
  const auto doc = MakeMaximalSong({true, false});
  CViewFonts fonts;
  fonts.Apply(*doc, true);
  RepaintPageTen(state, *doc, fonts);
}
BENCHMARK(BM_RepaintDensestPage)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The same page with effects on every note: bends, slides and ties, palm
// mutes, comments every tenth position and bar lines every eighth.
// Target: under 4 ms.
void BM_RepaintDensestPageEffectsEverywhere(benchmark::State& state) {
  MaximalSongOptions options;
  options.effectsEverywhere = true;
  const auto doc = MakeMaximalSong(options);
  CViewFonts fonts;
  fonts.Apply(*doc, true);
  RepaintPageTen(state, *doc, fonts);
}
BENCHMARK(BM_RepaintDensestPageEffectsEverywhere)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
