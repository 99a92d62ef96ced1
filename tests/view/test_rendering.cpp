// Drawing of the song: fret text places, stave lines, tuning names, the page
// break, the header, the window-limited stave loop, and the real painter
// path into an image. Fonts: forced fields, metrics, face resolution.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/PlektrixDoc.h"
#include "tests/model/TempDirFixture.h"
#include "view/PageLayout.h"
#include "view/QtSurface.h"
#include "tests/view/StaveTops.h"
#include "view/RecordingSurface.h"
#include "view/Rendering.h"
#include "view/ViewFonts.h"

namespace {

// An effect that only notes where it was asked to draw.
class CSpyEffect : public CEffect {
 public:
  explicit CSpyEffect(std::vector<DrawGeometry>* log) : m_log(log) {}
  const char* ClassName() const override { return "CSpyEffect"; }
  const char* ClassTag() const override { return "00SPY"; }
  std::unique_ptr<CEffect> Clone() const override { return std::make_unique<CSpyEffect>(*this); }
  void Draw(IDrawSurface&, const DrawGeometry& g) const override { m_log->push_back(g); }

 private:
  std::vector<DrawGeometry>* m_log;
};

const ViewMetrics kMetrics{6, 12, 28, 16, 11};

TEST(NoteDraw, FretTextPlaceForDigitsGhostsAndMuffledNotes) {
  // x 100 and cw 9: cw / 3 = 3 and cw / 7 = 1 keep the cases apart.
  const struct {
    int fret;
    bool ghost;
    const char* text;  // nullptr: no text at all
    int x;
  } cases[] = {
      {0, false, "0", 107},     {5, false, "5", 107},       {12, false, "12", 101},
      {24, false, "24", 101},   {5, true, "(5)", 99},       {12, true, "(12)", 93},
      {kFretMuffled, false, "x", 107}, {kFretMuffled, true, "x", 99},
      {kFretEmpty, false, nullptr, 0}, {kFretColumn, false, nullptr, 0}, {kFretEmpty, true, nullptr, 0},
  };
  for (const auto& c : cases) {
    CNote note(c.fret, 4, 4);
    note.m_ghost = c.ghost ? 1 : 0;
    std::vector<DrawGeometry> log;
    note.m_effects.push_back(std::make_unique<CSpyEffect>(&log));
    note.m_effects.push_back(std::make_unique<CSpyEffect>(&log));
    DrawGeometry g;
    g.x = 100;
    g.yText = -50;
    g.y = -58;
    g.cw = 9;
    g.ch = 12;
    g.string = 2;  // the note's own string number wins for the effects
    CRecordingSurface dc;
    note.Draw(dc, g);
    const std::string what = "fret " + std::to_string(c.fret) + (c.ghost ? " ghost" : "");
    if (!c.text) {
      EXPECT_TRUE(dc.texts.empty()) << what;
    } else {
      ASSERT_EQ(dc.texts.size(), 1u) << what;
      EXPECT_EQ(dc.texts[0].text, c.text) << what;
      EXPECT_EQ(dc.texts[0].x, c.x) << what;
      EXPECT_EQ(dc.texts[0].y, -50) << what;
    }
    // Effects are drawn whatever the fret, each once, with the note's string.
    ASSERT_EQ(log.size(), 2u) << what;
    EXPECT_EQ(log[0].string, 4) << what;
    EXPECT_EQ(log[0].x, 100) << what;
    EXPECT_EQ(log[0].y, -58) << what;
  }
}

class Rendering : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    doc = std::make_unique<CPlektrixDoc>();
  }
  // N positions, the end position included.
  void Grow(int N) {
    while (doc->m_song.GetPositionCount() < N) doc->m_song.AppendPosition(4);
  }
  void SetFret(int pos, int string, int fret) { doc->m_song.NoteAt(pos, string)->m_fret = fret; }
  CRecordingSurface Render(int sy, int width = 1000, int height = 900) {
    CRecordingSurface dc;
    dc.SetAllMetrics({6, 3});
    RenderScreen(dc, *doc, kMetrics, 0, sy, width, height);
    return dc;
  }
  std::unique_ptr<CPlektrixDoc> doc;
};

