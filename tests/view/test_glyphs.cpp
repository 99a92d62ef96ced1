// The glyph of every effect kind, recorded and compared with coordinates
// worked out by hand from the glyph rules. Unless a case says otherwise:
// six strings, spacing 10, stave spacing 80, position width 25, cw 6, ch 12,
// font descent 3, column 0 (x = 50 + 25 / 3 = 58) of the stave whose top
// line is at y = -230 (slot 1 of page 1, stave counter 1).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "model/Effect.h"
#include "model/Pictures.h"
#include "tests/model/TempDirFixture.h"
#include "tests/view/EveryKindSong.h"
#include "view/PrintedPage.h"
#include "view/QtSurface.h"
#include "view/RecordingSurface.h"
#include "view/Rendering.h"
#include "view/ViewFonts.h"

namespace {

using Line = CRecordingSurface::Line;

struct Place {
  int string = 1;
  int n = 6;
  int w = 25;
  int cw = 6;
  int m = 1;
  int x = 58;
};

DrawGeometry GeometryAt(const Place& p) {
  DrawGeometry g;
  g.x = p.x;
  g.y = -230 - (p.string - 1) * 10;
  g.yText = g.y + 6 + 2;
  g.w = p.w;
  g.sp = 10;
  g.S = 80;
  g.string = p.string;
  g.cw = p.cw;
  g.ch = 12;
  g.n = p.n;
  g.spp = 7;
  g.m = p.m;
  g.page = 1;
  return g;
}

CRecordingSurface Draw(const CEffect& effect, const Place& place = {}, bool printing = false) {
  CRecordingSurface dc(printing);
  dc.SetAllMetrics({place.cw, 3});
  effect.Draw(dc, GeometryAt(place));
  // Every wide pen is dropped again within the call.
  EXPECT_EQ(dc.CurrentPen(), Pen{}) << effect.ClassName();
  return dc;
}

struct Txt {
  int x, y;
  std::string text;
};

void ExpectTexts(const CRecordingSurface& dc, const std::vector<Txt>& want, const std::string& what) {
  ASSERT_EQ(dc.texts.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(dc.texts[i].text, want[i].text) << what;
    EXPECT_EQ(dc.texts[i].x, want[i].x) << what << " " << want[i].text;
    EXPECT_EQ(dc.texts[i].y, want[i].y) << what << " " << want[i].text;
    EXPECT_EQ(dc.texts[i].font, FontRole::Tab) << what;
  }
}

struct Seg {
  int x1, y1, x2, y2;
  int penWidth = 1;
};

void ExpectLines(const CRecordingSurface& dc, const std::vector<Seg>& want, const std::string& what) {
  ASSERT_EQ(dc.lines.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const Line& l = dc.lines[i];
    EXPECT_EQ((std::vector<int>{l.x1, l.y1, l.x2, l.y2, l.pen.width}),
              (std::vector<int>{want[i].x1, want[i].y1, want[i].x2, want[i].y2, want[i].penWidth}))
        << what << " line " << i;
    EXPECT_EQ(l.pen.style, PenStyle::Solid) << what;
  }
}

void ExpectCurve(const CRecordingSurface& dc, const std::vector<LogicalPoint>& pts, const std::string& what) {
  ASSERT_EQ(dc.beziers.size(), 1u) << what;
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(dc.beziers[0].pts[i].x, pts[i].x) << what << " point " << i;
    EXPECT_EQ(dc.beziers[0].pts[i].y, pts[i].y) << what << " point " << i;
  }
}

TEST(Glyphs, TextLabels) {
  // String 6: y -280, T -220, A1 = T + 12 - 3 + 2 = -209, A2 = -197.
  const Place low{6};
  ExpectTexts(Draw(CPalmMute(), low), {{58, -197, "P.M."}}, "palm mute");
  ExpectTexts(Draw(CHarmonicNatural(), low), {{58, -197, "N.H."}}, "natural harmonic");
  ExpectTexts(Draw(CHarmonicArtificial(), low), {{58, -197, "A.H."}}, "artificial harmonic");
  ExpectTexts(Draw(CTap(), low), {{65, -209, "T"}}, "tap");
  // The levels hang on the stave's top, whatever the string.
  ExpectTexts(Draw(CTap(), Place{2}), {{65, -209, "T"}}, "tap on string 2");
}

