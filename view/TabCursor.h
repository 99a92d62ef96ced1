#pragma once
// The edit cursor: one string at one position of the song, together with the
// position's place in the page layout (page, stave on the page, column).
// Plain arithmetic on the layout numbers the caller passes in, so the moves
// can be tested without a document or a window.
#include "model/DrawSurface.h"

class CTabCursor {
 public:
  virtual ~CTabCursor() = default;

  // Places the cursor on a position, deriving page, stave and column.
  void SetFromPosition(int string, int position, int spp, int L);
  void SetAll(int position, int column, int page, int stave);

  // Each move returns whether it changed the cursor; a refused move changes
  // nothing. L positions per stave, N positions in the song, spp staves per
  // page, n strings in use.
  bool MoveNext(int L, int N, int spp);
  bool MovePrevious(int L, int spp);
  bool MoveFirst();
  bool MoveLast(int L, int N, int spp);
  bool MoveNextString(int n);
  bool MovePreviousString(int n);
  bool MoveStartOfStave();
  bool MoveEndOfStave(int L, int N, int spp);
  bool MoveNextStave(int L, int N, int spp);
  bool MovePreviousStave(int spp, int L);

  // The cursor glyph inside box (logical units, y upward, so box.top is the
  // larger y): a vertical line through the stave, broken by a frame of
  // height fh around the fret number on the cursor's string.
  void Draw(IDrawSurface& dc, const LogicalRect& box, bool atEnd, int sp, int fh) const;

  static constexpr Rgb kEndColor{255, 0, 0};
  static constexpr Rgb kColor{0, 0, 255};

  int m_stave = 1;     // stave on the page, 1-based
  int m_column = 0;    // column in the stave, 0-based
  int m_string = 1;    // 1 = top line
  int m_page = 1;      // 1-based
  int m_position = 0;  // position in the song, 0-based

 private:
  void AdvanceStave(int spp);
  void RetreatStave(int spp);
};
