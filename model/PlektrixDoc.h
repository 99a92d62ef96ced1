#pragma once
// The document: song attributes, layout and playback settings, four fonts,
// the song itself, the copy buffer and the undo store. Views learn of changes
// through IDocObserver with the update hints below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/LogFont.h"
#include "model/PageRules.h"
#include "model/Stave.h"
#include "model/UndoBuffer.h"

class CArchive;

enum UpdateHint {
  kHintRepaintAll = 0,
  kHintCursorBox = 1,
  kHintLayout = 2,
  kHintWideBox = 3,
  kHintNewDocument = 4,
  kHintLoaded = 5,
};

constexpr int kPageHeight = pagerules::kPageHeight;
constexpr int kDocumentWidth = 810;
constexpr int kStaveLineWidth = pagerules::kStaveRight - pagerules::kStaveLeft;
constexpr int kMaxPages = 28;

class IDocObserver {
 public:
  virtual ~IDocObserver() = default;
  virtual void OnUpdate(int hint) = 0;
  // The document refused to grow (page limit): the user hears a beep.
  virtual void OnBeep() {}
};

struct DocSize {
  int cx = 0, cy = 0;
};

class CPlektrixDoc {
 public:
  CPlektrixDoc();
  CPlektrixDoc(const CPlektrixDoc&) = delete;
  CPlektrixDoc& operator=(const CPlektrixDoc&) = delete;

  // Observers are not owned.
  void AddObserver(IDocObserver* observer);
  void RemoveObserver(IDocObserver* observer);
  void UpdateAllViews(int hint);

  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified = true) {
    // Every change of the song marks it modified; after one, what was undone
    // can no longer be redone onto it.
    if (modified) m_undo.ClearRedo();
    m_modified = modified;
  }
  // Takes back the newest change and marks the document modified (the song
  // now differs from what was saved), keeping what can be redone. Requires
  // m_undo.CanUndo(). Returns where the cursor goes.
  UndoResult Undo();
  // Repeats the change the newest Undo took back and marks the document
  // modified: the song may now differ from the file it was saved to after
  // the Undo. Returns where the cursor goes, as the Undo did.
  UndoResult Redo();

  // Framework steps.
  bool OnNewDocument();   // DeleteContents, clear modified, LoadPreferences
  void DeleteContents();
  void LoadPreferences();
  void RecalcStavesPerPage();

  // Reads the file at path into this document. On failure the document is
  // unchanged and error holds the message to show.
  bool OnOpenDocument(const std::string& path, std::string& error);
  // Writes to a temporary file beside path, then renames it over path.
  bool OnSaveDocument(const std::string& path, std::string& error);
  // Whole document in or out of an archive.
  void Serialize(CArchive& ar);

  // Layout queries.
  int GetPositionsPerStave() const { return kStaveLineWidth / m_positionWidth; }
  int GetPageCount() const;
  DocSize GetDocumentSize() const { return {kDocumentWidth, GetPageCount() * kPageHeight}; }
  int GetEndPosition() const { return m_song.GetPositionCount() - 1; }

  // Editing operations of the view.
  void EnterFret(int pos, int string, int value, int duration);
  // Whether typing at pos appends a new end position: pos is the end
  // position and the page limit leaves room.
  bool EntryGrows(int pos) const { return pos == GetEndPosition() && GetPageCount() < kMaxPages; }
  bool AddEffect(std::unique_ptr<CEffect>& effect, int pos, int string, bool newColumn);
  void RemoveEffect(const CEffect& effect, int pos, int string);
  void RemoveEffectFromAllStrings(const CEffect& effect, int pos);
  bool FindEffectOnString(int pos, int string, const CEffect& effect);
  bool FindEffectAtPosition(int pos, const CEffect& effect, int string);
  bool InsertPosition(int pos, int fret, int duration);
  void RemovePositions(int first, int last);
  void RemovePreviousPosition(int pos);
  void ClearPositions(int first, int last);
  void ToggleGhostNote(int pos, int string);
  // An empty note may still carry effects that need no fret (a slide, a
  // hold bend): removes them all as one undo step. False when the note is
  // not empty or holds none.
  bool RemoveEffectsOfEmptyNote(int pos, int string);
  bool PasteAt(int pos);

  // Song attributes (Windows-1252).
  CStave m_song;
  std::string m_title;
  std::string m_artist;
  std::string m_album;
  std::string m_writtenBy;
  std::string m_transcribedBy;
  std::string m_copyrightYear;
  // Playback.
  std::int32_t m_midiInstrument = 0;
  std::int32_t m_midiDevice = 0;
  std::int32_t m_midiVolume = 100;
  std::int32_t m_midiTempo = 100;
  std::int32_t m_midiPan = 64;
  std::int32_t m_midiReverb = 50;
  std::int32_t m_midiChorus = 0;
  std::int32_t m_midiRingNotes = 0;
  std::int32_t m_midiLoopPlay = 0;
  std::uint8_t m_transcriberEditable = 1;
  std::string m_rootNote = "E";
  std::int32_t m_customTuning = 0;
  std::int32_t m_noteDuration = 4;
  CStave m_clipStave;
  CUndoBuffer m_undo;
  // Layout.
  std::int32_t m_stavesPerPage = 7;
  std::int32_t m_numStrings = 6;
  std::int32_t m_stringSpacing = 10;
  std::int32_t m_positionWidth = 25;
  std::int32_t m_staveSpacing = 80;
  std::uint8_t m_powerChordMode = 0;
  std::int32_t m_powerChordSize = 2;
  // Fonts.
  LogFont m_artistFont;
  LogFont m_attributesFont;
  LogFont m_tabFont;
  LogFont m_titleFont;

  // The defaults a new document's fonts take (the view writes them on reset).
  static LogFont DefaultTabFont() { return LogFont::Make("Arial Narrow", -10, 400, false); }
  static LogFont DefaultTitleFont() { return LogFont::Make("Arial", -24, 700, true); }
  static LogFont DefaultArtistFont() { return LogFont::Make("Arial", -14, 700, false); }
  static LogFont DefaultAttributesFont() { return LogFont::Make("Arial", -10, 400, false); }
  void SetDefaultFonts();

  static constexpr const char* kDefaultTuning[kStringCount] = {"E", "B", "G", "D", "A", "E", "A"};

 private:
  void Beep();

  bool m_modified = false;
  std::vector<IDocObserver*> m_observers;
};