TEST_F(Rendering, NewSongShowsOneBareStaveInSlotOneWithTheTuning) {
  const CRecordingSurface dc = Render(0);
  // Slot 1: one pitch (130) plus 100 below the page top.
  ASSERT_EQ(StaveTops(dc), std::vector<int>{-230});
  EXPECT_TRUE(dc.HasLine(50, -230, 50, -280));
  EXPECT_TRUE(dc.HasLine(760, -230, 760, -280));
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(dc.HasLine(50, -230 - 10 * i, 760, -230 - 10 * i)) << "string " << i + 1;
  EXPECT_EQ(dc.lines.size(), 8u);
  // No header (nothing filled in), no fret: only the six tuning names left
  // of the stave, centred on their lines.
  const char* names[] = {"E", "B", "G", "D", "A", "E"};
  ASSERT_EQ(dc.texts.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(dc.texts[i].text, names[i]);
    EXPECT_EQ(dc.texts[i].x, 50 - 3 * 6);
    EXPECT_EQ(dc.texts[i].y, -230 - 10 * i + 6);
    EXPECT_EQ(dc.texts[i].font, FontRole::Tab);
  }
}

TEST_F(Rendering, FretTextIsCentredOnItsStringAndRaised) {
  Grow(60);
  SetFret(29, 3, 7);   // stave 2, column 1
  SetFret(30, 6, 15);  // stave 2, column 2
  const CRecordingSurface dc = Render(0);
  const auto seven = dc.TextsEqual("7");
  ASSERT_EQ(seven.size(), 1u);
  // Stave 2's top line at -360; string 3 at -380; x = 50 + 25 / 3 + 25.
  EXPECT_EQ(seven[0].x, 83 + 6 + 1 - 2);
  EXPECT_EQ(seven[0].y, -380 + 6 + 2);
  const auto fifteen = dc.TextsEqual("15");
  ASSERT_EQ(fifteen.size(), 1u);
  EXPECT_EQ(fifteen[0].x, 108 + 6 + 1 - 6);
  EXPECT_EQ(fifteen[0].y, -410 + 6 + 2);
}

TEST_F(Rendering, SongEndStopsTheDrawingButNotTheLastStavesLines) {
  Grow(31);  // the end position stands in column 2 of stave 2
  for (int p = 0; p < 31; ++p) SetFret(p, 1, 3);
  const CRecordingSurface dc = Render(0);
  EXPECT_EQ(StaveTops(dc), (std::vector<int>{-230, -360}));
  EXPECT_TRUE(dc.HasLine(50, -360 - 50, 760, -360 - 50));
  EXPECT_EQ(dc.TextsEqual("3").size(), 31u);
}

TEST_F(Rendering, TuningNamesStandOnlyBesideTheSongsFirstStave) {
  Grow(600);
  auto tuningTexts = [](const CRecordingSurface& dc) {
    int count = 0;
    for (const auto& t : dc.texts) count += t.x == 50 - 3 * 6;
    return count;
  };
  EXPECT_EQ(tuningTexts(Render(0)), 6);
  EXPECT_EQ(tuningTexts(Render(-150)), 6);   // stave 1 still in the window
  EXPECT_EQ(tuningTexts(Render(-1160)), 0);  // page 2 begins at the top
  EXPECT_EQ(tuningTexts(Render(-2400)), 0);
}

TEST_F(Rendering, DottedPageBreakBetweenTheLastStaveOfAPageAndTheNext) {
  Grow(600);
  // Window from depth 800: stave 6 of page 1 (depth 880) and stave 1 of page 2 (1260).
  const CRecordingSurface dc = Render(-800, 700, 600);
  std::vector<CRecordingSurface::Line> dotted;
  for (const auto& l : dc.lines)
    if (l.pen.style == PenStyle::Dotted) dotted.push_back(l);
  ASSERT_EQ(dotted.size(), 1u);
  EXPECT_EQ(dotted[0].x1, 0);
  EXPECT_EQ(dotted[0].x2, 700 + 300);
  EXPECT_EQ(dotted[0].y1, -1160 + 800);
  EXPECT_EQ(dotted[0].y2, -1160 + 800);
  // The pen is restored: the staves after the break are solid again.
  EXPECT_EQ(dc.CurrentPen().style, PenStyle::Solid);
  const auto tops = StaveTops(dc);
  EXPECT_NE(std::find(tops.begin(), tops.end(), -880 + 800), tops.end());
  EXPECT_NE(std::find(tops.begin(), tops.end(), -1260 + 800), tops.end());
}

