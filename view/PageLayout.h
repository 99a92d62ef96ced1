#pragma once
// Where everything stands on the pages: positions, staves, string lines, the
// cursor box and the hit test. One value object built from the document's
// four layout settings and its song length; the view, printing and the
// scroll tip all ask it instead of repeating the arithmetic.
//
// Units are 0.01 inch. A depth is measured downward from the top of a page
// (or from the top of page 1 for a document depth D); logical y grows upward,
// so depth d on page p is y = -((p - 1) * 1160 + d).
#include "model/DrawSurface.h"

class CPlektrixDoc;

// A place in page terms: page and stave on the page 1-based, column 0-based.
struct PagePlace {
  int page = 1;
  int stave = 1;
  int column = 0;
  bool operator==(const PagePlace& o) const { return page == o.page && stave == o.stave && column == o.column; }
};

struct HitResult {
  bool hit = false;
  int position = -1;  // position index in the song
  int string = 0;     // 1 = top line, at most the strings in use
  int page = 0;       // 1-based (the selection counts pages from 0: page - 1)
  int slot = 0;       // stave slot on the page, 0 = top slot
  int column = 0;     // 0 .. L - 1
  int columnEdge = 0; // left edge x of the column band, 51 + column * w
};

class CPageLayout {
 public:
  // numStrings n, stringSpacing sp, staveSpacing S, positionWidth w, and the
  // song's position count N (end position included). Staves per page follow
  // from the layout by the document's rule.
  CPageLayout(int numStrings, int stringSpacing, int staveSpacing, int positionWidth, int positionCount);
  // The same, with staves per page given (the document's stored value).
  CPageLayout(int numStrings, int stringSpacing, int staveSpacing, int positionWidth, int positionCount,
              int stavesPerPage);

  // The document's current values, its own m_stavesPerPage included.
  static CPageLayout From(const CPlektrixDoc& doc);

  int NumStrings() const { return m_n; }
  int StringSpacing() const { return m_sp; }
  int StaveSpacing() const { return m_S; }
  int PositionWidth() const { return m_w; }
  int PositionCount() const { return m_N; }

  int PositionsPerStave() const { return m_L; }  // L = 710 / w
  int StaveHeight() const { return m_H; }        // H = (n - 1) * sp
  int StavePitch() const { return m_P; }         // P = S + H
  int StavesPerPage() const { return m_spp; }
  int StavesInUse() const;                       // staves the song fills, the end position's included
  int PageCount() const;

  // Position index -> page, stave on the page, column.
  PagePlace PlaceOf(int position) const;
  // Global stave g (0-based over the song) of a place, and back.
  int GlobalStave(int page, int stave) const;
  // Slot of stave `stave` on page `page`: page 1's slot 0 holds the header.
  int SlotOf(int page, int stave) const;
  int StaveOfSlot(int page, int slot) const;
  int FirstPositionOf(int page, int stave) const;
  // Position of column `column` (limited to L - 1) in slot `slot` of page `page`.
  int PositionAt(int page, int slot, int column) const;
  // The place of the end position (what the Last move goes to).
  PagePlace LastPlace() const { return PlaceOf(m_N - 1); }

  // String line `string` (1 = top) of slot `slot`: depth below its page top,
  // and document y on page `page`.
  int StringDepth(int slot, int string) const;
  int StringY(int page, int slot, int string) const;
  // Left x of column `column`, and the x the fret text is drawn from.
  int ColumnX(int column) const { return 50 + column * m_w; }
  int FretX(int column) const { return 50 + m_w / 3 + column * m_w; }

  // The cursor box in document coordinates (y upward: top > bottom), for a
  // tablature font of cell height fh. The view subtracts its scroll position.
  LogicalRect GetCursorBox(const PagePlace& place, int fh) const;

  // Hit test of document point (x, D): D >= 0 is the depth below the top of
  // page 1 (window y plus the scroll depth). Only the band from a stave's
  // top to its bottom line counts; positions beyond the song's end and a
  // song holding only the end position give no hit.
  HitResult HitTest(int x, int D) const;
  // A click's depth D, moved onto the top or bottom line when it fell on the
  // part of that string's fret numbers (font cell height fh) that stands
  // outside the stave.
  int OntoOuterStrings(int D, int fh) const;

  // Page reported for a window whose top lies D units below page 1's top.
  static int CurrentPage(int D);
  // First stave counter to draw (same rule as CStave::FirstVisibleStave).
  int FirstVisibleStave(int page, int D) const;

 private:
  int m_n, m_sp, m_S, m_w, m_N;
  int m_L, m_H, m_P, m_spp;
};
