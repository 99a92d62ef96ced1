// Printed pages: what each sheet holds (header, staves, number, footer),
// where the staves stand, the last page ending mid-stave, a comment carried
// over to the next sheet, and the preview opening at the window's page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/PlektrixDoc.h"
#include "tests/view/ViewFixture.h"
#include "view/PrintedPage.h"
#include "tests/view/StaveTops.h"
#include "view/RecordingSurface.h"
#include "view/Rendering.h"
#include "view/ViewPrinter.h"

namespace {

const ViewMetrics kMetrics{6, 12, 28, 16, 11};

// Default layout: six strings, pitch 130, 28 positions a stave, 7 staves a page.
class Printing : public ViewFixture {
 protected:
  CRecordingSurface Print(int page) {
    CRecordingSurface dc(true);
    dc.SetAllMetrics({6, 3});
    OnPrint(dc, *doc, kMetrics, page);
    EXPECT_EQ(dc.CurrentFont(), FontRole::Tab);
    return dc;
  }
  static std::vector<int> Tops(int first, int count) {
    std::vector<int> tops;
    for (int i = 0; i < count; ++i) tops.push_back(first - 130 * i);
    return tops;
  }
  void FretEverywhere(int fret) {
    for (int p = 0; p < doc->m_song.GetPositionCount() - 1; ++p) doc->m_song.NoteAt(p, 1)->m_fret = fret;
  }
};

TEST_F(Printing, PageOneHasHeaderStavesFromSlotOneNumberAndFooter) {
  Grow(28 * 16 + 5);  // page 3 ends mid-stave
  FretEverywhere(5);
  doc->m_title = "Song";
  doc->m_copyrightYear = "2024";
  const CRecordingSurface dc = Print(1);
  // spp - 1 staves from depth 100 + P.
  EXPECT_EQ(StaveTops(dc), Tops(-230, 6));
  const auto title = dc.TextsEqual("Song");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].y, -60);
  EXPECT_EQ(title[0].font, FontRole::Title);
  // Number and footer level, centred on depth 1060.
  const auto number = dc.TextsEqual("1");
  ASSERT_EQ(number.size(), 1u);
  EXPECT_EQ(number[0].x, 405);
  EXPECT_EQ(number[0].y, 6 - 1060);
  const auto footer = dc.TextsEqual("Copyright 2024 all rights reserved");
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_EQ(footer[0].x, 50);
  EXPECT_EQ(footer[0].y, 6 - 1060);
  EXPECT_EQ(footer[0].font, FontRole::Tab);
  // Fret text is not raised on paper: its top is ch / 2 above the line.
  const auto fives = dc.TextsEqual("5");
  ASSERT_EQ(fives.size(), 6u * 28);
  EXPECT_EQ(fives[0].y, -230 + 6);
  EXPECT_EQ(fives[0].x, 58 + 6 + 1 - 2);
  // The tuning beside the song's first stave; no page break line on paper.
  EXPECT_EQ(dc.TextsEqual("B").size(), 1u);
  for (const auto& l : dc.lines) EXPECT_EQ(l.pen.style, PenStyle::Solid);
}

TEST_F(Printing, LaterPagesHaveSevenStavesFromSlotZeroAndNoHeader) {
  Grow(28 * 16 + 5);
  FretEverywhere(5);
  doc->m_title = "Song";
  doc->m_copyrightYear = "2024";
  const CRecordingSurface dc = Print(2);
  EXPECT_EQ(StaveTops(dc), Tops(-100, 7));
  EXPECT_EQ(dc.TextsEqual("2").size(), 1u);
  EXPECT_TRUE(dc.TextsEqual("Song").empty());
  EXPECT_TRUE(dc.TextsEqual("Copyright 2024 all rights reserved").empty());
  EXPECT_TRUE(dc.TextsEqual("B").empty());
  // Page 2 starts with stave 7: position 6 * 28.
  EXPECT_EQ(dc.TextsEqual("5").size(), 7u * 28);
  EXPECT_EQ(dc.TextsEqual("5")[0].y, -100 + 6);
}

TEST_F(Printing, LastPageEndsMidStaveWithFullLines) {
  Grow(28 * 16 + 5);  // staves 1..17; page 3 holds staves 14..17
  FretEverywhere(5);
  const CRecordingSurface dc = Print(3);
  EXPECT_EQ(StaveTops(dc), Tops(-100, 4));
  // The last stave's lines run to x = 760 though it holds 4 frets.
  EXPECT_TRUE(dc.HasLine(50, -100 - 3 * 130 - 50, 760, -100 - 3 * 130 - 50));
  EXPECT_EQ(dc.TextsEqual("5").size(), 28u * 3 + 4);
  EXPECT_EQ(dc.TextsEqual("3").size(), 1u);
  // An empty copyright prints no footer; an empty song still its number.
  doc->m_song.RemovePositions(0, doc->m_song.GetPositionCount() - 2);
  const CRecordingSurface empty = Print(1);
  EXPECT_EQ(StaveTops(empty), Tops(-230, 1));
  EXPECT_EQ(empty.TextsEqual("1").size(), 1u);
  EXPECT_EQ(empty.texts.size(), 1u + 6);  // the number and the tuning
}

TEST_F(Printing, CommentRestFromThePreviousSheetStartsTheNextOne) {
  Grow(28 * 7 + 5);
  // Stave 6 (the last of page 1, slot 6) column 27 at x = 58 + 27 * 25 = 733.
  const int pos = 5 * 28 + 27;
  std::unique_ptr<CEffect> comment = std::make_unique<CComment>("Chorus");
  ASSERT_TRUE(doc->m_song.NoteAt(pos, 1)->AddEffect(comment));
  // 733 + 6 * 5 = 763 is the first prefix past 760 (the whole is 769).
  const CRecordingSurface one = Print(1);
  const auto first = one.TextsEqual("Choru");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].x, 733);
  EXPECT_EQ(first[0].y, -100 - 6 * 130 + 10 + 36 - 3 + 2);
  EXPECT_TRUE(one.TextsEqual("s").empty());
  // On page 2 the rest stands above the first stave, at column 0.
  const CRecordingSurface two = Print(2);
  const auto rest = two.TextsEqual("s");
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].x, 58);
  EXPECT_EQ(rest[0].y, -100 + 10 + 36 - 3 + 2);
  EXPECT_TRUE(two.TextsEqual("Choru").empty());
  EXPECT_TRUE(Print(3).TextsEqual("s").empty());
}

TEST_F(Printing, PreviewOpensAtThePageAtTheWindowsTop) {
  Grow(28 * 30);  // 5 pages
  ASSERT_EQ(doc->GetPageCount(), 5);
  view->resize(600, 400);
  view->ScrollToUnits(0, 2 * 1160 + 300);  // inside page 3
  CViewPrinter printer(*view);
  EXPECT_EQ(printer.FirstPage(), 3);
  EXPECT_EQ(printer.PageCount(), 5);
  const std::unique_ptr<QPrintPreviewDialog> dlg = printer.MakePreview(nullptr);
  dlg->show();
  QApplication::processEvents();
  auto* widget = dlg->findChild<QPrintPreviewWidget*>();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->pageCount(), 5);
  EXPECT_EQ(widget->currentPage(), 3);
  dlg->close();
  // The top edge exactly on a page's edge still belongs to the page above.
  view->ScrollToUnits(0, 1160);
  EXPECT_EQ(printer.FirstPage(), 1);
}

}  // namespace