// Over a whole long song, in several layouts and window heights, every
// stave that reaches into the window is drawn, and none far from it.
TEST_F(Rendering, EveryStaveInTheWindowIsDrawnAndFewOthers) {
  const struct {
    int n, sp, S, w;
  } layouts[] = {{6, 10, 80, 25}, {7, 20, 100, 20}, {4, 8, 80, 70}};
  for (const auto& lay : layouts) {
    doc->m_numStrings = lay.n;
    doc->m_stringSpacing = lay.sp;
    doc->m_staveSpacing = lay.S;
    doc->m_positionWidth = lay.w;
    doc->m_song.SetLayout(lay.n, lay.sp, lay.w, lay.S);
    doc->RecalcStavesPerPage();
    const CPageLayout probe(lay.n, lay.sp, lay.S, lay.w, 1);
    Grow(probe.PositionsPerStave() * probe.StavesPerPage() * 5);
    const CPageLayout pl = CPageLayout::From(*doc);
    const int H = pl.StaveHeight(), P = pl.StavePitch(), spp = pl.StavesPerPage();
    for (int height : {300, 1000}) {
      for (int D = 0; D < (pl.PageCount() - 1) * 1160; D += 41) {
        const int sy = -D;
        const auto drawn = Render(sy, 800, height);
        const auto tops = StaveTops(drawn);
        const std::set<int> drawnTops(tops.begin(), tops.end());
        int visible = 0;
        for (int g = 0; g < pl.StavesInUse(); ++g) {
          const int page = (g + 1) / spp + 1;
          const int yt = -((page - 1) * 1160 + 100 + ((g + 1) % spp) * P) - sy;
          if (yt < -height || yt - H > 0) continue;
          ++visible;
          ASSERT_TRUE(drawnTops.count(yt)) << "stave " << g << " at D " << D << " height " << height << " n "
                                           << lay.n;
        }
        // Near the window: the loop starts at most about two pitches (and a
        // page's bottom margin) above it and draws about the window's height
        // plus a few staves, never the rest of the song.
        for (int yt : tops) ASSERT_LE(yt - H, 2 * P + 300) << "D " << D << " height " << height;
        EXPECT_LE(static_cast<int>(tops.size()), (height + 100) / P + 3) << "D " << D << " height " << height;
        EXPECT_GE(static_cast<int>(tops.size()), visible);
      }
    }
  }
}

TEST_F(Rendering, HeaderLinesFontsAndPlaces) {
  doc->m_title = "Song";
  doc->m_artist = "Band";
  doc->m_album = "caf\xE9 noir";
  doc->m_writtenBy = "ann lee";
  doc->m_transcribedBy = "Bo";
  for (const bool printing : {false, true}) {
    CRecordingSurface dc(printing);
    const int sy = -20;
    DrawHeader(dc, *doc, kMetrics, sy, printing);
    const int y0 = printing ? -60 : -60 - sy;
    const struct {
      const char* text;
      FontRole font;
      int y;
    } expected[] = {
        {"Song", FontRole::Title, y0},
        {"Band", FontRole::Artist, y0 - 30},
        {"From the album CAF\xC9 NOIR", FontRole::Attributes, y0 - 30 - 18},
        {"Written by ann lee", FontRole::Attributes, y0 - 30 - 18 - 12},
        {"Transcribed by Bo", FontRole::Attributes, y0 - 30 - 18 - 24},
    };
    ASSERT_EQ(dc.texts.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(dc.texts[i].text, expected[i].text);
      EXPECT_EQ(dc.texts[i].font, expected[i].font) << expected[i].text;
      EXPECT_EQ(dc.texts[i].x, 50) << expected[i].text;
      EXPECT_EQ(dc.texts[i].y, expected[i].y) << expected[i].text;
    }
    EXPECT_EQ(dc.CurrentFont(), FontRole::Tab);
  }
  // Missing lines leave no gap: a lone transcriber stands on the first line.
  doc->m_title.clear();
  doc->m_artist.clear();
  doc->m_album.clear();
  doc->m_writtenBy.clear();
  CRecordingSurface dc;
  DrawHeader(dc, *doc, kMetrics, 0, false);
  ASSERT_EQ(dc.texts.size(), 1u);
  EXPECT_EQ(dc.texts[0].y, -60);
}

