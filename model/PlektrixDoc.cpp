#include "model/PlektrixDoc.h"

#include <algorithm>

#include "model/PageRules.h"
#include "model/Preferences.h"

namespace {
constexpr const char* kCommentTag = CComment::kTag;
constexpr const char* kDashTag = CDash::kTag;
}  // namespace

CPlektrixDoc::CPlektrixDoc() { LoadPreferences(); }

void CPlektrixDoc::AddObserver(IDocObserver* observer) {
  if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void CPlektrixDoc::RemoveObserver(IDocObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CPlektrixDoc::UpdateAllViews(int hint) {
  // A copy: an observer may unregister while being told.
  const std::vector<IDocObserver*> observers = m_observers;
  for (IDocObserver* o : observers) o->OnUpdate(hint);
}

void CPlektrixDoc::Beep() {
  const std::vector<IDocObserver*> observers = m_observers;
  for (IDocObserver* o : observers) o->OnBeep();
}

UndoResult CPlektrixDoc::Undo() {
  const UndoResult result = m_undo.Undo(m_song);
  // Not SetModifiedFlag: that would drop the step just made redoable.
  m_modified = true;
  return result;
}

UndoResult CPlektrixDoc::Redo() {
  const UndoResult result = m_undo.Redo(m_song);
  // Not SetModifiedFlag: that would drop the steps still to be redone.
  m_modified = true;
  return result;
}

bool CPlektrixDoc::OnNewDocument() {
  DeleteContents();
  SetModifiedFlag(false);
  LoadPreferences();
  return true;
}

void CPlektrixDoc::DeleteContents() { m_song.RemoveAllStrings(); }

void CPlektrixDoc::SetDefaultFonts() {
  m_tabFont = DefaultTabFont();
  m_titleFont = DefaultTitleFont();
  m_artistFont = DefaultArtistFont();
  m_attributesFont = DefaultAttributesFont();
}

void CPlektrixDoc::LoadPreferences() {
  m_numStrings = 6;
  m_positionWidth = 25;
  m_staveSpacing = 80;
  m_stringSpacing = 10;
  m_rootNote = "E";
  m_customTuning = 0;
  m_midiInstrument = 0;
  m_midiDevice = 0;
  m_midiVolume = 100;
  m_midiTempo = 100;
  m_midiPan = 64;
  m_midiReverb = 50;
  m_midiChorus = 0;
  m_midiRingNotes = 0;
  m_midiLoopPlay = 0;
  m_powerChordSize = 2;
  m_noteDuration = 4;
  m_transcriberEditable = 1;
  Tuning tuning;
  std::copy(std::begin(kDefaultTuning), std::end(kDefaultTuning), tuning.begin());

  ReadPreferences(*this, tuning);

  m_title.clear();
  m_artist.clear();
  m_album.clear();
  m_writtenBy.clear();
  m_transcribedBy.clear();
  m_copyrightYear.clear();
  // A document without a view (headless conversion) must still save the
  // default fonts; a view rewrites them on the reset that hint 4 triggers.
  SetDefaultFonts();

  m_song.RemoveAllStrings();
  m_song.Init(m_numStrings, kMaxFret, true, m_noteDuration);
  m_song.SetLayout(m_numStrings, m_stringSpacing, m_positionWidth, m_staveSpacing);
  RecalcStavesPerPage();
  UpdateAllViews(kHintNewDocument);
  m_song.SetTuning(tuning);

  m_clipStave.RemoveAllStrings();
  m_clipStave.Init(m_numStrings, kMaxFret, false, m_noteDuration);
  m_powerChordMode = 0;
}

void CPlektrixDoc::RecalcStavesPerPage() {
  const int pitch = m_stringSpacing * (m_numStrings - 1) + m_staveSpacing;
  if (pitch > 0) m_stavesPerPage = pagerules::StavesPerPage(m_staveSpacing, pitch);
}

int CPlektrixDoc::GetPageCount() const {
  const int perStave = m_positionWidth > 0 ? kStaveLineWidth / m_positionWidth : 0;
  return pagerules::PageCount(perStave, m_song.GetPositionCount(), m_stavesPerPage);
}

void CPlektrixDoc::EnterFret(int pos, int string, int value, int duration) {
  if (m_song.IsColumnAt(pos)) return;
  const bool grows = EntryGrows(pos);
  // At the limit nothing is appended, and an insertion record could not take
  // the typing back (the end position is never removed): record a change.
  m_undo.Save(m_song, pos, pos, string, grows ? kUndoInsertion : kUndoChange);
  const bool changed = m_song.EnterFretOnString(pos, string, value);

  if (grows) m_song.InsertPosition(pos, kFretEmpty, true, duration);

  if (value == kFretEmpty) {
    if (m_song.RemoveMarkersAt(pos)) {
      UpdateAllViews(kHintRepaintAll);
      SetModifiedFlag();
    } else if (changed) {
      UpdateAllViews(kHintWideBox);
      SetModifiedFlag();
    }
    return;
  }
  if (!changed) return;

  if (m_powerChordMode == 1 && string > 1 && value != kFretMuffled) {
    const int f = m_song.GetFret(pos, string) + 2;
    const int count = (string > 2 && m_powerChordSize == 3) ? 2 : 1;
    for (int i = 1; i <= count; ++i) {
      CNote* n = m_song.NoteAt(pos, string - i);
      if (!n) continue;
      if (f <= kMaxFret) {
        n->m_fret = f;
      } else {
        // Cleared outright: an already empty note may still hold effects.
        n->m_fret = kFretEmpty;
        n->m_ghost = 0;
        n->m_effects.clear();
      }
    }
  }
  SetModifiedFlag();
  UpdateAllViews(kHintCursorBox);
}

bool CPlektrixDoc::AddEffect(std::unique_ptr<CEffect>& effect, int pos, int string, bool newColumn) {
  if (!effect) return false;
  const std::string tag = effect->GetTag();
  if (m_song.IsColumnAt(pos) && tag != kCommentTag && tag != kDashTag) return false;
  // Recorded even when the note refuses the effect below.
  m_undo.Save(m_song, pos, pos, string, newColumn ? kUndoColumnInsertion : kUndoChange);
  const bool ok = m_song.AddEffectToString(effect, pos, string);
  if (ok) {
    UpdateAllViews(kHintWideBox);
    SetModifiedFlag();
  }
  return ok;
}

// The removals below change the song, so they mark the document modified:
// otherwise closing would not offer to save them and the edit would be lost.
void CPlektrixDoc::RemoveEffect(const CEffect& effect, int pos, int string) {
  bool changed;
  if (effect.GroupDigit() == '3') {
    changed = m_song.ClearColumn(pos);
  } else {
    changed = m_song.HasEffectOnString(pos, string, effect);
    m_song.RemoveEffectOnString(effect, pos, string);
  }
  UpdateAllViews(effect.GetTag() == kCommentTag ? kHintRepaintAll : kHintWideBox);
  if (changed) SetModifiedFlag();
}

void CPlektrixDoc::RemoveEffectFromAllStrings(const CEffect& effect, int pos) {
  const bool changed = m_song.HasEffectAtPosition(pos, effect);
  m_song.RemoveEffectAllStrings(effect, pos);
  UpdateAllViews(effect.GetTag() == kCommentTag ? kHintRepaintAll : kHintWideBox);
  if (changed) SetModifiedFlag();
}

bool CPlektrixDoc::FindEffectOnString(int pos, int string, const CEffect& effect) {
  if (!m_song.HasEffectOnString(pos, string, effect)) return false;
  m_undo.Save(m_song, pos, pos, string, kUndoChange);
  return true;
}

bool CPlektrixDoc::FindEffectAtPosition(int pos, const CEffect& effect, int string) {
  if (!m_song.HasEffectAtPosition(pos, effect)) return false;
  m_undo.Save(m_song, pos, pos, string, kUndoChange);
  return true;
}

bool CPlektrixDoc::InsertPosition(int pos, int fret, int duration) {
  if (GetPageCount() >= kMaxPages) {
    Beep();
    return false;
  }
  // Before any existing position only: nothing may follow the end position.
  if (pos < 0 || pos >= m_song.GetPositionCount()) return false;
  m_undo.Save(m_song, pos, pos, -1, kUndoInsertion);
  m_song.InsertPosition(pos, fret, false, duration);
  UpdateAllViews(pos + 1 == GetEndPosition() ? kHintCursorBox : kHintRepaintAll);
  SetModifiedFlag();
  return true;
}

void CPlektrixDoc::RemovePositions(int first, int last) {
  // A range reaching past the song is cut to it first, so that the undo
  // record holds what is removed. A range starting at the end position
  // changes nothing and leaves no record that Undo would turn into a copy.
  last = std::min(last, GetEndPosition());
  if (first < 0 || first > last || first == GetEndPosition()) return;
  m_undo.Save(m_song, first, last, -1, kUndoRemoval);
  if (m_song.RemovePositions(first, last)) {
    UpdateAllViews(kHintRepaintAll);
    SetModifiedFlag();
  }
}

void CPlektrixDoc::RemovePreviousPosition(int pos) {
  // Past the end position there is nothing before pos that may go: the end
  // position itself is never deleted.
  if (pos > GetEndPosition()) return;
  m_undo.Save(m_song, pos, pos, -1, kUndoRemovePrevious);
  if (m_song.RemovePreviousPosition(pos)) {
    UpdateAllViews(kHintRepaintAll);
    SetModifiedFlag();
  }
}

void CPlektrixDoc::ClearPositions(int first, int last) {
  // Deleting a selection's notes can be taken back like any other edit.
  last = std::min(last, GetEndPosition());
  if (first < 0 || first > last) return;
  m_undo.Save(m_song, first, last, -1, kUndoRangeChange);
  if (m_song.ClearPositions(first, last)) {
    UpdateAllViews(kHintRepaintAll);
    SetModifiedFlag();
  }
}

void CPlektrixDoc::ToggleGhostNote(int pos, int string) {
  const CNote* n = m_song.NoteAt(pos, string);
  if (!n || !n->IsFretted()) return;
  // Recorded, so that Ctrl+Z takes this back rather than an older edit.
  m_undo.Save(m_song, pos, pos, string, kUndoChange);
  if (m_song.ToggleGhostOnString(pos, string)) {
    UpdateAllViews(kHintCursorBox);
    SetModifiedFlag();
  }
}

bool CPlektrixDoc::RemoveEffectsOfEmptyNote(int pos, int string) {
  const CNote* n = m_song.NoteAt(pos, string);
  if (!n || n->m_fret != kFretEmpty || n->m_effects.empty()) return false;
  m_undo.Save(m_song, pos, pos, string, kUndoChange);
  m_song.NoteAt(pos, string)->RemoveAllEffects();
  UpdateAllViews(kHintRepaintAll);
  SetModifiedFlag();
  return true;
}

bool CPlektrixDoc::PasteAt(int pos) {
  if (!m_clipStave.InsertCopiesInto(pos, m_song)) return false;
  SetModifiedFlag();
  return true;
}
