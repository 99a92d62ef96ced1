#pragma once
// The whole song: seven strings of equal note counts. A position is a column
// index shared by all strings; printed staves are only a layout of positions.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/GtrString.h"

class CArchive;
class IDrawSurface;

constexpr int kStringCount = 7;
using Tuning = std::array<std::string, kStringCount>;

class CStave {
 public:
  CStave() = default;
  CStave(const CStave&) = delete;
  CStave& operator=(const CStave&) = delete;

  void Init(int numStrings, int maxFret, bool withNote, int duration);
  void SetLayout(int numStrings, int stringSpacing, int positionWidth, int staveSpacing);
  void SetTuning(const Tuning& names);
  Tuning GetTuning() const;
  void RemoveAllStrings();
  int GetPositionCount() const;
  int GetDurationAt(int pos) const;
  void SetDurationRange(int first, int last, int duration);
  void RemoveAllPositions();
  void AppendPosition(int duration);
  void InsertPosition(int pos, int fret, bool after, int duration);
  bool RemovePositions(int first, int last);
  bool RemovePreviousPosition(int pos);
  bool ClearPositions(int first, int last);
  int GetFret(int pos, int string) const;
  bool EnterFretOnString(int pos, int string, int value);
  bool RemoveMarkersAt(int pos);
  bool AddEffectToString(std::unique_ptr<CEffect>& effect, int pos, int string);
  bool ReplaceEffectOnString(std::unique_ptr<CEffect>& effect, int pos, int string);
  void RemoveSameGroupOnOtherStrings(const CEffect& effect, int pos, int string);
  void RemoveEffectOnString(const CEffect& effect, int pos, int string);
  void RemoveEffectAllStrings(const CEffect& effect, int pos);
  bool ToggleGhostOnString(int pos, int string);
  bool HasEffectOnString(int pos, int string, const CEffect& effect) const;
  bool HasEffectAtPosition(int pos, const CEffect& effect) const;
  bool HasNoteAt(int pos, int string) const;
  void MarkColumn(const CEffect& effect, int pos, int string);
  // True when anything was there to clear.
  bool ClearColumn(int pos);
  bool IsColumnAt(int pos) const;
  bool HasStandaloneEffectAt(int pos) const;
  void CopyRangeTo(int first, int last, CStave& dest) const;
  bool InsertCopiesInto(int pos, CStave& dest) const;

  // The string numbered number, or nullptr.
  CGtrString* GetString(int number);
  const CGtrString* GetString(int number) const;
  CNote* NoteAt(int pos, int string);
  const CNote* NoteAt(int pos, int string) const;

  // First stave counter to draw for a window whose top lies D units below
  // the top of page 1 on page `page`.
  int FirstVisibleStave(int page, int D, int spp) const;

  // Draws the staves that intersect a window of width x height units whose
  // top-left lies at document (sx, sy), sy <= 0; y of the output is relative
  // to the window top.
  void DrawStaves(IDrawSurface& dc, int page, int sx, int sy, int width, int height, int spp, int cw,
                  int ch) const;

  // Draws printed page `page`: spp staves from slot 0, or spp - 1 from slot 1
  // on page 1 (slot 0 is the header's), the fret text not raised, no page
  // break line. Origin: the top-left of the printed area.
  void DrawPage(IDrawSurface& dc, int page, int spp, int cw, int ch) const;

  // Writes or reads the string list.
  void Serialize(CArchive& ar);

  std::int32_t m_numStrings = 6;
  std::vector<std::unique_ptr<CGtrString>> m_strings;
  std::int32_t m_maxFret = kMaxFret;
  std::int32_t m_stringSpacing = 10;
  std::int32_t m_positionWidth = 25;
  std::int32_t m_staveSpacing = 80;
  std::int32_t m_charWidth = 0;
  std::int32_t m_charHeight = 0;

 private:
  // The rests of the comments of stave m (top line at yt) that wrap onto the
  // next page, drawn in that page's terms.
  void DrawCarriedOverComments(IDrawSurface& dc, int m, int yt, int spp, int cw, int ch, int page) const;
};