TEST(Glyphs, BendsOnTheBottomAndTopString) {
  // xa = 58 + 6 + 5 + 4 = 73, xb = 58 + 25 - 6 - 2 = 75; T = -220.
  // String 6: yn = -278, rise 58 (/5 = 11, /2 = 29). String 1: yn = -228, rise 8.
  const Place low{6}, top{1};
  {
    const auto dc = Draw(CBend("Full"), low);
    ExpectCurve(dc, {{73, -278}, {74, -267}, {75, -238}, {75, -220}}, "bend, string 6");
    ExpectLines(dc, {{75, -220, 74, -223}, {75, -220, 76, -223}}, "bend arrow");
    ExpectTexts(dc, {{75 - 24 + 2, -209, "Full"}}, "bend label");
  }
  ExpectCurve(Draw(CBend("1/2"), top), {{73, -228}, {74, -227}, {75, -223}, {75, -220}}, "bend, string 1");
  {
    const auto dc = Draw(CBendPreBend("\xBD"), low);
    ExpectLines(dc, {{73, -278, 73, -220}, {73, -220, 72, -223}, {73, -220, 74, -223}}, "pre-bend");
    ExpectTexts(dc, {{61, -209, "\xBD"}}, "pre-bend label");
    EXPECT_TRUE(dc.beziers.empty());
  }
  {
    // Falling -58: /5 = -11, /2 = -29; (75 - 73) / 13 = 0.
    const auto dc = Draw(CBendPreBendRelease("Full"), low);
    ExpectCurve(dc, {{73, -220}, {74, -231}, {75, -260}, {75, -278}}, "pre-bend release");
    ExpectLines(dc, {{73, -278, 73, -220}, {75, -278, 74, -275}, {75, -278, 76, -275}}, "pre-bend release lines");
    ExpectTexts(dc, {{61, -209, "Full"}}, "pre-bend release label");
  }
  {
    // From x - 5 = 53: control points (58 + 6 + 5 + 6, T) and (75 - 22 / 13, T - 29).
    const auto dc = Draw(CBendRelease(), low);
    ExpectCurve(dc, {{53, -220}, {75, -220}, {74, -249}, {75, -278}}, "release");
    ExpectLines(dc, {{75, -278, 74, -275}, {75, -278, 76, -275}}, "release arrow");
    EXPECT_TRUE(dc.texts.empty());
  }
  // Hold bend: dashes from x - 2 every 6 units while u < x + w - 2 = 81.
  ExpectLines(Draw(CBendHoldBend(), low),
              {{56, -220, 59, -220}, {62, -220, 65, -220}, {68, -220, 71, -220}, {74, -220, 77, -220}, {80, -220, 83, -220}},
              "hold bend");
}

