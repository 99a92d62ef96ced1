/*
 * Edits one string's notes by index in a vector that owns them, one note per position. Each edit
 * changes one string only, so keeping several strings the same length is left to the caller.
 * Out-of-range indexes are handled by kind: removals return false, replacing and range copying do
 * nothing, insertions clamp to the nearest end.
 */
#include "model/GtrString.h"

#include <algorithm>
#include <iterator>

CGtrString::CGtrString(int number, bool withNote, int duration) : m_number(number) {
  if (withNote) AppendPosition(duration);
}

// The string keeps ownership. Insertions move only the owning pointers, so the result stays valid
// until its note is erased or replaced.
CNote* CGtrString::NoteAt(int index) {
  return index >= 0 && index < GetNoteCount() ? m_notes[index].get() : nullptr;
}

const CNote* CGtrString::NoteAt(int index) const {
  return index >= 0 && index < GetNoteCount() ? m_notes[index].get() : nullptr;
}

bool CGtrString::RemovePositions(int first, int last) {
  const int lastIndex = GetNoteCount() - 1;
  if (first == lastIndex) return false;
  if (first < 0 || first > lastIndex || last < first) return false;
  // One erase for the whole run; the end position is never deleted, only
  // cleared.
  const int end = std::min(last, lastIndex - 1);
  m_notes.erase(m_notes.begin() + first, m_notes.begin() + end + 1);
  // The old end note has slid down to first. With 5 notes, RemovePositions(1, 9) erases 1 to 3,
  // and the former note 4, now at 1, is cleared.
  if (last >= lastIndex) m_notes[first]->EnterFret(kFretEmpty, kMaxFret);
  return true;
}

bool CGtrString::RemovePreviousPosition(int pos) {
  // pos may equal the note count, which removes the last note.
  if (pos <= 0 || pos > GetNoteCount()) return false;
  m_notes.erase(m_notes.begin() + (pos - 1));
  return true;
}

void CGtrString::ClearAll() {
  // A column position spans every string: clearing one string must not
  // leave it half a column.
  for (auto& n : m_notes)
    if (n->m_fret != kFretColumn) n->EnterFret(kFretEmpty, kMaxFret);
}

void CGtrString::ReplaceNote(int index, const CNote& note) {
  if (index < 0 || index >= GetNoteCount()) return;
  // The copy is built before the old note is destroyed, so note may be the very one being
  // replaced.
  m_notes[index] = std::make_unique<CNote>(note);
}

void CGtrString::CopyRangeTo(int first, int last, CGtrString& dest) const {
  if (first < 0 || last > GetNoteCount() - 1) return;
  for (int i = first; i <= last; ++i) dest.m_notes.push_back(std::make_unique<CNote>(*m_notes[i]));
}

bool CGtrString::InsertCopiesInto(int pos, CGtrString& dest) const {
  int at = pos < 0 ? 0 : pos;
  if (at > dest.GetNoteCount()) at = dest.GetNoteCount();
  // Copied first and inserted in one go, so a long paste moves the notes
  // after it only once.
  std::vector<std::unique_ptr<CNote>> copies;
  copies.reserve(m_notes.size());
  for (const auto& n : m_notes) copies.push_back(std::make_unique<CNote>(*n));
  dest.m_notes.insert(dest.m_notes.begin() + at, std::make_move_iterator(copies.begin()),
                      std::make_move_iterator(copies.end()));
  // False only when this string had nothing to insert.
  return !m_notes.empty();
}

void CGtrString::AppendPosition(int duration) {
  m_notes.push_back(std::make_unique<CNote>(kFretEmpty, m_number, duration));
}

void CGtrString::InsertPosition(int pos, int fret, bool after, int duration) {
  int at = after ? pos + 1 : pos;
  if (at < 0) at = 0;
  if (at > GetNoteCount()) at = GetNoteCount();
  m_notes.insert(m_notes.begin() + at, std::make_unique<CNote>(fret, m_number, duration));
}
