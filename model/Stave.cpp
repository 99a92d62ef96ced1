/*
 * Applies each edit or question about the song to the CGtrString objects in m_strings, which do
 * the work on their own notes. Edits that add, remove or mark whole columns loop over the full
 * list, so a position index keeps meaning the same column on every string. Single-note calls go
 * through GetString, which matches the string's number, and then through NoteAt, where nullptr
 * means that there is nothing to act on. Questions about a whole column, such as its duration or
 * the column mark, are answered from the first string alone, so a change to those values has to
 * reach all strings.
 */
#include "model/Stave.h"

// Builds all kStringCount strings whatever numStrings says: 6 still gives seven objects, numbered
// 1 to 7, and m_numStrings records how many are in use. Strings are appended, so the list has to
// be empty beforehand.
void CStave::Init(int numStrings, int maxFret, bool withNote, int duration) {
  m_numStrings = numStrings;
  m_maxFret = maxFret;
  for (int i = 1; i <= kStringCount; ++i) m_strings.push_back(std::make_unique<CGtrString>(i, withNote, duration));
}

void CStave::SetLayout(int numStrings, int stringSpacing, int positionWidth, int staveSpacing) {
  // Strings taken out of use lose their notes; adding them back later does
  // not bring the notes back.
  if (m_numStrings > numStrings) {
    // Going from 7 to 6 strings clears index 6 only, which is string 7. The object itself stays in
    // the list, so the counts remain equal.
    for (int i = numStrings; i < m_numStrings && i < static_cast<int>(m_strings.size()); ++i)
      if (i >= 0) m_strings[i]->ClearAll();
  }
  m_numStrings = numStrings;
  m_stringSpacing = stringSpacing;
  m_positionWidth = positionWidth;
  m_staveSpacing = staveSpacing;
}

void CStave::SetTuning(const Tuning& names) {
  for (std::size_t i = 0; i < m_strings.size() && i < names.size(); ++i) m_strings[i]->m_noteName = names[i];
}

Tuning CStave::GetTuning() const {
  Tuning t;
  for (std::size_t i = 0; i < m_strings.size() && i < t.size(); ++i) t[i] = m_strings[i]->m_noteName;
  return t;
}

void CStave::RemoveAllStrings() { m_strings.clear(); }

int CStave::GetPositionCount() const { return m_strings.empty() ? 0 : m_strings.front()->GetNoteCount(); }

// Reads the first string only, which holds as long as SetDurationRange keeps writing to all
// strings. Gives 0 when there are no strings or no such position.
int CStave::GetDurationAt(int pos) const {
  const CNote* n = m_strings.empty() ? nullptr : m_strings.front()->NoteAt(pos);
  return n ? n->m_duration : 0;
}

void CStave::SetDurationRange(int first, int last, int duration) {
  for (auto& s : m_strings)
    for (int i = first; i <= last; ++i)
      if (CNote* n = s->NoteAt(i)) n->m_duration = duration;
}

void CStave::RemoveAllPositions() {
  for (auto& s : m_strings) s->m_notes.clear();
}

void CStave::AppendPosition(int duration) {
  for (auto& s : m_strings) s->AppendPosition(duration);
}

void CStave::InsertPosition(int pos, int fret, bool after, int duration) {
  for (auto& s : m_strings) s->InsertPosition(pos, fret, after, duration);
}

bool CStave::RemovePositions(int first, int last) {
  bool result = false;
  // No early exit: a string left out would shift its later columns against the others. The answer
  // returned is the last string's, or false for an empty list.
  for (auto& s : m_strings) result = s->RemovePositions(first, last);
  return result;
}

bool CStave::RemovePreviousPosition(int pos) {
  bool result = false;
  for (auto& s : m_strings) result = s->RemovePreviousPosition(pos);
  return result;
}

bool CStave::ClearPositions(int first, int last) {
  bool changed = false;
  // The |= evaluates EnterFret for each note even after changed is true; a short-circuiting ||
  // would stop clearing at the first change.
  for (auto& s : m_strings)
    for (int i = first; i <= last; ++i)
      if (CNote* n = s->NoteAt(i)) changed |= n->EnterFret(kFretEmpty, m_maxFret);
  return changed;
}

CGtrString* CStave::GetString(int number) {
  for (auto& s : m_strings)
    if (s->m_number == number) return s.get();
  return nullptr;
}

const CGtrString* CStave::GetString(int number) const {
  for (const auto& s : m_strings)
    if (s->m_number == number) return s.get();
  return nullptr;
}

CNote* CStave::NoteAt(int pos, int string) {
  CGtrString* s = GetString(string);
  return s ? s->NoteAt(pos) : nullptr;
}

const CNote* CStave::NoteAt(int pos, int string) const {
  const CGtrString* s = GetString(string);
  return s ? s->NoteAt(pos) : nullptr;
}