TEST(Glyphs, TiesAndSlidesOnUpperAndLowerStrings) {
  // Tie from x + 2cw + 4 = 74 to x + w = 83, control x 74 + 5 and 83 - 5.
  {
    // String 3 of six is an upper one (3 < 4): arched up, "H" above.
    const auto dc = Draw(CHammerOn(), Place{3});
    ExpectCurve(dc, {{74, -244}, {79, -241}, {78, -241}, {83, -244}}, "hammer-on, string 3");
    ExpectTexts(dc, {{58 + 6 + 12, -209, "H"}}, "hammer-on label, string 3");
  }
  {
    // String 4 is a lower one: Y0 = -260 + 3 - 6, arched down, label at
    // B = -260 - 3 * 10 + 3 + 2 = -285.
    const auto dc = Draw(CPullOff(), Place{4});
    ExpectCurve(dc, {{74, -263}, {79, -266}, {78, -266}, {83, -263}}, "pull-off, string 4");
    ExpectTexts(dc, {{76, -285, "P"}}, "pull-off label, string 4");
  }
  {
    // Five strings: string 3 is not below 5 / 2 + 1 = 3, so it is lower.
    const auto dc = Draw(CHammerOn(), Place{3, 5});
    ExpectCurve(dc, {{74, -253}, {79, -256}, {78, -256}, {83, -253}}, "hammer-on, string 3 of five");
    ExpectTexts(dc, {{76, -275, "H"}}, "label under five strings");
  }
  // Slides: from (xa, y -+ 2) to (x + w - cw = 77, y +- 2); "Sl." at x + 12 - 2.
  {
    const auto dc = Draw(CSlide(0), Place{3});
    ExpectLines(dc, {{73, -252, 77, -248}}, "slide up");
    ExpectTexts(dc, {{68, -209, "Sl."}}, "slide label");
  }
  ExpectLines(Draw(CSlide(1), Place{3}), {{73, -248, 77, -252}}, "slide down");
  {
    const auto dc = Draw(CLegatoSlide(1), Place{4});
    ExpectLines(dc, {{73, -258, 77, -262}}, "legato slide down, string 4");
    ExpectCurve(dc, {{74, -263}, {79, -266}, {78, -266}, {83, -263}}, "legato slide tie");
    ExpectTexts(dc, {{68, -285, "Sl."}}, "legato slide label below");
  }
  // Pick slide: 2 units above the second string line (-238) whichever
  // string carries it.
  for (int s : {1, 4, 6}) {
    const auto dc = Draw(CPickSlide(), Place{s});
    const std::string what = "pick slide on string " + std::to_string(s);
    ExpectLines(dc, {{70, -238, 77, -248}}, what);
    ExpectTexts(dc, {{58, -209, "Pick Sl."}, {58, -232, "x"}}, what);
  }
}

TEST(Glyphs, DashesAndZigzags) {
  // h = T + 2 * 12 - 6 = -202.
  ExpectLines(Draw(CDash()),
              {{54, -202, 57, -202}, {60, -202, 63, -202}, {66, -202, 69, -202}, {72, -202, 75, -202},
               {78, -202, 81, -202}},
              "dash");
  ExpectLines(Draw(CDashEnd()),
              {{54, -202, 57, -202}, {60, -202, 63, -202}, {66, -202, 69, -202}, {72, -204, 72, -200}}, "dash end");

  // k = (25 - 12) / 2 = 6: five segments, the first going down.
  ExpectLines(Draw(CVibrato()),
              {{72, -218, 74, -220}, {74, -220, 76, -218}, {76, -218, 78, -220}, {78, -220, 80, -218},
               {80, -218, 82, -220}},
              "vibrato");
  ExpectLines(Draw(CVibratoWide()),
              {{72, -216, 74, -220}, {74, -220, 76, -216}, {76, -216, 78, -220}, {78, -220, 80, -216},
               {80, -216, 82, -220}},
              "wide vibrato");
  {
    const auto dc = Draw(CTrill());
    ExpectLines(dc,
                {{75, -215, 77, -217}, {77, -217, 79, -215}, {79, -215, 81, -217}, {81, -217, 83, -215},
                 {83, -215, 85, -217}},
                "trill");
    ExpectTexts(dc, {{58 + 3, -209 + 0, "tr"}}, "trill label");
  }
  // w = 20 and cw = 9: k = 1, so no zigzag at all; the trill keeps its "tr"
  // (x = 50 + 6 = 56, A1 unchanged, x + 20 / 7 = 58).
  const Place narrow{1, 6, 20, 9, 1, 56};
  EXPECT_TRUE(Draw(CVibrato(), narrow).lines.empty());
  EXPECT_TRUE(Draw(CVibratoWide(), narrow).lines.empty());
  const auto trill = Draw(CTrill(), narrow);
  EXPECT_TRUE(trill.lines.empty());
  ExpectTexts(trill, {{58, -209, "tr"}}, "narrow trill");
}

