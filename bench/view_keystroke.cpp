// One keystroke on the editor view: a digit typed at the cursor, from the
// key event to the end of the repaint it causes, in a 1280 x 1024 window
// over the largest song the page limit allows (position width 20, seven
// strings, a fret on every note). Target: under 4 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "bench/BenchSong.h"
#include "model/PlektrixDoc.h"
#include "view/PageLayout.h"
#include "view/PlektrixView.h"

namespace {


// Counts the repaints of the view's viewport.
class PaintCounter : public QObject {
 public:
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

void BM_DigitKeystroke(benchmark::State& state) {
  const auto doc = MakeMaximalSong({true, false});
  CPlektrixView view(*doc);
  view.resize(1280, 1024);
  view.show();
  doc->UpdateAllViews(kHintLayout);
  const CPageLayout layout = view.Layout();
  if (layout.PageCount() != kMaxPages) state.SkipWithError("song does not fill the page limit");

  // Page 10, its fourth stave, string 4: in the middle of the densest part.
  const int position = layout.FirstPositionOf(10, 4) + layout.PositionsPerStave() / 2;
  view.m_cursor.SetFromPosition(4, position, layout.StavesPerPage(), layout.PositionsPerStave());
  view.ScrollToUnits(0, 9 * kPageHeight);
  view.ScrollIntoView(view.GetCursorBox());
  QApplication::processEvents();

  PaintCounter counter;
  view.viewport()->installEventFilter(&counter);
  // Alternating digits always change the fret (1, then 12, then 1 again ...).
  const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2};
  int i = 0;
  for (auto _ : state) {
    const Qt::Key key = keys[i++ % 2];
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar('0' + (key - Qt::Key_0))));
    QApplication::sendEvent(&view, &press);
    QApplication::processEvents();
  }
  if (counter.count < static_cast<int>(state.iterations())) state.SkipWithError("a keystroke did not repaint");
  state.counters["repaints"] = counter.count;
}
BENCHMARK(BM_DigitKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
