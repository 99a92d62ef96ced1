#pragma once
// A document with its view, in a temporary directory, for the view tests.
#include <QTest>
#include <memory>

#include "model/PlektrixDoc.h"
#include "tests/model/TempDirFixture.h"
#include "view/PageLayout.h"
#include "view/PlektrixView.h"

class ViewFixture : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    doc = std::make_unique<CPlektrixDoc>();
    view = std::make_unique<CPlektrixView>(*doc);
  }
  void TearDown() override {
    view.reset();
    doc.reset();
    TempDirTest::TearDown();
  }
  // N positions, the end position included.
  void Grow(int N) {
    while (doc->m_song.GetPositionCount() < N) doc->m_song.AppendPosition(4);
    doc->UpdateAllViews(kHintLayout);
  }
  // A real 900 x 700 window on the screen, for tests that click and drag.
  void ShowView() {
    view->resize(900, 700);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
  void PutCursor(int position, int string = 1) {
    const CPageLayout lay = view->Layout();
    view->m_cursor.SetFromPosition(string, position, lay.StavesPerPage(), lay.PositionsPerStave());
    view->UpdateCursorFlags();
  }

  std::unique_ptr<CPlektrixDoc> doc;
  std::unique_ptr<CPlektrixView> view;
};
