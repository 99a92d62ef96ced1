/*
 * Holds two pixel pictures as text rows and turns them into horizontal runs to paint. PictureRuns
 * looks the picture up through GetPicture, then scans it from the bottom row upward; an id without
 * a picture gives an empty list.
 */
#include "model/Pictures.h"

namespace {

const char* const kCrotchet[] = {
    "......X..", "......X..", "......X..", "......X..", "......X..", "......X..", "......X..", "......X..",
    "......X..", "......X..", "...XXXX..", "..XXXXX..", ".XXXXX...", "..XXX....", ".........",
};

const char* const kSlashes[] = {
    "........X", ".......XX", "......XXX", ".....XXX.", "....XXX..", "...XXX..X", "..XXX..XX",
    ".XXX..XXX", "XXX..XXX.", "XX..XXX..", "X..XXX..X", "..XXX..XX", ".XXX..XXX", "XXX..XXX.",
    "XX..XXX..", "X..XXX...", "..XXX....", ".XXX.....", "XXX......", "XX.......", "X........",
};

// The height follows the row count, but the width is written by hand and must match the length of
// every string.
const PictureBits kCrotchetBits{9, static_cast<int>(sizeof kCrotchet / sizeof *kCrotchet), kCrotchet};
const PictureBits kSlashesBits{9, static_cast<int>(sizeof kSlashes / sizeof *kSlashes), kSlashes};

}  // namespace

const PictureBits* GetPicture(PictureId id) {
  switch (id) {
    case PictureId::Crotchet:
      return &kCrotchetBits;
    case PictureId::Slashes:
      return &kSlashesBits;
    case PictureId::None:
      break;
  }
  return nullptr;
}

std::vector<PictureRun> PictureRuns(PictureId id) {
  std::vector<PictureRun> runs;
  const PictureBits* bits = GetPicture(id);
  if (!bits) return runs;
  for (int up = 0; up < bits->height; ++up) {
    // Rows are stored top first: at height 15, up 0 reads row 14.
    const int row = bits->height - 1 - up;
    for (int col = 0; col < bits->width;) {
      int end = col;
      while (end < bits->width && bits->Black(end, row) == bits->Black(col, row)) ++end;
      // The pictures hold only black and white; white runs stay unpainted.
      if (bits->Black(col, row)) runs.push_back({up, col, end - col, Rgb{}});
      // The run holds at least the pixel at col, so the scan always advances. "X..XXX..X" yields
      // runs at columns 0, 3 and 8.
      col = end;
    }
  }
  return runs;
}