TEST_F(Rendering, HeaderOnlyWhileTheWindowTopIsNearPageOne) {
  doc->m_title = "Song";
  EXPECT_EQ(Render(0).TextsEqual("Song").size(), 1u);
  EXPECT_EQ(Render(-144).TextsEqual("Song").size(), 1u);
  EXPECT_TRUE(Render(-145).TextsEqual("Song").empty());
}

TEST(UpperCase1252, AccentedLettersToo) {
  EXPECT_EQ(UpperCase1252("abc xyz 019"), "ABC XYZ 019");
  // é ÿ š œ ž become É Ÿ Š Œ Ž; ß, µ and the division sign have no capital here.
  EXPECT_EQ(UpperCase1252("\xE9\xFF\x9A\x9C\x9E\xDF\xB5\xF7"), "\xC9\x9F\x8A\x8C\x8E\xDF\xB5\xF7");
}

// Fonts.
TEST(ViewFonts, CompleteForcesEveryFieldButFaceHeightWeightItalic) {
  LogFont odd = LogFont::Make("Arial", -14, 700, true);
  odd.lfWidth = 7;
  odd.lfEscapement = 900;
  odd.lfOrientation = 900;
  odd.lfUnderline = 1;
  odd.lfStrikeOut = 1;
  odd.lfCharSet = 2;
  odd.lfOutPrecision = 3;
  odd.lfClipPrecision = 4;
  odd.lfQuality = 5;
  odd.lfPitchAndFamily = 0x31;
  LogFont want = LogFont::Make("Arial", -14, 700, true);
  want.lfQuality = 2;
  want.lfPitchAndFamily = 0x12;
  EXPECT_EQ(CViewFonts::Complete(odd), want);
}

class ViewFontsDoc : public TempDirTest {};

TEST_F(ViewFontsDoc, ApplyWritesTheCompletedFontsAndMetricsIntoTheDocument) {
  CPlektrixDoc doc;
  doc.m_tabFont = LogFont::Make("Liberation Serif", -12, 400, false);
  doc.m_tabFont.lfUnderline = 1;
  CViewFonts fonts;
  fonts.Apply(doc, false);
  EXPECT_EQ(doc.m_tabFont.lfFaceName, "Liberation Serif");
  EXPECT_EQ(doc.m_tabFont.lfHeight, -12);
  EXPECT_EQ(doc.m_tabFont.lfUnderline, 0);
  EXPECT_EQ(doc.m_tabFont.lfPitchAndFamily, 0x12);
  EXPECT_EQ(doc.m_titleFont.lfQuality, 2);
  EXPECT_EQ(doc.m_song.m_charWidth, fonts.Metrics().cw);
  EXPECT_EQ(doc.m_song.m_charHeight, fonts.Metrics().ch);

  // Measured with the height read as pixels: a -12 font's cell less leading
  // is a little taller than 12, and its digits a good deal narrower.
  const QFontMetrics fm(fonts.MakeFont(FontRole::Tab, 1.0));
  EXPECT_EQ(fonts.Metrics().cw, fm.averageCharWidth());
  EXPECT_EQ(fonts.Metrics().ch, fm.height() - std::max(0, fm.leading()));
  EXPECT_GE(fonts.Metrics().ch, 12);
  EXPECT_LE(fonts.Metrics().ch, 16);

  fonts.Apply(doc, true);
  EXPECT_EQ(doc.m_tabFont, CViewFonts::Complete(CPlektrixDoc::DefaultTabFont()));
  EXPECT_EQ(doc.m_titleFont, CViewFonts::Complete(CPlektrixDoc::DefaultTitleFont()));
  EXPECT_GT(fonts.Metrics().titleLine, fonts.Metrics().artistLine);
  EXPECT_GT(fonts.Metrics().artistLine, fonts.Metrics().attributesLine - 1);
}

TEST(ViewFonts, ArialNarrowResolvesToANarrowFace) {
  const CViewFonts fonts;  // defaults: tablature "Arial Narrow", attributes "Arial", both -10
  const QFont narrow = fonts.MakeFont(FontRole::Tab, 3.0);
  const QFont regular = fonts.MakeFont(FontRole::Attributes, 3.0);
  const QFontInfo info(narrow);
  EXPECT_NE(info.family().indexOf("Narrow"), -1) << info.family().toStdString();
  EXPECT_LT(QFontMetrics(narrow).horizontalAdvance("0123456789"),
            QFontMetrics(regular).horizontalAdvance("0123456789") * 9 / 10);
  EXPECT_EQ(narrow.pixelSize(), 30);
}