TEST(Glyphs, TremoloBarMarksSpanTheStaveFromAnyString) {
  // xl = 70, xr = 77, xm = 70 + (25 - 18) / 2 = 73; yh = -230 - 6, yl = -250.
  for (int s : {1, 5}) {
    const std::string at = " on string " + std::to_string(s);
    const auto dip = Draw(CTremoloDip("-1/2"), Place{s});
    ExpectLines(dip, {{70, -236, 73, -250}, {73, -250, 77, -236}}, "dip" + at);
    ExpectTexts(dip, {{73 - 3 - 2, -209, "-1/2"}, {73 - 12 - 2, -197, "Trem."}}, "dip" + at);
    const auto dive = Draw(CTremoloDive("-2"), Place{s});
    ExpectLines(dive, {{70, -236, 77, -250}}, "dive" + at);
    ExpectTexts(dive, {{68, -209, "-2"}, {59, -197, "Trem."}}, "dive" + at);
  }
}

TEST(Glyphs, SeparatorsAndRepeatDotsForFourToSevenStrings) {
  const struct {
    int n;
    int yd;  // the upper dot; the lower one is 20 below
  } cases[] = {{4, -235}, {5, -235}, {6, -245}, {7, -245}};
  for (const auto& c : cases) {
    const int bot = -230 - (c.n - 1) * 10;
    const std::string what = std::to_string(c.n) + " strings";
    // Carried by the bottom string: the lines still run from top to bottom.
    const Place p{c.n, c.n};
    ExpectLines(Draw(CSeparatorBar(), p), {{70, -230, 70, bot}}, "bar, " + what);
    ExpectLines(Draw(CSeparatorDoubleBar(), p), {{70, -230, 70, bot}, {74, -230, 74, bot}}, "double bar, " + what);
    const auto start = Draw(CSeparatorRepeatStart(3), p);
    ExpectLines(start,
                {{69, -231, 69, bot + 1, 2}, {74, -230, 74, bot}, {80, c.yd, 80, c.yd, 4},
                 {80, c.yd - 20, 80, c.yd - 20, 4}},
                "repeat start, " + what);
    ExpectTexts(start, {{65, -209, "3x"}}, "repeat start, " + what);
    const auto end = Draw(CSeparatorRepeatEnd(), p);
    ExpectLines(end,
                {{70, -230, 70, bot}, {76, -231, 76, bot + 1, 2}, {64, c.yd, 64, c.yd, 4},
                 {64, c.yd - 20, 64, c.yd - 20, 4}},
                "repeat end, " + what);
    EXPECT_TRUE(end.texts.empty());
  }
}

TEST(Glyphs, TempoAndSlashesPicturesOpaqueOnScreenAndRunsOnPaper) {
  for (const bool printing : {false, true}) {
    const auto tempo = Draw(CTempo(120), Place{}, printing);
    ASSERT_EQ(tempo.pictures.size(), 1u);
    EXPECT_EQ(tempo.pictures[0].id, PictureId::Crotchet);
    EXPECT_EQ(tempo.pictures[0].x, 58);
    EXPECT_EQ(tempo.pictures[0].y, -220 + 24);
    EXPECT_EQ(tempo.pictures[0].transparent, printing);
    ExpectTexts(tempo, {{68, -220 + 36, "=120"}}, "tempo");
    const auto slashes = Draw(CTremolo(), Place{4}, printing);
    ASSERT_EQ(slashes.pictures.size(), 1u);
    EXPECT_EQ(slashes.pictures[0].id, PictureId::Slashes);
    EXPECT_EQ(slashes.pictures[0].x, 58);
    EXPECT_EQ(slashes.pictures[0].y, -220 + 6 - 2);
    EXPECT_EQ(slashes.pictures[0].transparent, printing);
    EXPECT_TRUE(slashes.texts.empty());
  }
}

