#include "model/UndoBuffer.h"

#include <algorithm>

#include "model/Stave.h"

namespace {

// The notes of one string that taking back r can touch, [at, at + length):
// an Undo only replaces or removes notes inside it and inserts at its start.
void TouchedRange(const CUndoRecord& r, int count, int& at, int& length) {
  switch (r.m_kind) {
    case kUndoRemoval:
    case kUndoRemovePrevious:
      at = std::clamp(r.m_first, 0, count);
      length = 0;
      return;
    default: {
      const int last = r.m_kind == kUndoInsertion ? std::min(r.m_last, count - 1) : r.m_first;
      const bool inside = r.m_first >= 0 && r.m_first < count;
      at = std::clamp(r.m_first, 0, count);
      length = inside ? std::max(0, last - r.m_first + 1) : 0;
      return;
    }
  }
}

}  // namespace

void CUndoBuffer::Save(const CStave& song, int first, int last, int string, int kind) {
  // A new change makes the undone ones unreachable.
  m_redo.clear();
  ++m_saves;
  if (static_cast<int>(m_records.size()) >= kMaxRecords) m_records.pop_back();

  auto r = std::make_unique<CUndoRecord>();
  r->m_kind = kind;
  r->m_first = first;
  r->m_last = last;
  r->m_string = string;
  if (kind != kUndoInsertion) {
    if (kind == kUndoRemovePrevious) {
      --r->m_first;
      --r->m_last;
    }
    for (int n = 1; n <= kStringCount; ++n) r->m_strings.push_back(std::make_unique<CGtrString>(n, false, 0));
    // CopyRangeTo copies nothing for a range outside the string, so a
    // record of position -1 (kind 3 at position 0) holds no notes.
    const std::size_t pairs = std::min(song.m_strings.size(), r->m_strings.size());
    for (std::size_t i = 0; i < pairs; ++i) song.m_strings[i]->CopyRangeTo(r->m_first, r->m_last, *r->m_strings[i]);
  }
  m_records.push_front(std::move(r));
}

UndoResult CUndoBuffer::Undo(CStave& song) {
  if (m_records.empty()) return {};
  std::unique_ptr<CUndoRecord> r = std::move(m_records.front());
  m_records.pop_front();

  // Keep what is about to be replaced, for Redo.
  auto step = std::make_unique<CRedoStep>();
  for (const auto& s : song.m_strings) {
    CRedoStep::Slice slice;
    int length = 0;
    TouchedRange(*r, s->GetNoteCount(), slice.at, length);
    for (int i = slice.at; i < slice.at + length; ++i) slice.before.push_back(std::make_unique<CNote>(*s->m_notes[i]));
    // Until the Undo has run: the count before it, made relative below.
    slice.undone = length - s->GetNoteCount();
    step->m_slices.push_back(std::move(slice));
  }

  std::unique_ptr<CUndoRecord> below;
  const std::size_t pairs = std::min(song.m_strings.size(), r->m_strings.size());
  switch (r->m_kind) {
    case kUndoInsertion:
      for (auto& s : song.m_strings) s->RemovePositions(r->m_first, std::min(r->m_last, s->GetNoteCount() - 1));
      break;
    case kUndoChange:
    case kUndoColumnInsertion:
      for (std::size_t i = 0; i < pairs; ++i) {
        const CGtrString& saved = *r->m_strings[i];
        if (saved.GetNoteCount() == 0) break;
        song.m_strings[i]->ReplaceNote(r->m_first, *saved.m_notes.front());
      }
      if (r->m_kind == kUndoColumnInsertion) {
        // Takes back the position the column item was inserted into, so the
        // insertion record under this one has nothing left to do; it goes
        // with this one (Redo puts both back).
        for (auto& s : song.m_strings) s->RemovePositions(r->m_first, r->m_first);
        if (!m_records.empty()) {
          below = std::move(m_records.front());
          m_records.pop_front();
        }
      }
      break;
    case kUndoRemoval:
    case kUndoRemovePrevious:
      for (std::size_t i = 0; i < pairs; ++i) r->m_strings[i]->InsertCopiesInto(r->m_first, *song.m_strings[i]);
      break;
    default:
      break;
  }

  UndoResult result;
  result.position = r->m_kind == kUndoRemoval ? r->m_last : r->m_first;
  result.string = r->m_string;
  step->m_records.push_back(std::move(r));
  if (below) step->m_records.push_back(std::move(below));

  for (std::size_t i = 0; i < song.m_strings.size() && i < step->m_slices.size(); ++i)
    step->m_slices[i].undone += song.m_strings[i]->GetNoteCount();

  // The cursor must land on a position that exists: a kind-3 record of
  // position 0 names position -1.
  const int count = song.GetPositionCount();
  result.position = std::max(0, std::min(result.position, count - 1));
  step->m_result = result;
  m_redo.push_front(std::move(step));
  return result;
}

UndoResult CUndoBuffer::Redo(CStave& song) {
  if (m_redo.empty()) return {};
  std::unique_ptr<CRedoStep> step = std::move(m_redo.front());
  m_redo.pop_front();

  // Put back exactly the notes the Undo replaced; the end position too, which
  // the song's own removals would only clear.
  const std::size_t pairs = std::min(song.m_strings.size(), step->m_slices.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    auto& notes = song.m_strings[i]->m_notes;
    CRedoStep::Slice& slice = step->m_slices[i];
    const int size = static_cast<int>(notes.size());
    const int at = std::clamp(slice.at, 0, size);
    const int remove = std::clamp(slice.undone, 0, size - at);
    notes.erase(notes.begin() + at, notes.begin() + at + remove);
    notes.insert(notes.begin() + at, std::make_move_iterator(slice.before.begin()),
                 std::make_move_iterator(slice.before.end()));
  }
  for (auto it = step->m_records.rbegin(); it != step->m_records.rend(); ++it) m_records.push_front(std::move(*it));

  UndoResult result = step->m_result;
  result.position = std::max(0, std::min(result.position, song.GetPositionCount() - 1));
  return result;
}

void CUndoBuffer::Clear() {
  m_records.clear();
  m_redo.clear();
}

void CUndoBuffer::LabelSince(std::uint64_t mark, const std::string& label) {
  const std::uint64_t made = m_saves > mark ? m_saves - mark : 0;
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(made, m_records.size()));
  for (std::size_t i = 0; i < n; ++i)
    if (m_records[i]->m_label.empty()) m_records[i]->m_label = label;
}

std::string CUndoBuffer::RedoLabel() const {
  if (m_redo.empty() || m_redo.front()->m_records.empty()) return std::string();
  return m_redo.front()->m_records.front()->m_label;
}
