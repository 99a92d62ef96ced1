// Editing on a shown 1280 x 1024 view, each timed to the end of the repaint
// it causes:
// - Paste of 500 positions into the middle of a 20-page song, and its Undo
//   (targets: under 5 ms each);
// - one drag step of a selection spanning a whole page (target: under 4 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <memory>

#include "bench/BenchSong.h"
#include "model/PlektrixDoc.h"
#include "view/CommandIds.h"
#include "view/Commands.h"
#include "view/EditCommands.h"
#include "view/HistoryCommands.h"
#include "view/PageLayout.h"
#include "view/PlektrixView.h"

namespace {

// The maximal song's layout, cut down to `pages` pages.
std::unique_ptr<CPlektrixDoc> SongOfPages(int pages) {
  auto doc = MakeMaximalSong({true, true});
  // Positions come off one at a time and the page count is asked again after each, so the loop
  // stops at the first length that fits and the last page stays as full as it can be.
  CStave& song = doc->m_song;
  while (doc->GetPageCount() > pages) song.RemovePreviousPosition(song.GetPositionCount() - 1);
  return doc;
}

// Keeps a view on a document the caller owns, so the document must outlive it. The constructor
// drains the event queue, so the first layout and paint are over before any timing starts.
struct ShownView {
  explicit ShownView(CPlektrixDoc& doc) : view(doc) {
    view.resize(1280, 1024);
    view.show();
    doc.UpdateAllViews(kHintLayout);
    QApplication::processEvents();
  }
  // Puts the cursor on string 1 at `position`. The layout is asked for anew on each call because
  // edits change it, and the scroll's repaint is finished here so that it does not spill into the
  // timed part.
  void Place(int position) {
    const CPageLayout lay = view.Layout();
    view.m_cursor.SetFromPosition(1, position, lay.StavesPerPage(), lay.PositionsPerStave());
    view.UpdateCursorFlags();
    view.ScrollIntoView(view.GetCursorBox());
    QApplication::processEvents();
  }
  CPlektrixView view;
};

// A shown 20-page song with 500 of its positions in the copy buffer.
struct PasteOf500 {
  // Both ends of the range count: 599 - 100 + 1 = 500 positions, the growth the paste benchmark
  // checks for.
  PasteOf500() {
    doc->m_song.CopyRangeTo(100, 599, doc->m_clipStave);
    shown.view.m_clipboardFull = true;
  }
  // Member order matters: the view and both numbers are built from `doc`, and destruction in
  // reverse order takes the view down before its document.
  std::unique_ptr<CPlektrixDoc> doc = SongOfPages(20);
  ShownView shown{*doc};
  const int middle = doc->m_song.GetPositionCount() / 2;
  const int count = doc->m_song.GetPositionCount();
};

void BM_Paste500IntoATwentyPageSong(benchmark::State& state) {
  PasteOf500 setup;
  // The names bind by declaration order, not by name, so reordering the members of PasteOf500
  // would silently swap them.
  auto& [doc, shown, middle, count] = setup;
  for (auto _ : state) {
    state.PauseTiming();
    shown.Place(middle);
    state.ResumeTiming();
    if (!DispatchCommand(cmd::kEditPaste, shown.view.Context())) state.SkipWithError("Paste refused");
    // The repaint is handled here, inside the timed part.
    QApplication::processEvents();
    state.PauseTiming();
    if (doc->m_song.GetPositionCount() != count + 500) state.SkipWithError("Paste did not insert 500");
    // Takes the paste back untimed, so every iteration starts from a song of `count` positions.
    OnEditUndo(shown.view);
    QApplication::processEvents();
    // The timer must be running again when the loop takes its next step, even though that step
    // pauses it at once.
    state.ResumeTiming();
  }
  state.counters["pages"] = 20;
}
BENCHMARK(BM_Paste500IntoATwentyPageSong)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The mirror of the paste benchmark: the paste is untimed preparation and only the undo with its
// repaint is measured.
void BM_UndoPaste500(benchmark::State& state) {
  PasteOf500 setup;
  auto& [doc, shown, middle, count] = setup;
  for (auto _ : state) {
    state.PauseTiming();
    shown.Place(middle);
    edit::Paste(shown.view);
    QApplication::processEvents();
    state.ResumeTiming();
    if (!DispatchCommand(cmd::kEditUndo, shown.view.Context())) state.SkipWithError("Undo refused");
    QApplication::processEvents();
    state.PauseTiming();
    if (doc->m_song.GetPositionCount() != count) state.SkipWithError("Undo did not restore the song");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoPaste500)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_DragStepOverAWholePage(benchmark::State& state) {
  auto doc = MakeMaximalSong({true, false});
  ShownView shown(*doc);
  CPlektrixView& view = shown.view;
  const CPageLayout lay = view.Layout();
  // Page 10: from the first column of its top stave to its last stave.
  const int page = 10;
  view.ScrollToUnits(0, (page - 1) * kPageHeight);
  QApplication::processEvents();
  const double s = view.Scale();
  // Turns a column and a stave slot, both counted from 0, into a viewport pixel. The column's
  // middle is taken in layout units, less the scroll offset; at position width 20, column 0 gives
  // 51 + 10 = 61 before scrolling. Adding 0.5 before scaling aims at the middle of the unit.
  auto pixel = [&](int column, int slot) {
    const int x = 51 + column * lay.PositionWidth() + lay.PositionWidth() / 2 - view.ScrollX();
    const int depth = (page - 1) * kPageHeight + lay.StringDepth(slot, 3) + 2 - view.ScrollDepth();
    return QPointF(std::floor((x + 0.5) * s), std::floor((depth + 0.5) * s));
  };
  auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, view.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &e);
  };
  const int lastSlot = lay.StavesPerPage() - 1;
  send(QEvent::MouseButtonPress, pixel(0, 0), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, pixel(1, 0), Qt::NoButton, Qt::LeftButton);
  // The pointer passes through each stave in turn with the button held, as in a real drag.
  for (int slot = 1; slot <= lastSlot; ++slot) send(QEvent::MouseMove, pixel(20, slot), Qt::NoButton, Qt::LeftButton);
  QApplication::processEvents();
  // Guards against timing a smaller selection: with seven staves `lastSlot` is 6, so it must span
  // at least six staves' worth of positions.
  if (view.m_selection.LastPosition(lay) - view.m_selection.FirstPosition(lay) < lastSlot * lay.PositionsPerStave())
    state.SkipWithError("the selection does not span the page");
  int i = 0;
  for (auto _ : state) {
    // Columns 20 and 21 alternate so that consecutive steps end in different places.
    send(QEvent::MouseMove, pixel(20 + (i++ % 2), lastSlot), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
  }
  send(QEvent::MouseButtonRelease, pixel(20, lastSlot), Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_DragStepOverAWholePage)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
