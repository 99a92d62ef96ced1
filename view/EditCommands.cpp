#include "view/EditCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <functional>
#include <memory>
#include <string>

#include "model/AsciiTab.h"
#include "model/PlektrixDoc.h"
#include "view/EditDialogs.h"
#include "view/PlektrixView.h"

namespace edit {
namespace {

using EffectPtr = std::unique_ptr<CEffect>;
// Builds the effect after the probe found nothing to remove; asks its
// question first where it has one. Null means the user cancelled.
using Maker = std::function<EffectPtr()>;

CPlektrixDoc& Doc(CPlektrixView& v) { return v.GetDocument(); }
int Pos(const CPlektrixView& v) { return v.m_cursor.m_position; }
int Str(const CPlektrixView& v) { return v.m_cursor.m_string; }

template <class T>
Maker Plain() {
  return [] { return EffectPtr(std::make_unique<T>()); };
}

// A new end position when the old one just stopped being empty.
void GrowEnd(CPlektrixView& v, int pos) {
  if (pos != v.EndPosition()) return;
  // Undo then takes the old end position out with its effect, and the
  // change record under this one with it, as after a column item: the
  // appended position becomes the end again and the song is as before.
  Doc(v).m_undo.Save(Doc(v).m_song, pos, pos, Str(v), kUndoColumnInsertion);
  Doc(v).m_song.AppendPosition(v.m_curDuration);
  Doc(v).UpdateAllViews(kHintRepaintAll);
}

void MoveCursorTo(CPlektrixView& v, int string, int position) {
  const CPageLayout lay = v.Layout();
  v.m_cursor.SetFromPosition(string, position, lay.StavesPerPage(), lay.PositionsPerStave());
}

// Bar, double bar, repeat start and end, pick slide, tremolo bar.
void ColumnItem(CPlektrixView& v, EffectPtr item, bool clearSelectionLast = false) {
  if (!item) return;
  CPlektrixDoc& doc = Doc(v);
  const int pos = Pos(v), str = Str(v);
  if (!doc.InsertPosition(pos, kFretEmpty, v.m_curDuration)) return;
  // The document takes the item; keep what MarkColumn needs to know of it.
  const EffectPtr copy = item->Clone();
  if (!doc.AddEffect(item, pos, str, true)) {
    doc.RemovePositions(pos, pos);
    if (clearSelectionLast) v.ClearSelection();
    return;
  }
  if (!clearSelectionLast) v.ClearSelection();
  doc.m_song.MarkColumn(*copy, pos, str);
  v.OnNext();
  if (clearSelectionLast) v.ClearSelection();
}

// A toggle's first step: when the note already holds this kind, remove it.
bool RemovedFromString(CPlektrixView& v, const CEffect& probe) {
  CPlektrixDoc& doc = Doc(v);
  if (!doc.FindEffectOnString(Pos(v), Str(v), probe)) return false;
  doc.RemoveEffect(probe, Pos(v), Str(v));
  return true;
}

// The toggles' common start: the kind comes off the cursor's string when it
// is there; otherwise a new one is made and added at the cursor. Returns a
// copy of what was added, or null when nothing was.
EffectPtr AddedAtCursor(CPlektrixView& v, const CEffect& probe, const Maker& make) {
  if (RemovedFromString(v, probe)) return nullptr;
  EffectPtr effect = make();
  if (!effect) return nullptr;
  EffectPtr model = effect->Clone();
  if (!Doc(v).AddEffect(effect, Pos(v), Str(v), false)) return nullptr;
  v.ClearSelection();
  return model;
}

// Hammer-on, pull-off, the bends, release and the slides: the same value is
// carried over to the chord's notes that hold an effect of the group.
void ChordToggle(CPlektrixView& v, const CEffect& probe, const Maker& make, bool endGrowth) {
  const EffectPtr model = AddedAtCursor(v, probe, make);
  if (!model) return;
  const int pos = Pos(v), str = Str(v);
  CPlektrixDoc& doc = Doc(v);
  for (int i = 1; i <= doc.m_numStrings; ++i) {
    if (i == str) continue;
    EffectPtr copy = model->Clone();
    doc.m_song.ReplaceEffectOnString(copy, pos, i);
  }
  if (endGrowth) GrowEnd(v, pos);
}

// Tap, palm muting, the harmonics, vibratos, tremolo picking and trill: one
// string of the position at most carries the kind.
void ExclusiveToggle(CPlektrixView& v, const CEffect& probe, const Maker& make, bool endGrowth) {
  const EffectPtr model = AddedAtCursor(v, probe, make);
  if (!model) return;
  const int pos = Pos(v), str = Str(v);
  CPlektrixDoc& doc = Doc(v);
  doc.m_song.RemoveSameGroupOnOtherStrings(*model, pos, str);
  doc.UpdateAllViews(kHintRepaintAll);
  if (endGrowth) GrowEnd(v, pos);
}

// Hold bend, dash, dash end, comment and tempo marker belong to the whole
// position: any string holding the kind switches it off.
void PositionToggle(CPlektrixView& v, const CEffect& probe, const Maker& make) {
  CPlektrixDoc& doc = Doc(v);
  const int pos = Pos(v), str = Str(v);
  if (doc.FindEffectAtPosition(pos, probe, str)) {
    doc.RemoveEffectFromAllStrings(probe, pos);
    return;
  }
  EffectPtr effect = make();
  if (!effect) return;
  const EffectPtr model = effect->Clone();
  if (!doc.AddEffect(effect, pos, str, false)) return;
  v.ClearSelection();
  doc.m_song.RemoveSameGroupOnOtherStrings(*model, pos, str);
  doc.UpdateAllViews(kHintRepaintAll);
  GrowEnd(v, pos);
  if (model->GetTag() == CComment::kTag) v.OnUpdate(kHintRepaintAll);
}

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

template <class T>
Maker BendMaker(CPlektrixView& v) {
  return [&v]() -> EffectPtr {
    std::string step;
    if (!v.Dialogs() || !v.Dialogs()->AskBend(step)) return nullptr;
    return std::make_unique<T>(step);
  };
}

template <class T>
Maker SlideMaker(CPlektrixView& v) {
  return [&v]() -> EffectPtr {
    int direction = 0;
    if (!v.Dialogs() || !v.Dialogs()->AskSlide(direction)) return nullptr;
    return std::make_unique<T>(direction);
  };
}

int SelectionOr(CPlektrixView& v, int& last) {
  const CPageLayout lay = v.Layout();
  if (v.m_selection.HasSelection()) {
    last = v.m_selection.LastPosition(lay);
    return v.m_selection.FirstPosition(lay);
  }
  last = Pos(v);
  return Pos(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// Edit menu and clipboard

void CopyToBuffer(CPlektrixView& v, int first, int last) {
  CPlektrixDoc& doc = Doc(v);
  doc.m_clipStave.RemoveAllPositions();
  v.m_clipboardFull = false;
  doc.m_song.CopyRangeTo(first, last, doc.m_clipStave);
  // The same positions as text for other programs (a mail, a forum post);
  // pasting here always takes the copy buffer.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromStdString(asciitab::WriteRange(doc, first, last)));
}

void Copy(CPlektrixView& v) {
  int last = 0;
  const int first = SelectionOr(v, last);
  CopyToBuffer(v, first, last);
  v.m_clipboardFull = true;
  v.ClearSelection();
}

void Cut(CPlektrixView& v) {
  if (!v.m_selection.HasSelection()) return;
  int last = 0;
  const int first = SelectionOr(v, last);
  CopyToBuffer(v, first, last);
  Doc(v).RemovePositions(first, last);
  v.m_cursorShown = true;
  MoveCursorTo(v, Str(v), first);
  v.OnUpdate(kHintLayout);
  v.ClearSelection();
  v.m_clipboardFull = true;
  v.UpdateCursorFlags();
}

void Paste(CPlektrixView& v) {
  CPlektrixDoc& doc = Doc(v);
  const int p = Pos(v);
  const int k = doc.m_clipStave.GetPositionCount();
  if (k <= 0) return;
  doc.m_undo.Save(doc.m_song, p, p + k - 1, Str(v), kUndoInsertion);
  if (!doc.PasteAt(p)) return;
  MoveCursorTo(v, Str(v), p + k);
  v.OnUpdate(kHintLayout);
  v.ClearSelection();
  v.UpdateCursorFlags();
}

void RemoveNote(CPlektrixView& v) {
  CPlektrixDoc& doc = Doc(v);
  const int pos = Pos(v), str = Str(v);
  if (v.m_selection.HasSelection()) {
    int last = 0;
    const int first = SelectionOr(v, last);
    doc.ClearPositions(first, last);
    v.ClearSelection();
  } else if (doc.m_song.IsColumnAt(pos)) {
    doc.m_undo.Save(doc.m_song, pos, pos, -1, kUndoChange);
    if (doc.m_song.ClearColumn(pos)) doc.SetModifiedFlag();
    v.OnUpdate(kHintWideBox);
  } else if (!doc.RemoveEffectsOfEmptyNote(pos, str)) {
    doc.EnterFret(pos, str, kFretEmpty, v.m_curDuration);
  }
  v.UpdateCursorFlags();
}

void RemovePosition(CPlektrixView& v) {
  CPlektrixDoc& doc = Doc(v);
  if (v.m_selection.HasSelection()) {
    int last = 0;
    const int first = SelectionOr(v, last);
    const LogicalRect old = v.GetCursorBox();
    doc.RemovePositions(first, last);
    v.ClearSelection();
    MoveCursorTo(v, Str(v), first);
    v.RefreshCursor(old, false);
  } else {
    doc.RemovePositions(Pos(v), Pos(v));
  }
  v.UpdateCursorFlags();
}

void RemovePreviousPosition(CPlektrixView& v) {
  Doc(v).RemovePreviousPosition(Pos(v));
  v.OnPrevious();
  v.UpdateCursorFlags();
}

// ---------------------------------------------------------------------------
// Insert menu

void InsertSpace(CPlektrixView& v) {
  CPlektrixDoc& doc = Doc(v);
  const LogicalRect old = v.GetCursorBox();
  const int pos = Pos(v);
  if (pos > 0 && pos <= v.EndPosition()) v.m_curDuration = doc.m_song.GetDurationAt(pos);
  if (doc.InsertPosition(pos, kFretEmpty, v.m_curDuration)) {
    const CPageLayout lay = v.Layout();
    if (v.m_cursor.MoveNext(lay.PositionsPerStave(), lay.PositionCount(), lay.StavesPerPage()))
      v.RefreshCursor(old, false);
  }
  v.ClearSelection();
  v.UpdateCursorFlags();
}

void Bar(CPlektrixView& v) { ColumnItem(v, std::make_unique<CSeparatorBar>()); }
void DoubleBar(CPlektrixView& v) { ColumnItem(v, std::make_unique<CSeparatorDoubleBar>()); }
void RepeatEnd(CPlektrixView& v) { ColumnItem(v, std::make_unique<CSeparatorRepeatEnd>()); }
void PickSlide(CPlektrixView& v) { ColumnItem(v, std::make_unique<CPickSlide>()); }

void RepeatStart(CPlektrixView& v) {
  int count = 2;
  if (!v.Dialogs() || !v.Dialogs()->AskRepeat(count)) return;
  ColumnItem(v, std::make_unique<CSeparatorRepeatStart>(count));
}

void TremoloBar(CPlektrixView& v) {
  int kind = 0;
  std::string step;
  if (!v.Dialogs() || !v.Dialogs()->AskTremoloBar(kind, step)) return;
  EffectPtr item;
  if (kind == 0)
    item = std::make_unique<CTremoloDip>(step);
  else
    item = std::make_unique<CTremoloDive>(step);
  ColumnItem(v, std::move(item), true);
}

void Comment(CPlektrixView& v) {
  PositionToggle(v, CComment("1"), [&v]() -> EffectPtr {
    std::string text;
    if (!v.Dialogs() || !v.Dialogs()->AskComment(text)) return nullptr;
    text = Trimmed(text);
    if (text.empty()) return nullptr;
    return std::make_unique<CComment>(text);
  });
}

void TempoMarker(CPlektrixView& v) {
  PositionToggle(v, CTempo(1), [&v]() -> EffectPtr {
    int tempo = 100;
    if (!v.Dialogs() || !v.Dialogs()->AskTempo(tempo)) return nullptr;
    return std::make_unique<CTempo>(tempo);
  });
}

// ---------------------------------------------------------------------------
// Effect menu

void HammerOn(CPlektrixView& v) { ChordToggle(v, CHammerOn(), Plain<CHammerOn>(), false); }
void PullOff(CPlektrixView& v) { ChordToggle(v, CPullOff(), Plain<CPullOff>(), false); }
void Release(CPlektrixView& v) { ChordToggle(v, CBendRelease(), Plain<CBendRelease>(), true); }
void Bend(CPlektrixView& v) { ChordToggle(v, CBend("1"), BendMaker<CBend>(v), false); }
void PreBend(CPlektrixView& v) { ChordToggle(v, CBendPreBend("1"), BendMaker<CBendPreBend>(v), false); }
void PreBendRelease(CPlektrixView& v) {
  ChordToggle(v, CBendPreBendRelease("1"), BendMaker<CBendPreBendRelease>(v), false);
}
void Slide(CPlektrixView& v) { ChordToggle(v, CSlide(0), SlideMaker<CSlide>(v), true); }
void LegatoSlide(CPlektrixView& v) { ChordToggle(v, CLegatoSlide(0), SlideMaker<CLegatoSlide>(v), false); }

void Tap(CPlektrixView& v) { ExclusiveToggle(v, CTap(), Plain<CTap>(), false); }
void PalmMute(CPlektrixView& v) { ExclusiveToggle(v, CPalmMute(), Plain<CPalmMute>(), false); }
void NaturalHarmonic(CPlektrixView& v) {
  ExclusiveToggle(v, CHarmonicNatural(), Plain<CHarmonicNatural>(), false);
}
void ArtificialHarmonic(CPlektrixView& v) {
  ExclusiveToggle(v, CHarmonicArtificial(), Plain<CHarmonicArtificial>(), false);
}
void Vibrato(CPlektrixView& v) { ExclusiveToggle(v, CVibrato(), Plain<CVibrato>(), true); }
void WideVibrato(CPlektrixView& v) { ExclusiveToggle(v, CVibratoWide(), Plain<CVibratoWide>(), true); }
void TremoloPicking(CPlektrixView& v) { ExclusiveToggle(v, CTremolo(), Plain<CTremolo>(), true); }
void Trill(CPlektrixView& v) { ExclusiveToggle(v, CTrill(), Plain<CTrill>(), true); }

void HoldBend(CPlektrixView& v) { PositionToggle(v, CBendHoldBend(), Plain<CBendHoldBend>()); }
void Dash(CPlektrixView& v) { PositionToggle(v, CDash(), Plain<CDash>()); }
void DashEnd(CPlektrixView& v) { PositionToggle(v, CDashEnd(), Plain<CDashEnd>()); }

void MuffledNote(CPlektrixView& v) {
  Doc(v).EnterFret(Pos(v), Str(v), kFretMuffled, v.m_curDuration);
  v.ClearSelection();
  v.UpdateCursorFlags();
}

void GhostNote(CPlektrixView& v) {
  Doc(v).ToggleGhostNote(Pos(v), Str(v));
  v.ClearSelection();
}

// ---------------------------------------------------------------------------
// Duration menu

void SetDuration(CPlektrixView& v, int code) {
  v.m_curDuration = code;
  CPlektrixDoc& doc = Doc(v);
  int last = 0;
  const int first = SelectionOr(v, last);
  const int end = v.EndPosition();
  // The end position follows the last note.
  const bool follows = Pos(v) == end - 1;
  // Undo gives the notes back their durations, the end position's too.
  doc.m_undo.Save(doc.m_song, first, follows ? end : last, -1, kUndoRangeChange);
  doc.m_song.SetDurationRange(first, last, code);
  doc.SetModifiedFlag();
  if (follows) doc.m_song.SetDurationRange(end, end, code);
}

// ---------------------------------------------------------------------------
// Keyboard selection and help

void ExtendRight(CPlektrixView& v) { v.m_selection.ExtendRight(); }
void ExtendLeft(CPlektrixView& v) { v.m_selection.ExtendLeft(); }
void ExtendDown(CPlektrixView& v) { v.m_selection.ExtendDown(); }
void ExtendUp(CPlektrixView& v) { v.m_selection.ExtendUp(); }

void KeyboardReference(CPlektrixView& v) {
  if (v.Dialogs()) v.Dialogs()->ShowKeyboardReference();
}

}  // namespace edit