// The real painter path.
class QtRendering : public TempDirTest {};

bool Dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

int DarkIn(const QImage& img, double left, double top, double right, double bottom, double scale) {
  int count = 0;
  for (int y = static_cast<int>(top * scale); y <= static_cast<int>(bottom * scale); ++y)
    for (int x = static_cast<int>(left * scale); x <= static_cast<int>(right * scale); ++x) count += Dark(img, x, y);
  return count;
}

TEST_F(QtRendering, StaveLinesAndFretNumbersLandWhereTheLayoutSays) {
  CPlektrixDoc doc;
  CViewFonts fonts;
  fonts.Apply(doc, true);
  while (doc.m_song.GetPositionCount() < 40) doc.m_song.AppendPosition(4);
  doc.m_song.NoteAt(0, 3)->m_fret = 8;   // stave 1, column 0, string 3 (depth 250)
  doc.m_song.NoteAt(29, 1)->m_fret = 12; // stave 2, column 1, string 1 (depth 360)

  QImage img(800, 600, QImage::Format_RGB32);
  img.fill(Qt::black);
  const double s = CQtSurface::ScaleFor(img);
  {
    QPainter painter(&img);
    CQtSurface dc(painter, fonts, s);
    dc.FillRect({0, 0, 1000, -1000});
    RenderScreen(dc, doc, fonts.Metrics(), 0, 0, static_cast<int>(800 / s), static_cast<int>(600 / s));
  }
  const ViewMetrics& m = fonts.Metrics();
  // The background is white, a stave line dark along its length.
  EXPECT_FALSE(Dark(img, 790, 590));
  const int lineRow = static_cast<int>(std::lround(230 * s));
  EXPECT_TRUE(Dark(img, static_cast<int>(400 * s), lineRow));
  EXPECT_TRUE(Dark(img, static_cast<int>(700 * s), static_cast<int>(std::lround(280 * s))));
  // Nothing between the staves, right of the stave end, or in an empty column.
  EXPECT_EQ(DarkIn(img, 40, 290, 770, 350, s), 0);
  EXPECT_EQ(DarkIn(img, 765, 220, 790, 290, s), 0);
  EXPECT_EQ(DarkIn(img, 58 + 250, 242, 58 + 250 + m.cw * 2, 248, s), 0);
  // The digits: ink in their cell just above their string line, which the
  // line itself does not reach.
  const int x8 = 58 + m.cw + 1 - m.cw / 3;
  EXPECT_GT(DarkIn(img, x8, 250 - m.ch / 2, x8 + m.cw, 247, s), 3);
  const int x12 = 83 + 1;
  EXPECT_GT(DarkIn(img, x12, 360 - m.ch / 2, x12 + 2 * m.cw, 357, s), 3);
  // The tuning beside stave 1 but not beside stave 2.
  EXPECT_GT(DarkIn(img, 50 - 3 * m.cw, 225, 48, 285, s), 3);
  EXPECT_EQ(DarkIn(img, 0, 350, 48, 420, s), 0);
}

TEST(QtSurface, ProportionsHoldAtAnyScaleAndWideDotsShow) {
  const CViewFonts fonts;
  QImage img(400, 400, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter painter(&img);
  CQtSurface one(painter, fonts, 1.0);
  CQtSurface three(painter, fonts, 3.0);
  const std::string text = "Transcribed by 0123456789";
  EXPECT_NEAR(one.TextExtent(text), three.TextExtent(text), 2);
  EXPECT_NEAR(one.TextExtent(text), fonts.Metrics().cw * static_cast<int>(text.size()), text.size() / 2);

  // A zero-length line with a 4-unit pen is a round dot.
  three.SelectPen(Pen{PenStyle::Solid, 4, Rgb{}});
  three.MoveTo(50, -50);
  three.LineTo(50, -50);
  painter.end();
  EXPECT_TRUE(Dark(img, 150, 150));
  EXPECT_TRUE(Dark(img, 154, 150));
  EXPECT_FALSE(Dark(img, 158, 150));
}

}  // namespace
