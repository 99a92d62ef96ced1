#include "model/UndoBuffer.h"

#include <algorithm>

#include "model/Stave.h"

void CUndoBuffer::Save(const CStave& song, int first, int last, int string, int kind) {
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
        // insertion record under this one has nothing left to do.
        for (auto& s : song.m_strings) s->RemovePositions(r->m_first, r->m_first);
        if (!m_records.empty()) m_records.pop_front();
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
  // The cursor must land on a position that exists: a kind-3 record of
  // position 0 names position -1.
  const int count = song.GetPositionCount();
  result.position = std::max(0, std::min(result.position, count - 1));
  return result;
}

void CUndoBuffer::Clear() { m_records.clear(); }
