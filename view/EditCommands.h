#pragma once
// The editing commands of the Edit, Insert, Effect and Duration menus and the
// clipboard: what each decides on the view, which effect it builds, which
// question it asks (through the view's IEditDialogs) and which document
// operations it calls in which order. The command table calls these; the
// enable rules stay in the table.
class CPlektrixView;

namespace edit {

// Edit menu and clipboard.
// Copy and Cut fill the document's copy buffer; CopyToBuffer is the one
// place where positions are copied, whichever command asks.
void CopyToBuffer(CPlektrixView& v, int first, int last);
void Copy(CPlektrixView& v);
void Cut(CPlektrixView& v);
void Paste(CPlektrixView& v);
void RemoveNote(CPlektrixView& v);
void RemovePosition(CPlektrixView& v);
void RemovePreviousPosition(CPlektrixView& v);

// Insert menu.
void InsertSpace(CPlektrixView& v);
void Bar(CPlektrixView& v);
void DoubleBar(CPlektrixView& v);
void RepeatStart(CPlektrixView& v);
void RepeatEnd(CPlektrixView& v);
void Comment(CPlektrixView& v);
void TempoMarker(CPlektrixView& v);

// Effect menu.
void HammerOn(CPlektrixView& v);
void PullOff(CPlektrixView& v);
void Tap(CPlektrixView& v);
void Trill(CPlektrixView& v);
void PalmMute(CPlektrixView& v);
void NaturalHarmonic(CPlektrixView& v);
void ArtificialHarmonic(CPlektrixView& v);
void Bend(CPlektrixView& v);
void HoldBend(CPlektrixView& v);
void Release(CPlektrixView& v);
void PreBend(CPlektrixView& v);
void PreBendRelease(CPlektrixView& v);
void Vibrato(CPlektrixView& v);
void WideVibrato(CPlektrixView& v);
void TremoloPicking(CPlektrixView& v);
void TremoloBar(CPlektrixView& v);
void Slide(CPlektrixView& v);
void LegatoSlide(CPlektrixView& v);
void PickSlide(CPlektrixView& v);
void MuffledNote(CPlektrixView& v);
void Dash(CPlektrixView& v);
void DashEnd(CPlektrixView& v);
void GhostNote(CPlektrixView& v);

// Duration menu: the note duration for typing, and for the selection or the
// cursor's position.
void SetDuration(CPlektrixView& v, int code);

// Keyboard selection.
void ExtendRight(CPlektrixView& v);
void ExtendLeft(CPlektrixView& v);
void ExtendDown(CPlektrixView& v);
void ExtendUp(CPlektrixView& v);

void KeyboardReference(CPlektrixView& v);

}  // namespace edit
