// One keystroke on the editor view: a digit typed at the cursor, from the
// key event to the end of the repaint it causes, in a 1280 x 1024 window
// over the largest song the page limit allows (position width 20, seven
// strings, a fret on every note). Target: under 4 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "model/PlektrixDoc.h"
#include "view/PageLayout.h"
#include "view/PlektrixView.h"

namespace {

std::unique_ptr<CPlektrixDoc> MaximalSong() {
  auto doc = std::make_unique<CPlektrixDoc>();
  doc->m_numStrings = 7;
  doc->m_stringSpacing = 10;
  doc->m_staveSpacing = 80;
  doc->m_positionWidth = 20;
  doc->m_song.SetLayout(7, 10, 20, 80);
  doc->RecalcStavesPerPage();
  int N = doc->m_song.GetPositionCount();
  while (CPageLayout(7, 10, 80, 20, N + 1, doc->m_stavesPerPage).PageCount() <= kMaxPages) ++N;
  while (doc->m_song.GetPositionCount() < N) doc->m_song.AppendPosition(4);
  for (int p = 0; p < N - 1; ++p)
    for (int s = 1; s <= 7; ++s) doc->m_song.NoteAt(p, s)->m_fret = 10 + (p + s) % 15;
  return doc;
}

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
  const auto doc = MaximalSong();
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