TEST(Pictures, SizesAndTheRunsPaperPaints) {
  ASSERT_NE(GetPicture(PictureId::Crotchet), nullptr);
  EXPECT_EQ(GetPicture(PictureId::Crotchet)->width, 9);
  EXPECT_EQ(GetPicture(PictureId::Crotchet)->height, 15);
  EXPECT_EQ(GetPicture(PictureId::Slashes)->height, 21);
  EXPECT_EQ(GetPicture(PictureId::None), nullptr);

  // Crotchet: the bottom row is white; then the head, then the stem.
  const auto crotchet = PictureRuns(PictureId::Crotchet);
  ASSERT_EQ(crotchet.size(), 14u);
  EXPECT_EQ(crotchet[0], (PictureRun{1, 2, 3, Rgb{}}));   // "..XXX...."
  EXPECT_EQ(crotchet[1], (PictureRun{2, 1, 5, Rgb{}}));   // ".XXXXX..."
  EXPECT_EQ(crotchet[3], (PictureRun{4, 3, 4, Rgb{}}));   // "...XXXX.."
  EXPECT_EQ(crotchet[13], (PictureRun{14, 6, 1, Rgb{}})); // the stem's top
  // Slashes: two runs where a row cuts two strokes.
  const auto slashes = PictureRuns(PictureId::Slashes);
  EXPECT_EQ(slashes.front(), (PictureRun{0, 0, 1, Rgb{}}));  // "X........"
  std::vector<PictureRun> row15;
  for (const auto& r : slashes)
    if (r.row == 15) row15.push_back(r);
  EXPECT_EQ(row15, (std::vector<PictureRun>{{15, 3, 3, Rgb{}}, {15, 8, 1, Rgb{}}}));  // "...XXX..X"
  EXPECT_EQ(slashes.back(), (PictureRun{20, 8, 1, Rgb{}}));
}

TEST(Glyphs, CommentWrapsOnceAtTheStavesRightEnd) {
  // A3 = T + 36 - 3 + 2 = -185 on any string; the recording font gives
  // every character 6 units, so the half-character slack is 3.
  const int A3 = -185;
  const int nextStave = A3 - 130;  // stave pitch 80 + 5 * 10
  const struct {
    int x;
    const char* text;
    std::vector<Txt> want;
  } cases[] = {
      {100, "Verse", {{100, A3, "Verse"}}},
      // Ends at 763 = 760 + 3: stays whole.
      {733, "Verse", {{733, A3, "Verse"}}},
      // 740 + 6 * 4 = 764 is the first prefix past 760.
      {740, "Verse one", {{740, A3, "Vers"}, {58, nextStave, "e one"}}},
      // The first character already crosses: it alone stays.
      {758, "Chorus", {{758, A3, "C"}, {58, nextStave, "horus"}}},
  };
  for (const auto& c : cases) {
    Place p;
    p.x = c.x;
    ExpectTexts(Draw(CComment(c.text), p), c.want, std::string("comment at ") + std::to_string(c.x));
  }

  // On the last stave of a page (m = 6 with 7 per page) the rest goes to the
  // first stave of the next page: (7 - 1) * 130 - 1160 = -380 from here.
  Place last;
  last.x = 758;
  last.m = 6;
  ExpectTexts(Draw(CComment("Chorus"), last), {{758, A3, "C"}, {58, A3 - 380, "horus"}}, "comment on a page's end");
  // Paper leaves that rest to the next sheet, which draws it alone.
  ExpectTexts(Draw(CComment("Chorus"), last, true), {{758, A3, "C"}}, "printed comment on a page's end");
  CRecordingSurface dc(true);
  dc.SetAllMetrics({6, 3});
  CComment("Chorus").DrawCarriedOver(dc, GeometryAt(last));
  ExpectTexts(dc, {{58, A3 - 380, "horus"}}, "carried-over rest");
  // A comment that fits carries nothing over.
  dc.Clear();
  last.x = 100;
  CComment("Chorus").DrawCarriedOver(dc, GeometryAt(last));
  EXPECT_TRUE(dc.texts.empty());
}

