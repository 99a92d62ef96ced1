// Draws Plektrix's own pictures: the 16 x 15 toolbar buttons here, the program
// icon in the usual hicolor sizes and the splash picture in program_art.cpp. Run once through
// res/tools/make_art.sh; the results are committed, so a normal build never
// needs this program.
//
// Buttons are drawn pixel by pixel (plus a tiny bitmap font) rather than with
// scaled vector art: at 16 x 15 anti-aliased shapes turn to mush.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "program_art.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The three-argument QColor is fully opaque, so these colours cover whatever was drawn under them.
const QColor kBlack(0, 0, 0);
const QColor kInk(32, 32, 32);
const QColor kGrey(128, 128, 128);
const QColor kLight(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 64, 192);
const QColor kRed(200, 0, 0);
const QColor kGreen(0, 150, 0);
const QColor kDarkGreen(0, 96, 0);
const QColor kYellow(240, 200, 64);
const QColor kBrown(150, 100, 40);
const QColor kNavy(32, 48, 128);

// A 16 x 15 canvas with (0, 0) at the top left and y growing downwards. The other drawing methods
// all end in Px, so shapes may run over the edge and are clipped there. Coordinates name pixels
// and both ends of a range are painted; later calls cover earlier ones.
class Icon {
 public:
  // A QImage made from a size has undefined contents, so the fill is needed before anything is
  // drawn.
  Icon() : m_img(16, 15, QImage::Format_ARGB32) { m_img.fill(Qt::transparent); }

  // Replaces the pixel instead of blending with it, so painting with Qt::transparent erases.
  void Px(int x, int y, const QColor& c) {
    if (x >= 0 && x < 16 && y >= 0 && y < 15) m_img.setPixelColor(x, y, c);
  }
  // An end smaller than the start draws nothing; VLine and Fill behave the same way.
  void HLine(int x0, int x1, int y, const QColor& c) {
    for (int x = x0; x <= x1; ++x) Px(x, y, c);
  }
  void VLine(int x, int y0, int y1, const QColor& c) {
    for (int y = y0; y <= y1; ++y) Px(x, y, c);
  }
  // Bresenham's line: err tracks how far the pixels have strayed from the ideal line, and dy is
  // kept negative so one sum serves all directions. From (4,12) to (11,2), dx is 7, dy is -10 and
  // err starts at -3. The first step has e2 = -6, which passes both tests and moves diagonally to
  // (5,11); the second has e2 = -12, which passes only the second test and moves straight up to
  // (5,10).
  void Line(int x0, int y0, int x1, int y1, const QColor& c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Px(x0, y0, c);
      // Tested after the pixel is set, so the end point is painted and a line of one point still
      // shows.
      if (x0 == x1 && y0 == y1) break;
      // Taken once, before err changes, so that both tests judge the same state.
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; x0 += sx; }
      if (e2 <= dx) { err += dx; y0 += sy; }
    }
  }
  // The outline lies on the given coordinates: Rect(3, 1, 5, 5) is 3 x 5 pixels and leaves a 1 x 3
  // interior.
  void Rect(int x0, int y0, int x1, int y1, const QColor& c) {
    HLine(x0, x1, y0, c); HLine(x0, x1, y1, c); VLine(x0, y0, y1, c); VLine(x1, y0, y1, c);
  }
  void Fill(int x0, int y0, int x1, int y1, const QColor& c) {
    for (int y = y0; y <= y1; ++y) HLine(x0, x1, y, c);
  }
  // Rows of a picture: ' ' or '.' leaves the pixel, any other character is c.
  void Bits(int x, int y, const std::vector<const char*>& rows, const QColor& c) {
    // Each row ends at its own terminating zero, so rows may differ in length.
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t k = 0; rows[r][k]; ++k)
        if (rows[r][k] != '.' && rows[r][k] != ' ') Px(x + int(k), y + int(r), c);
  }
  // A palette picture: each character picks a colour from the map.
  void Paint(int x, int y, const std::vector<const char*>& rows, const std::map<char, QColor>& pal) {
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t k = 0; rows[r][k]; ++k) {
        // Characters missing from the palette leave the pixel as it was, which is why '.' needs no
        // entry in the maps below.
        auto it = pal.find(rows[r][k]);
        if (it != pal.end()) Px(x + int(k), y + int(r), it->second);
      }
  }
  // The reference is valid only while the Icon lives.
  QImage& Image() { return m_img; }

 private:
  QImage m_img;
};

