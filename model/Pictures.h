#pragma once
// The two small pictures of the effect glyphs, kept as pixel rows so every
// surface builds the same image: the crotchet of a tempo marker and the
// slashes of tremolo picking.
#include <vector>

#include "model/DrawSurface.h"

struct PictureBits {
  int width = 0;
  int height = 0;
  const char* const* rows = nullptr;  // top row first; 'X' black, '.' white

  bool Black(int column, int row) const { return rows[row][column] == 'X'; }
};

// Null for PictureId::None.
const PictureBits* GetPicture(PictureId id);

// A run of equal non-white pixels in one row: `row` counts upward from the
// bottom row (0), so it is the run's height above the picture's anchor.
struct PictureRun {
  int row = 0;
  int left = 0;  // first column
  int width = 0;
  Rgb color{};
  bool operator==(const PictureRun& o) const {
    return row == o.row && left == o.left && width == o.width && color == o.color;
  }
};

// The non-white runs, bottom row first and left to right within a row.
std::vector<PictureRun> PictureRuns(PictureId id);