// The picture on a real painter, one pixel per unit: anchored by its
// lower-left corner, opaque on screen, only its black pixels on paper.
TEST(QtSurfacePictures, LowerLeftAnchorOpaqueAndTransparent) {
  const CViewFonts fonts;
  for (const bool transparent : {false, true}) {
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(QColor(128, 128, 128));
    {
      QPainter painter(&img);
      CQtSurface dc(painter, fonts, 1.0, transparent);
      dc.DrawPicture(PictureId::Crotchet, 10, -40, transparent);
    }
    // Rows 25 (top, y = -40 + 15) to 39 (bottom, y = -40 + 1), columns 10 to 18.
    const auto grey = [&](int x, int y) { return qGray(img.pixel(x, y)) == 128; };
    const auto black = [&](int x, int y) { return qGray(img.pixel(x, y)) == 0; };
    const auto white = [&](int x, int y) { return qGray(img.pixel(x, y)) == 255; };
    const PictureBits& bits = *GetPicture(PictureId::Crotchet);
    for (int row = 0; row < bits.height; ++row)
      for (int col = 0; col < bits.width; ++col) {
        const int x = 10 + col, y = 25 + row;
        if (bits.Black(col, row))
          EXPECT_TRUE(black(x, y)) << col << "," << row;
        else
          EXPECT_TRUE(transparent ? grey(x, y) : white(x, y)) << col << "," << row << " transparent " << transparent;
      }
    EXPECT_TRUE(grey(10, 24));
    EXPECT_TRUE(grey(10, 40));
    EXPECT_TRUE(grey(9, 30));
    EXPECT_TRUE(grey(19, 30));
  }
}

// Through the real painter, on screen and on paper, each kind leaves ink
// that the same song without it does not have.
class EveryKind : public TempDirTest {};

QImage Paint(const CPlektrixDoc& doc, const CViewFonts& fonts, bool paper) {
  QImage img(820, paper ? 1100 : 500, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter painter(&img);
  CQtSurface dc(painter, fonts, 1.0, paper);
  if (paper)
    OnPrint(dc, doc, fonts.Metrics(), 1);
  else
    RenderScreen(dc, doc, fonts.Metrics(), 0, 0, 820, 500);
  return img;
}

TEST_F(EveryKind, EachKindLeavesInkOnScreenAndOnPaper) {
  const std::vector<std::unique_ptr<CEffect>> kinds = OneOfEveryKind();
  ASSERT_EQ(static_cast<int>(kinds.size()), kEffectClassCount);
  for (int i = 0; i < kEffectClassCount; ++i)
    for (int j = 0; j < i; ++j) ASSERT_STRNE(kinds[i]->ClassName(), kinds[j]->ClassName());

  CPlektrixDoc doc;
  CViewFonts fonts;
  fonts.Apply(doc, true);
  while (doc.m_song.GetPositionCount() < 6) doc.m_song.AppendPosition(4);
  const QImage bareScreen = Paint(doc, fonts, false);
  const QImage barePaper = Paint(doc, fonts, true);
  for (const auto& kind : kinds) {
    PlaceEffect(doc.m_song, kind->Clone(), 2, 3);
    for (const bool paper : {false, true}) {
      const QImage img = Paint(doc, fonts, paper);
      const QImage& bare = paper ? barePaper : bareScreen;
      int changed = 0;
      for (int y = 0; y < img.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(bare.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) changed += a[x] != b[x];
      }
      EXPECT_GT(changed, 3) << kind->ClassName() << (paper ? " on paper" : " on screen");
    }
    for (int s = 1; s <= kStringCount; ++s) {
      CNote* note = doc.m_song.NoteAt(2, s);
      note->m_fret = kFretEmpty;
      note->m_effects.clear();
    }
  }
}

}  // namespace
