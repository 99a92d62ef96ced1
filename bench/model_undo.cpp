// Undo and Redo of the largest change there is: removing every position of
// the largest song the editor lets one type (28 pages at position width 20,
// 7 strings, a fret on every note, an effect on every fourth). Undo puts all
// of it back and keeps what Redo needs; Redo removes it again.
// Target: an Undo and a Redo together under 50 ms, well below a key repeat.
#include <benchmark/benchmark.h>

#include "bench/BenchSong.h"
#include "model/PlektrixDoc.h"

namespace {

void BM_UndoRedoRemovalOfTheWholeSong(benchmark::State& state) {
  const auto doc = MakeMaximalSong({false, true});
  const int positions = doc->m_song.GetPositionCount();
  doc->RemovePositions(0, doc->GetEndPosition() - 1);
  for (auto _ : state) {
    doc->m_undo.Undo(doc->m_song);
    doc->Redo();
    benchmark::ClobberMemory();
  }
  if (doc->m_song.GetPositionCount() != 1) state.SkipWithError("redo did not remove the song again");
  state.counters["positions"] = positions;
}
BENCHMARK(BM_UndoRedoRemovalOfTheWholeSong)->Unit(benchmark::kMillisecond);

}  // namespace