int CStave::GetFret(int pos, int string) const {
  const CNote* n = NoteAt(pos, string);
  return n ? n->m_fret : kFretEmpty;
}

bool CStave::EnterFretOnString(int pos, int string, int value) {
  CNote* n = NoteAt(pos, string);
  return n && n->EnterFret(value, m_maxFret);
}

bool CStave::RemoveMarkersAt(int pos) {
  bool any = false;
  for (auto& s : m_strings)
    if (CNote* n = s->NoteAt(pos)) any |= n->RemoveFirstMarker();
  return any;
}

// The pointer is passed by reference down to the note; when the position or string does not exist,
// the effect stays with the caller.
bool CStave::AddEffectToString(std::unique_ptr<CEffect>& effect, int pos, int string) {
  CNote* n = NoteAt(pos, string);
  return n && n->AddEffect(effect);
}

bool CStave::ReplaceEffectOnString(std::unique_ptr<CEffect>& effect, int pos, int string) {
  CNote* n = NoteAt(pos, string);
  return n && n->ReplaceSameGroup(effect);
}

void CStave::RemoveSameGroupOnOtherStrings(const CEffect& effect, int pos, int string) {
  for (auto& s : m_strings)
    if (s->m_number != string)
      if (CNote* n = s->NoteAt(pos)) n->RemoveSameGroup(effect);
}

void CStave::RemoveEffectOnString(const CEffect& effect, int pos, int string) {
  if (CNote* n = NoteAt(pos, string)) n->RemoveEffectWithTag(effect);
}

void CStave::RemoveEffectAllStrings(const CEffect& effect, int pos) {
  for (auto& s : m_strings)
    if (CNote* n = s->NoteAt(pos)) n->RemoveEffectWithTag(effect);
}

bool CStave::ToggleGhostOnString(int pos, int string) {
  CNote* n = NoteAt(pos, string);
  return n && n->ToggleGhost();
}

bool CStave::HasEffectOnString(int pos, int string, const CEffect& effect) const {
  const CNote* n = NoteAt(pos, string);
  return n && n->HasEffectTag(effect.GetTag());
}

bool CStave::HasEffectAtPosition(int pos, const CEffect& effect) const {
  const std::string tag = effect.GetTag();
  for (const auto& s : m_strings)
    if (const CNote* n = s->NoteAt(pos); n && n->HasEffectTag(tag)) return true;
  return false;
}

bool CStave::HasNoteAt(int pos, int string) const {
  const CNote* n = NoteAt(pos, string);
  return n && (n->IsFretted() || n->m_fret == kFretMuffled);
}

void CStave::MarkColumn(const CEffect& effect, int pos, int string) {
  for (auto& s : m_strings) {
    CNote* n = s->NoteAt(pos);
    if (!n) continue;
    // The column item itself stays on its own string; the rest is cleared.
    if (s->m_number == string)
      n->RemoveOtherEffects(effect);
    else
      n->RemoveAllEffects();
    n->EnterFret(kFretColumn, 1);
  }
}

bool CStave::ClearColumn(int pos) {
  bool changed = false;
  for (auto& s : m_strings) {
    CNote* n = s->NoteAt(pos);
    if (!n) continue;
    // RemoveAllEffects comes first in the || chain so that it runs in any case. The fret and ghost
    // tests must precede the two resets below, or they would never report a change.
    changed |= n->RemoveAllEffects() || n->m_fret != kFretEmpty || n->m_ghost != 0;
    n->m_fret = kFretEmpty;
    n->m_ghost = 0;
  }
  return changed;
}

// One string is enough, because MarkColumn enters kFretColumn on every string.
bool CStave::IsColumnAt(int pos) const {
  const CNote* n = m_strings.empty() ? nullptr : m_strings.front()->NoteAt(pos);
  return n && n->m_fret == kFretColumn;
}

bool CStave::HasStandaloneEffectAt(int pos) const {
  for (const auto& s : m_strings)
    if (const CNote* n = s->NoteAt(pos); n && n->HasStandaloneEffect()) return true;
  return false;
}

void CStave::CopyRangeTo(int first, int last, CStave& dest) const {
  for (std::size_t i = 0; i < m_strings.size() && i < dest.m_strings.size(); ++i)
    m_strings[i]->CopyRangeTo(first, last, *dest.m_strings[i]);
}

bool CStave::InsertCopiesInto(int pos, CStave& dest) const {
  bool result = false;
  // Strings are paired by list index, up to the shorter list. This object is the source and dest
  // receives the copies; a negative pos inserts at 0.
  for (std::size_t i = 0; i < m_strings.size() && i < dest.m_strings.size(); ++i)
    result = m_strings[i]->InsertCopiesInto(pos <= 0 ? 0 : pos, *dest.m_strings[i]);
  return result;
}