// 5 x 7 capitals and digits for the notation letters of the effect buttons.
const std::map<char, std::vector<const char*>>& Font57() {
  // Built on the first call and kept, so returned references stay valid. Only the characters
  // listed can be drawn in the big font; a button with a new letter needs its glyph here first.
  // Widths vary, such as 3 for the brackets and 4 for 't' and 'r'.
  static const std::map<char, std::vector<const char*>> f = {
      {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
      {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
      {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
      {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
      {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
      {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
      {'7', {"#####", "....#", "...#.", "..#..", "..#..", "..#..", "..#.."}},
      {'(', {"..#", ".#.", "#..", "#..", "#..", ".#.", "..#"}},
      {')', {"#..", ".#.", "..#", "..#", "..#", ".#.", "#.."}},
      {'t', {".#..", ".#..", "###.", ".#..", ".#..", ".#..", "..##"}},
      {'r', {"....", "....", "#.##", "##..", "#...", "#...", "#..."}},
  };
  return f;
}

// 3 x 5 digits and signs for the small fret numbers.
const std::map<char, std::vector<const char*>>& Font35() {
  // There is no 4, 6 or 8 here; a small text using one of them needs the glyph added.
  static const std::map<char, std::vector<const char*>> f = {
      {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
      {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
      {'5', {"###", "#..", "##.", "..#", "##."}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
      {'9', {".#.", "#.#", ".##", "..#", ".#."}}, {'<', {"..#", ".#.", "#..", ".#.", "..#"}},
      {'>', {"#..", ".#.", "..#", ".#.", "#.."}},
  };
  return f;
}

// Draws from the top-left corner (x, y), moving x along as it goes; big selects the 7-row font,
// otherwise the 5-row one.
void Text(Icon& ic, int x, int y, const char* s, const QColor& c, bool big) {
  const auto& font = big ? Font57() : Font35();
  for (; *s; ++s) {
    if (*s == ' ') { x += 2; continue; }
    // at() throws std::out_of_range for a character the chosen font lacks, which ends the program
    // instead of leaving a gap in the picture.
    const auto& g = font.at(*s);
    ic.Bits(x, y, g, c);
    // The first row gives the glyph's width, plus one column of space. "PM" at x = 2 puts P on
    // columns 2 to 6 and M on 8 to 12.
    x += int(std::strlen(g[0])) + 1;
  }
}

// Must use the same advances as Text, or centred letters drift. The last glyph's trailing space is
// taken off at the end: "PM" gives 6 + 6 - 1 = 11.
int TextWidth(const char* s, bool big) {
  const auto& font = big ? Font57() : Font35();
  int w = 0;
  for (; *s; ++s) w += (*s == ' ') ? 2 : int(std::strlen(font.at(*s)[0])) + 1;
  return w - 1;
}

void CentredText(Icon& ic, int y, const char* s, const QColor& c, bool big) {
  // An odd remainder goes to the right: a 5-wide letter starts at (16 - 5) / 2 = 5, with five free
  // columns before it and six after.
  Text(ic, (16 - TextWidth(s, big)) / 2, y, s, c, big);
}

// Six string lines, the backdrop of the insert buttons.
void Strings(Icon& ic, int x0 = 0, int x1 = 15, const QColor& c = kLight) {
  // Even rows 2 to 12; the bar lines drawn over this backdrop use the same span, so they end
  // exactly on the outer strings.
  for (int y = 2; y <= 12; y += 2) ic.HLine(x0, x1, y, c);
}

// A slur arc over the notation letter (hammer-on, pull-off).
void Slur(Icon& ic, const QColor& c) {
  // The arc takes rows 0 to 3, which leaves two clear rows above a letter placed at row 6.
  ic.HLine(5, 10, 0, c);
  ic.Px(3, 1, c); ic.Px(4, 1, c); ic.Px(11, 1, c); ic.Px(12, 1, c);
  ic.Px(2, 2, c); ic.Px(13, 2, c);
  ic.Px(1, 3, c); ic.Px(14, 3, c);
}

// (x, y) is the tip, and the head grows upwards from it in rows of 1, 3 and 5 pixels.
void ArrowDownHead(Icon& ic, int x, int y, const QColor& c) {
  ic.Px(x, y, c); ic.HLine(x - 1, x + 1, y - 1, c); ic.HLine(x - 2, x + 2, y - 2, c);
}
// Filled triangle pointing right (dir 1) or left (dir -1), tip at x.
void Triangle(Icon& ic, int tipX, int midY, int half, int dir, const QColor& c) {
  // Column k lies k steps behind the tip and is 2k + 1 pixels high. With tip 12, middle row 7,
  // half 6 and dir 1 the triangle covers columns 6 to 12 and its back edge runs from row 1 to row
  // 13.
  for (int k = 0; k <= half; ++k) ic.VLine(tipX - dir * k, midY - k, midY + k, c);
}

// A sine wave across the button for the vibrato buttons.
void Wave(Icon& ic, double amp, double period, int thick, const QColor& c) {
  for (int x = 0; x < 16; ++x) {
    // The minus sign makes the wave start upwards, since y grows downwards. With amplitude 2 and
    // period 6, x = 0 gives row 7, x = 1 rounds -1.73 to -2 and gives row 5, and x = 4 gives row
    // 9.
    const int y = 7 + int(std::lround(-amp * std::sin(2 * M_PI * x / period)));
    for (int t = 0; t < thick; ++t) ic.Px(x, y + t, c);
  }
}

// (x, y) is the top-left corner of the head. A stem on its right edge therefore belongs in column
// x + 4, as the callers below draw it.
void NoteHead(Icon& ic, int x, int y, bool filled, const QColor& c) {
  // 5 x 4 oval, slanted as printed heads are.
  if (filled) {
    ic.Bits(x, y, {".###.", "#####", "#####", ".###."}, c);
  } else {
    // The two-pixel hole moves one column to the right between the middle rows, which makes the
    // open head look slanted.
    ic.Bits(x, y, {".###.", "#..##", "##..#", ".###."}, c);
  }
}

using Painter = std::function<void(Icon&)>;

// Pairs each button's file name, without ".png", with the function that draws it. Nothing is drawn
// here; main runs each painter on a fresh Icon. Names must be unique, since a repeated one would
// overwrite the earlier picture, and the order decides the place on the overview sheet.
std::vector<std::pair<std::string, Painter>> Buttons() {
  std::vector<std::pair<std::string, Painter>> b;
  // The painters run after this function has returned, so they must capture this map by value; a
  // reference to it would dangle.
  const std::map<char, QColor> paper = {{'k', kInk}, {'w', kWhite}, {'g', kGrey}, {'l', kLight}};

  // ---- Main ----
  b.push_back({"new", [=](Icon& ic) {
    // Twelve columns starting at 2 leave two clear columns on either side.
    ic.Paint(2, 0, {"kkkkkkkk....",
                    "kwwwwwwkk...",
                    "kwwwwwwklk..",
                    "kwwwwwwkllk.",
                    "kwwwwwwkkkkk",
                    "kwwwwwwwwwwk",
                    "kwwwwwwwwwwk",
                    "kwwwwwwwwwwk",
                    "kwwwwwwwwwwk",
                    "kwwwwwwwwwwk",
                    "kwwwwwwwwwwk",
                    "kwwwwwwwwwwk",
                    "kwwwwwwwwwwk",
                    "kwwwwwwwwwwk",
                    "kkkkkkkkkkkk"}, paper);
  }});
  b.push_back({"open", [=](Icon& ic) {
    const std::map<char, QColor> pal = {{'k', kInk}, {'y', kYellow}, {'d', kBrown}, {'w', kWhite}};
    ic.Paint(0, 1, {"..kkkkk.........",
                    ".kyyyyyk........",
                    "kyyyyyyykkkkkkk.",
                    "kyyyyyyyyyyyyyk.",
                    "kyyywwwwwwwwwyk.",
                    "kyykkkkkkkkkkkkk",
                    "kyykdddddddddddk",
                    "kykdddddddddddk.",
                    "kykddddddddddkk.",
                    "kkdddddddddddk..",
                    "kkddddddddddk...",
                    "kdddddddddddk...",
                    "kkkkkkkkkkkkk..."}, pal);
  }});
  b.push_back({"save", [=](Icon& ic) {
    // Palette letters are local to each picture: here 'g' is the light grey and 'd' the darker
    // one, while in paper 'g' is the darker grey.
    const std::map<char, QColor> pal = {{'k', kInk}, {'n', kNavy}, {'w', kWhite}, {'g', kLight}, {'d', kGrey}};
    ic.Paint(1, 0, {"kkkkkkkkkkkkkk",
                    "knnwwwwwwwwnnk",
                    "knnwwwwwwwwnnk",
                    "knnwddddddwnnk",
                    "knnwwwwwwwwnnk",
                    "knnwddddddwnnk",
                    "knnwwwwwwwwnnk",
                    "knnnnnnnnnnnnk",
                    "knnnnnnnnnnnnk",
                    "knnnggggggnnnk",
                    "knnnggnnggnnnk",
                    "knnnggnnggnnnk",
                    "knnnggnnggnnnk",
                    "knnnggggggnnnk",
                    "kkkkkkkkkkkkkk"}, pal);
  }});
  b.push_back({"cut", [=](Icon& ic) {
    const std::map<char, QColor> pal = {{'k', kInk}, {'r', kRed}};
    ic.Paint(2, 0, {"k.......k...",
                    "k.......k...",
                    ".k.....k....",
                    ".k.....k....",
                    "..k...k.....",
                    "..k...k.....",
                    "...k.k......",
                    "....k.......",
                    "...r.r......",
                    ".rrr.rrr....",
                    "r..r.r..r...",
                    "r..r.r..r...",
                    "r..r.r..r...",
                    ".rr...rr....",
                    "............"}, pal);
  }});
  b.push_back({"copy", [=](Icon& ic) {
    // Both sheets are one picture, with the front sheet's outline already covering the lower right
    // part of the back one.
    ic.Paint(0, 0, {"kkkkkkkk........",
                    "kwwwwwwk........",
                    "kwkkkkwk........",
                    "kwwwwwwk........",
                    "kwkkkkkkkkkkk...",
                    "kwwwwkwwwwwwk...",
                    "kwkkkkwkkkkwk...",
                    "kwwwwkwwwwwwk...",
                    "kkkkkkwkkkkwk...",
                    ".....kwwwwwwk...",
                    ".....kwkkkkwk...",
                    ".....kwwwwwwk...",
                    ".....kwkkkkwk...",
                    ".....kwwwwwwk...",
                    ".....kkkkkkkk..."}, paper);
  }});
  b.push_back({"paste", [=](Icon& ic) {
    const std::map<char, QColor> pal = {{'k', kInk}, {'d', kBrown}, {'w', kWhite}, {'g', kGrey}, {'y', kYellow}};
    ic.Paint(1, 0, {"....kkkkk.....",
                    "kkkkyyyyykkkk.",
                    "kddkkkkkkkddk.",
                    "kddddddddddk..",
                    "kdddkkkkkkkkkk",
                    "kdddkwwwwwwwwk",
                    "kdddkwkkkkkkwk",
                    "kdddkwwwwwwwwk",
                    "kdddkwkkkkkkwk",
                    "kdddkwwwwwwwwk",
                    "kdddkwkkkkkwwk",
                    "kdddkwwwwwwwwk",
                    "kkkkkwwwwwwwwk",
                    ".....kkkkkkkkk",
                    ".............."}, pal);
  }});
  b.push_back({"undo", [=](Icon& ic) {
    // The 14 x 12 picture at (1, 2) leaves a clear column on each side.
    ic.Bits(1, 2, {"....#.........",
                   "...##.........",
                   "..#######.....",
                   ".##########...",
                   "..###.....##..",
                   "...##......##.",
                   "....#.......##",
                   "............##",
                   "............##",
                   "...........##.",
                   ".........###..",
                   "......####...."}, kBlue);
  }});
  b.push_back({"preview", [=](Icon& ic) {
    // The 'b' pixels are the glass of the magnifier, whose brown handle runs out past the corner
    // of the page.
    const std::map<char, QColor> pal = {{'k', kInk}, {'w', kWhite}, {'g', kGrey}, {'b', QColor(160, 200, 255)}, {'d', kBrown}};
    ic.Paint(0, 0, {"kkkkkkkkkk......",
                    "kwwwwwwwwk......",
                    "kwgggggwwk......",
                    "kwwwwwwwwk......",
                    "kwggkkkwwk......",
                    "kwwkbbbkwk......",
                    "kwkbbbbbkk......",
                    "kwkbbbbbkk......",
                    "kwkbbbbbkk......",
                    "kwwkbbbkwk......",
                    "kwwwkkkdwk......",
                    "kwwwwwwwdk......",
                    "kkkkkkkkkdd.....",
                    "..........dd....",
                    "...........dd..."}, pal);
  }});
  b.push_back({"print", [=](Icon& ic) {
    const std::map<char, QColor> pal = {{'k', kInk}, {'w', kWhite}, {'g', kLight}, {'d', kGrey}, {'y', kYellow}};
    ic.Paint(0, 0, {"...kkkkkkkkk....",
                    "...kwwwwwwwk....",
                    "...kwdddddwk....",
                    "...kwwwwwwwk....",
                    "...kwdddddwk....",
                    ".kkkkkkkkkkkkk..",
                    "kggggggggggggk..",
                    "kggggggggggyyk..",
                    "kggggggggggggk..",
                    "kddddddddddddk..",
                    "kdkkkkkkkkkkdk..",
                    "kdkwwwwwwwwkdk..",
                    "kkkwdddddwwkkk..",
                    "...kwwwwwwwk....",
                    "...kkkkkkkkk...."}, pal);
  }});
  // Navigation: media-style triangles for the song, arrows over strings and staves.
  b.push_back({"first", [=](Icon& ic) {
    // The bar covers rows 3 to 11, the same height as a triangle with half 4. The triangles take
    // columns 5 to 9 and 10 to 14, so they touch without overlapping.
    ic.Fill(2, 3, 3, 11, kBlue);
    Triangle(ic, 5, 7, 4, -1, kBlue);
    Triangle(ic, 10, 7, 4, -1, kBlue);
  }});
  b.push_back({"previous", [=](Icon& ic) { Triangle(ic, 5, 7, 5, -1, kBlue); }});
  b.push_back({"next", [=](Icon& ic) { Triangle(ic, 10, 7, 5, 1, kBlue); }});
  // The exact mirror image of "first", each column x becoming 15 - x; change the two together.
  b.push_back({"last", [=](Icon& ic) {
    Triangle(ic, 10, 7, 4, 1, kBlue);
    Triangle(ic, 5, 7, 4, 1, kBlue);
    ic.Fill(12, 3, 13, 11, kBlue);
  }});
  b.push_back({"next_string", [=](Icon& ic) {
    // Four lines on rows 1, 5, 9 and 13, unlike the six that Strings draws.
    for (int y = 1; y <= 13; y += 4) ic.HLine(0, 15, y, kGrey);
    // Sixteen columns have no middle one, so the shaft takes both 7 and 8 to look centred. The
    // head below narrows from 8 pixels to 2.
    ic.VLine(7, 2, 9, kBlue); ic.VLine(8, 2, 9, kBlue);
    ic.HLine(4, 11, 10, kBlue); ic.HLine(5, 10, 11, kBlue); ic.HLine(6, 9, 12, kBlue); ic.HLine(7, 8, 13, kBlue);
  }});
  b.push_back({"previous_string", [=](Icon& ic) {
    for (int y = 1; y <= 13; y += 4) ic.HLine(0, 15, y, kGrey);
    // The arrow of "next_string" turned upside down, each row y becoming 14 - y.
    ic.VLine(7, 5, 12, kBlue); ic.VLine(8, 5, 12, kBlue);
    ic.HLine(4, 11, 4, kBlue); ic.HLine(5, 10, 3, kBlue); ic.HLine(6, 9, 2, kBlue); ic.HLine(7, 8, 1, kBlue);
  }});
  b.push_back({"start_of_stave", [=](Icon& ic) {
    Strings(ic, 1, 15);
    ic.VLine(1, 2, 12, kInk);
    ic.HLine(4, 14, 7, kBlue); ic.HLine(4, 14, 6, kBlue);
    // The shaft is two rows thick, so the head grows 2, 4, 6, 8 pixels around rows 6 and 7.
    // Triangle has a single middle row and would sit off centre on this shaft.
    for (int k = 0; k <= 3; ++k) { ic.VLine(3 + k, 6 - k, 7 + k, kBlue); }
  }});
  b.push_back({"end_of_stave", [=](Icon& ic) {
    Strings(ic, 0, 14);
    ic.VLine(14, 2, 12, kInk);
    ic.HLine(1, 11, 7, kBlue); ic.HLine(1, 11, 6, kBlue);
    // Mirrors the head of "start_of_stave": its tip is in column 12, next to the stave's end line
    // at 14.
    for (int k = 0; k <= 3; ++k) { ic.VLine(12 - k, 6 - k, 7 + k, kBlue); }
  }});
  b.push_back({"next_stave", [=](Icon& ic) {
    // Two groups of three lines stand for two staves and stop at column 9, so the arrow has the
    // right side to itself.
    for (int y : {0, 2, 4, 10, 12, 14}) ic.HLine(0, 9, y, kGrey);
    ic.VLine(12, 1, 10, kBlue); ic.VLine(13, 1, 10, kBlue);
    ic.HLine(10, 15, 10, kBlue); ic.HLine(11, 14, 11, kBlue); ic.HLine(12, 13, 12, kBlue);
    // The block sits on the upper stave, the one the arrow leads away from; "previous_stave" puts
    // it on the lower one.
    ic.Fill(3, 1, 4, 3, kBlue);
  }});
  b.push_back({"previous_stave", [=](Icon& ic) {
    for (int y : {0, 2, 4, 10, 12, 14}) ic.HLine(0, 9, y, kGrey);
    ic.VLine(12, 4, 13, kBlue); ic.VLine(13, 4, 13, kBlue);
    ic.HLine(10, 15, 4, kBlue); ic.HLine(11, 14, 3, kBlue); ic.HLine(12, 13, 2, kBlue);
    ic.Fill(3, 11, 4, 13, kBlue);
  }});
  b.push_back({"preferences", [=](Icon& ic) {
    for (int y : {3, 7, 11}) ic.HLine(1, 14, y, kGrey);
    // Each knob is centred on its line, such as rows 1 to 5 around row 3. The outlines come after
    // the fills, leaving a blue strip one pixel wide inside each knob.
    ic.Fill(3, 1, 5, 5, kBlue); ic.Fill(9, 5, 11, 9, kBlue); ic.Fill(5, 9, 7, 13, kBlue);
    ic.Rect(3, 1, 5, 5, kInk); ic.Rect(9, 5, 11, 9, kInk); ic.Rect(5, 9, 7, 13, kInk);
  }});

  // ---- Effects ----
  b.push_back({"remove_note", [=](Icon& ic) {
    Text(ic, 2, 4, "5", kInk, true);
    // Line is one pixel wide, so each arm of the cross is drawn twice, one column apart. Other
    // pictures below thicken their slanted lines in the same way.
    ic.Line(8, 6, 14, 12, kRed); ic.Line(9, 6, 15, 12, kRed);
    ic.Line(14, 6, 8, 12, kRed); ic.Line(15, 6, 9, 12, kRed);
  }});
  b.push_back({"remove_position", [=](Icon& ic) {
    Strings(ic);
    // Order matters: the pink band covers the strings, the next line puts them back in a darker
    // pink inside the band, and the cross goes on top.
    ic.Fill(5, 1, 10, 13, QColor(255, 200, 200));
    for (int y = 2; y <= 12; y += 2) ic.HLine(5, 10, y, QColor(230, 150, 150));
    ic.Line(5, 3, 10, 11, kRed); ic.Line(6, 3, 11, 11, kRed);
    ic.Line(10, 3, 5, 11, kRed); ic.Line(11, 3, 6, 11, kRed);
  }});
  b.push_back({"remove_previous", [=](Icon& ic) {
    const std::map<char, QColor> pal = {{'k', kInk}, {'w', kWhite}, {'r', kRed}};
    ic.Paint(0, 2, {"....kkkkkkkkkkkk",
                    "...kwwwwwwwwwwwk",
                    "..kwwwrwwwwrwwwk",
                    ".kwwwwrrwwrrwwwk",
                    "kwwwwwwrrrrwwwwk",
                    "kwwwwwwwrrwwwwwk",
                    "kwwwwwwrrrrwwwwk",
                    ".kwwwwrrwwrrwwwk",
                    "..kwwwrwwwwrwwwk",
                    "...kwwwwwwwwwwwk",
                    "....kkkkkkkkkkkk"}, pal);
  }});
  b.push_back({"hammer_on", [=](Icon& ic) { Slur(ic, kBlue); CentredText(ic, 6, "H", kInk, true); }});
  b.push_back({"pull_off", [=](Icon& ic) { Slur(ic, kBlue); CentredText(ic, 6, "P", kInk, true); }});
  b.push_back({"tap", [=](Icon& ic) {
    CentredText(ic, 6, "T", kInk, true);
    // Two heads with tips in columns 7 and 8 merge into one with rows of 6, 4 and 2 pixels,
    // matching the two-pixel shaft. The tip ends on row 5, just above the letter.
    ic.VLine(7, 0, 3, kBlue); ic.VLine(8, 0, 3, kBlue); ArrowDownHead(ic, 7, 5, kBlue); ArrowDownHead(ic, 8, 5, kBlue);
  }});
  b.push_back({"trill", [=](Icon& ic) {
    Text(ic, 0, 3, "tr", kInk, true);
    // A zigzag with a period of four columns: x = 9 to 13 gives rows 6, 7, 8, 7, 6.
    for (int x = 9; x < 16; ++x) ic.Px(x, (x % 4 == 1) ? 6 : (x % 4 == 3) ? 8 : 7, kBlue);
  }});
  b.push_back({"palm_mute", [=](Icon& ic) {
    Text(ic, 2, 1, "PM", kInk, true);
    // Two-pixel dashes with one-pixel gaps; the last covers columns 13 and 14, where the upright
    // stroke closes the line.
    for (int x = 1; x < 15; x += 3) ic.HLine(x, x + 1, 11, kBlue);
    ic.VLine(14, 9, 11, kBlue);
  }});
  // Needs the small font: four 3-wide glyphs with their gaps take 15 of the 16 columns, and the
  // big font has none of these characters.
  b.push_back({"natural_harmonic", [=](Icon& ic) { Text(ic, 0, 5, "<12>", kInk, false); }});
  b.push_back({"artificial_harmonic", [=](Icon& ic) {
    Text(ic, 2, 4, "AH", kInk, true);
  }});
  b.push_back({"bend", [=](Icon& ic) {
    ic.Bits(0, 0, {"............#...",
                   "...........###..",
                   "..........#####.",
                   "............#...",
                   "............#...",
                   "............#...",
                   "...........##...",
                   "...........#....",
                   "..........##....",
                   ".........##.....",
                   "........##......",
                   "......###.......",
                   "#######.........",
                   "................",
                   "................"}, kBlue);
  }});
  b.push_back({"hold_bend", [=](Icon& ic) {
    ic.Bits(0, 0, {"....#...........",
                   "...###..........",
                   "..#####.........",
                   "....#...........",
                   "....#...........",
                   "....#...........",
                   "....#...........",
                   "....#...........",
                   "...##...........",
                   "..##............",
                   "###.............",
                   "................",
                   "................",
                   "................",
                   "................"}, kGrey);
    // The dash starting at x = 15 also asks for column 16, which Px drops.
    for (int x = 6; x < 16; x += 3) ic.HLine(x, x + 1, 3, kBlue);
    ic.HLine(6, 15, 4, kBlue);
  }});
  b.push_back({"release", [=](Icon& ic) {
    ic.Bits(0, 0, {"...#............",
                   "...#............",
                   "...##...........",
                   "....#...........",
                   ".....##.........",
                   "......###.......",
                   "........######..",
                   ".............#..",
                   ".............#..",
                   ".............#..",
                   "...........#####",
                   "............###.",
                   ".............#..",
                   "................",
                   "................"}, kBlue);
  }});
  b.push_back({"pre_bend", [=](Icon& ic) {
    // Shaft and head use the middle pair of columns; the head narrows upwards from 8 pixels on row
    // 3 to 2 on row 0.
    ic.VLine(7, 3, 13, kBlue); ic.VLine(8, 3, 13, kBlue);
    ic.HLine(4, 11, 3, kBlue); ic.HLine(5, 10, 2, kBlue); ic.HLine(6, 9, 1, kBlue); ic.HLine(7, 8, 0, kBlue);
    ic.HLine(3, 12, 14, kInk);
  }});
  b.push_back({"pre_bend_release", [=](Icon& ic) {
    ic.Bits(0, 0, {"...#............",
                   "..###...........",
                   ".#####..........",
                   "...#.####.......",
                   "...#.....##.....",
                   "...#.......#....",
                   "...#........#...",
                   "...#........#...",
                   "...#........#...",
                   "...#......#####.",
                   "...#.......###..",
                   "...#........#...",
                   "...#............",
                   "................",
                   "................"}, kBlue);
    // Lies on row 13, directly under the foot of the left-hand stem, which ends on row 12.
    ic.HLine(0, 6, 13, kInk);
  }});
  b.push_back({"vibrato", [=](Icon& ic) { Wave(ic, 2.0, 6.0, 1, kBlue); }});
  // Peaks reach row 3 and troughs row 11; the second layer of thickness brings the lowest pixels
  // to row 12, still inside the picture.
  b.push_back({"wide_vibrato", [=](Icon& ic) { Wave(ic, 4.0, 8.0, 2, kBlue); }});
  b.push_back({"tremolo_picking", [=](Icon& ic) {
    NoteHead(ic, 3, 11, true, kInk);
    ic.VLine(7, 0, 12, kInk);
    // Each beam is two lines, one row apart, rising to the right: y = 2 gives (4,4) to (11,1) and
    // (4,5) to (11,2). They are drawn after the stem so that they cross over it.
    for (int y : {2, 5, 8}) { ic.Line(4, y + 2, 11, y - 1, kBlue); ic.Line(4, y + 3, 11, y, kBlue); }
  }});
  b.push_back({"tremolo_bar", [=](Icon& ic) {
    ic.Bits(0, 2, {"###.........###.",
                   "..##.......##...",
                   "...##.....##....",
                   "....##...##.....",
                   ".....##.##......",
                   "......###.......",
                   ".......#........"}, kBlue);
    Text(ic, 5, 10, "1", kInk, false);
    // A minus sign level with the middle row of the digit, so the two read as -1.
    ic.HLine(2, 4, 12, kInk);
  }});
  b.push_back({"slide", [=](Icon& ic) {
    // The digits take columns 0 to 2 and 13 to 15, and the sloping line keeps to columns 4 to 12
    // between them.
    Text(ic, 0, 7, "5", kInk, false);
    Text(ic, 13, 3, "7", kInk, false);
    ic.Line(4, 12, 11, 2, kBlue); ic.Line(5, 12, 12, 2, kBlue);
  }});
  b.push_back({"legato_slide", [=](Icon& ic) {
    Text(ic, 0, 9, "5", kInk, false);
    Text(ic, 13, 9, "7", kInk, false);
    ic.Line(5, 14, 10, 7, kBlue); ic.Line(6, 14, 11, 7, kBlue);
    // A slur drawn by hand: it is wider and flatter than the one Slur draws and leaves room for
    // the slide line and digits below.
    ic.HLine(4, 11, 1, kInk); ic.Px(2, 2, kInk); ic.Px(3, 2, kInk); ic.Px(12, 2, kInk); ic.Px(13, 2, kInk);
    ic.Px(1, 3, kInk); ic.Px(14, 3, kInk);
  }});
  b.push_back({"pick_slide", [=](Icon& ic) {
    ic.Bits(0, 0, {"#...............",
                   ".#.#............",
                   "..#.#...........",
                   ".....#.#........",
                   "......#.#.......",
                   ".........#.#....",
                   "..........#.#...",
                   ".............#.#",
                   "..............#.",
                   "................",
                   "................"}, kBlue);
    // The dotted middle row leaves its pixels untouched, so only rows 9 and 11 are painted.
    ic.Bits(1, 9, {"###.###.###.##", "..............", "###.###.###.##"}, kGrey);
  }});
  b.push_back({"muffled", [=](Icon& ic) {
    ic.Line(3, 3, 12, 12, kInk); ic.Line(4, 3, 13, 12, kInk);
    ic.Line(12, 3, 3, 12, kInk); ic.Line(13, 3, 4, 12, kInk);
  }});
  b.push_back({"dash", [=](Icon& ic) {
    // Three pixels on, one off. The pattern repeats every four columns, so it fits the 16 columns
    // exactly.
    for (int x = 0; x < 16; x += 4) { ic.HLine(x, x + 2, 7, kBlue); ic.HLine(x, x + 2, 8, kBlue); }
  }});
  b.push_back({"dash_end", [=](Icon& ic) {
    // Stops one dash earlier than "dash": the last one ends at column 10, which leaves two clear
    // columns before the end stroke.
    for (int x = 0; x < 12; x += 4) { ic.HLine(x, x + 2, 7, kBlue); ic.HLine(x, x + 2, 8, kBlue); }
    ic.VLine(13, 3, 12, kInk); ic.VLine(14, 3, 12, kInk);
  }});
  b.push_back({"ghost_note", [=](Icon& ic) {
    // Three calls, because the brackets are grey and the digit is not, and Text takes a single
    // colour.
    Text(ic, 1, 4, "(", kGrey, true);
    Text(ic, 5, 4, "5", kInk, true);
    Text(ic, 12, 4, ")", kGrey, true);
  }});

  // ---- Inserts ----
  b.push_back({"space", [=](Icon& ic) {
    Strings(ic);
    ic.Fill(1, 5, 3, 9, kInk); ic.Fill(12, 5, 14, 9, kInk);
    // Builds a double-headed arrow between the two blocks: a line from 5 to 10 with three-pixel
    // strokes in the two columns at each end.
    ic.HLine(5, 10, 7, kBlue);
    ic.VLine(6, 6, 8, kBlue); ic.VLine(9, 6, 8, kBlue); ic.Px(5, 7, kBlue); ic.Px(10, 7, kBlue);
    ic.VLine(5, 6, 8, kBlue); ic.VLine(10, 6, 8, kBlue);
    // Clearing the outer corners turns each end into a point: column 5 keeps only row 7, while
    // column 6 keeps rows 6 to 8. This must come last, and it also leaves holes in the string
    // lines on rows 6 and 8.
    ic.Px(5, 6, Qt::transparent); ic.Px(5, 8, Qt::transparent); ic.Px(10, 6, Qt::transparent); ic.Px(10, 8, Qt::transparent);
  }});
  b.push_back({"bar", [=](Icon& ic) { Strings(ic, 0, 15, kGrey); ic.VLine(7, 2, 12, kInk); ic.VLine(8, 2, 12, kInk); }});
  b.push_back({"double_bar", [=](Icon& ic) {
    Strings(ic, 0, 15, kGrey); ic.VLine(5, 2, 12, kInk); ic.VLine(9, 2, 12, kInk); ic.VLine(10, 2, 12, kInk);
  }});
  b.push_back({"repeat_start", [=](Icon& ic) {
    Strings(ic, 0, 15, kGrey);
    ic.Fill(3, 2, 5, 12, kInk); ic.VLine(7, 2, 12, kInk);
    // The dots lie on rows 4 to 5 and 9 to 10, evenly above and below the middle row 7.
    ic.Fill(9, 4, 10, 5, kInk); ic.Fill(9, 9, 10, 10, kInk);
  }});
  b.push_back({"repeat_end", [=](Icon& ic) {
    Strings(ic, 0, 15, kGrey);
    // The mirror image of "repeat_start", each column x becoming 15 - x, so the dots stand to the
    // left of the lines.
    ic.Fill(10, 2, 12, 12, kInk); ic.VLine(8, 2, 12, kInk);
    ic.Fill(5, 4, 6, 5, kInk); ic.Fill(5, 9, 6, 10, kInk);
  }});
  b.push_back({"comment", [=](Icon& ic) {
    const std::map<char, QColor> pal = {{'k', kInk}, {'w', kWhite}, {'g', kGrey}};
    // The bottom border is broken by two white pixels, which open the balloon into its tail.
    ic.Paint(0, 1, {".kkkkkkkkkkkkkk.",
                    "kwwwwwwwwwwwwwwk",
                    "kwggggggggggwwwk",
                    "kwwwwwwwwwwwwwwk",
                    "kwgggggggwwwwwwk",
                    "kwwwwwwwwwwwwwwk",
                    "kwggggggggggggwk",
                    "kwwwwwwwwwwwwwwk",
                    ".kkkkwwkkkkkkkk.",
                    "....kwk.........",
                    "...kwk..........",
                    "..kk............"}, pal);
  }});
  b.push_back({"tempo", [=](Icon& ic) {
    NoteHead(ic, 0, 10, true, kInk);
    ic.VLine(4, 1, 11, kInk);
    // Two bars, each two rows thick, form the equals sign after the note.
    ic.HLine(7, 13, 6, kInk); ic.HLine(7, 13, 7, kInk);
    ic.HLine(7, 13, 10, kInk); ic.HLine(7, 13, 11, kInk);
  }});
  b.push_back({"power_chords", [=](Icon& ic) {
    Strings(ic, 0, 15, kLight);
    // A fifth chord as the tab writes it: the same fret twice over a lower root.
    Text(ic, 7, 0, "5", kInk, false);
    // The digits are five rows high and start at rows 0, 5 and 10, so together they fill all 15
    // rows without a gap.
    Text(ic, 7, 5, "5", kInk, false);
    Text(ic, 7, 10, "3", kInk, false);
    ic.VLine(2, 1, 13, kRed); ic.VLine(3, 1, 13, kRed);
    ic.HLine(2, 5, 1, kRed); ic.HLine(2, 5, 13, kRed);
  }});

  // ---- MIDI ----
  b.push_back({"play_song", [=](Icon& ic) { Triangle(ic, 12, 7, 6, 1, kGreen); }});
  b.push_back({"play_from_cursor", [=](Icon& ic) {
    ic.VLine(2, 0, 14, kBlue); ic.HLine(0, 4, 5, kBlue); ic.HLine(0, 4, 9, kBlue);
    // With its tip at 14 the triangle begins at column 8, clear of the cursor mark in columns 0 to
    // 4.
    Triangle(ic, 14, 7, 6, 1, kGreen);
  }});
  b.push_back({"play_selection", [=](Icon& ic) {
    // Tint, frame, then triangle: in another order the fill would hide the rest.
    ic.Fill(0, 1, 15, 13, QColor(180, 200, 240));
    ic.Rect(0, 1, 15, 13, kBlue);
    Triangle(ic, 11, 7, 4, 1, kDarkGreen);
  }});
  // The darker outline follows the fill because both cover the same rectangle.
  b.push_back({"stop", [=](Icon& ic) { ic.Fill(3, 2, 12, 11, kRed); ic.Rect(3, 2, 12, 11, QColor(120, 0, 0)); }});
  b.push_back({"midi_preferences", [=](Icon& ic) {
    // The five-pin socket every MIDI cable plugs into.
    const std::map<char, QColor> pal = {{'k', kInk}, {'g', kLight}, {'d', kBlack}};
    // Here 'd' is black, for the contacts, whereas other palettes use it for brown or grey.
    ic.Paint(1, 0, {".....kkkk.....",
                    "...kkgddgkk...",
                    "..kgggggggk...",
                    ".kgggggggggk..",
                    ".kgdgggggdgk..",
                    "kgggggggggggk.",
                    "kgdgggggggdgk.",
                    "kgggggggggggk.",
                    "kggggdgdggggk.",
                    ".kggggdggggk..",
                    ".kgggggggggk..",
                    "..kgggggggk...",
                    "...kkgggkk....",
                    ".....kkk......"}, pal);
  }});

  // ---- Duration ----
  b.push_back({"duration_whole", [=](Icon& ic) {
    // Has its own picture because it is larger and rounder than NoteHead's oval. The middle stays
    // transparent, so the toolbar shows through.
    ic.Bits(3, 4, {"..#####..", ".##...##.", "##.....##", "##.....##", "##.....##", ".##...##.", "..#####.."}, kInk);
  }});
  // Differs from the quarter note below only in the filled flag; position and stem must stay the
  // same for the two to match.
  b.push_back({"duration_half", [=](Icon& ic) { NoteHead(ic, 4, 10, false, kInk); ic.VLine(8, 0, 11, kInk); }});
  b.push_back({"duration_quarter", [=](Icon& ic) { NoteHead(ic, 4, 10, true, kInk); ic.VLine(8, 0, 11, kInk); }});
  b.push_back({"duration_eighth", [=](Icon& ic) {
    NoteHead(ic, 3, 10, true, kInk); ic.VLine(7, 0, 11, kInk);
    // The flag starts in column 8, directly to the right of the stem in column 7.
    ic.Bits(8, 1, {"#...", ".#..", ".##.", "..#.", "...#", "...#", "..#."}, kInk);
  }});
  b.push_back({"duration_sixteenth", [=](Icon& ic) {
    NoteHead(ic, 3, 10, true, kInk); ic.VLine(7, 0, 11, kInk);
    // Both flags are in one bitmap, which starts a row higher than the single flag to make room
    // for the second.
    ic.Bits(8, 0, {"#...", ".#..", ".##.", "..##", "#..#", ".#..", ".##.", "..##", "...#", "..#."}, kInk);
  }});
  return b;
}

}  // namespace

// Takes the output directory as the first argument, the current directory by default, and
// optionally a file name for the overview sheet as the second. A picture that cannot be saved is
// counted and the run goes on, so one failure does not hold back the rest.
int main(int argc, char** argv) {
  // Qt's font and pixmap classes need an application object, so it is created before any drawing
  // and lives until main returns.
  QGuiApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  // mkpath also creates missing parents and succeeds if the directory exists. Its result is not
  // looked at here; a directory that could not be made shows up as failed saves.
  QDir().mkpath(out + "/icons");
  int failures = 0;
  // 512 x 480 pixels: eight columns and eight rows of cells, each a button enlarged four times to
  // 64 x 60. That holds exactly the 64 buttons listed above. A further one would be drawn below
  // the edge and not appear on the sheet, though its own file would still be written, so the
  // height must grow with the list.
  QImage sheet(16 * 8 * 4, 15 * 8 * 4, QImage::Format_ARGB32);  // a zoomed overview to look at
  sheet.fill(QColor(212, 208, 200));
  int index = 0;
  for (auto& [name, paint] : Buttons()) {
    // A new Icon each time, so nothing of the previous button remains.
    Icon ic;
    paint(ic);
    // Qt picks the format from the ".png" ending, and the alpha channel is kept.
    if (!ic.Image().save(out + "/icons/" + QString::fromStdString(name) + ".png")) ++failures;
    // Lives for one pass only, so no painter is still active on the sheet when it is saved.
    QPainter sp(&sheet);
    // Cells fill row by row: index 10 goes to column 2, row 1, at (128, 60). Without the
    // smooth-transform hint QPainter repeats pixels when enlarging, so each one shows as a sharp 4
    // x 4 block. The sheet's colour shows through the transparent parts.
    sp.drawImage(QRect((index % 8) * 64, (index / 8) * 60, 64, 60), ic.Image());
    ++index;
  }
  // A failure here does not count, since the sheet is not one of the program's pictures.
  if (argc > 2) sheet.save(QString::fromLocal8Bit(argv[2]));  // for looking at, not committed
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QDir().mkpath(out + "/appicon");
    // The size becomes part of the name, such as plektrix-48.png.
    if (!ProgramIcon(size).save(QString("%1/appicon/plektrix-%2.png").arg(out).arg(size))) ++failures;
  }
  if (!Splash().save(out + "/splash.png")) ++failures;
  std::printf("%d buttons written, %d failures\n", index, failures);
  // A non-zero exit code lets the calling script notice that a button, program icon or the splash
  // picture could not be saved.
  return failures == 0 ? 0 : 1;
}
