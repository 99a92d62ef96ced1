// The Preferences sheet: filling from the song, each page's rules, and what
// OK and Cancel do to the document and the view.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

#include "app/PreferencesSheet.h"
#include "tests/app/AppFixture.h"
#include "view/CommandIds.h"
#include "view/RecordingSurface.h"

namespace {

// Fills a preferences sheet from the open song before each test, changes its pages through their
// controls, then presses OK or Cancel and compares the document, the song inside it and the view
// with what was entered. The values are taken over by ApplyPreferences, which PressOk calls only
// once the sheet has let itself be accepted. Refusals raised by the sheet are collected in
// `messages` and `beeps`, while messages raised through the application's prompts turn up in
// `m_user->stops`. The fixture owns the sheet and must drop it before the base fixture is torn
// down, because the sheet was built on that fixture's frame and view.
class SheetTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    sheet = std::make_unique<CPropertySheetPreferences>(View()->Scale(), Frame());
    sheet->showMessage = [this](const QString& text) { messages << text; };
    sheet->m_layout->beep = [this] { ++beeps; };
    FillPreferences(*sheet, *View());
  }
  void TearDown() override {
    sheet.reset();
    AppTest::TearDown();
  }
  // OK as the button does it: accept, and apply when it closed.
  bool PressOk() {
    // The same sheet may be accepted more than once in a test. Without this reset, the Accepted
    // result of an earlier round would still stand when a later accept() is refused, and the
    // refusal would pass for success.
    sheet->setResult(QDialog::Rejected);
    sheet->accept();
    if (sheet->result() != QDialog::Accepted) return false;
    ApplyPreferences(*sheet, *View());
    return true;
  }
  // A song of `staves` full staves at the default layout.
  void Grow(int positions) {
    while (Doc().m_song.GetPositionCount() < positions) Doc().m_song.AppendPosition(4);
    // The positions are appended to the song directly, so the views have to be told that the
    // layout changed.
    Doc().UpdateAllViews(kHintLayout);
  }
  static QStringList Names(const CTuningPage& page) {
    QStringList out;
    for (const std::string& n : page.Names()) out << QString::fromStdString(n);
    return out;
  }

  std::unique_ptr<CPropertySheetPreferences> sheet;
  QStringList messages;
  int beeps = 0;
};

TEST_F(SheetTest, PagesInTabOrderFilledFromTheSong) {
  ASSERT_EQ(sheet->m_tabs->count(), 4);
  EXPECT_EQ(sheet->windowTitle(), "Preferences");
  const char* titles[] = {"Song attributes", "Tablature setup", "Fonts", "Tuning"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sheet->m_tabs->tabText(i), titles[i]);
  EXPECT_EQ(sheet->m_layout->m_numStrings->Value(), 6);
  EXPECT_EQ(sheet->m_layout->m_positionWidth->Value(), 25);
  EXPECT_EQ(sheet->m_layout->m_staveSpacing->Value(), 80);
  EXPECT_EQ(sheet->m_layout->m_stringSpacing->Value(), 10);
  EXPECT_EQ(sheet->m_fonts->m_items->currentRow(), CFontPage::kTablature);
  EXPECT_EQ(sheet->m_tuning->m_root->currentText(), "E");
  // The list has seven names although six strings are in use, so the expected list must have seven
  // as well.
  EXPECT_EQ(Names(*sheet->m_tuning), QStringList({"E", "B", "G", "D", "A", "E", "A"}));
  EXPECT_EQ(sheet->m_attributes->m_title->maxLength(), 50);
  EXPECT_EQ(sheet->m_attributes->m_copyrightYear->maxLength(), 4);
  // Paired by index with `edits` below: string spacing takes 2 characters, the string count 1,
  // position width 2, stave spacing 3 and power chord size 1.
  const int limits[] = {2, 1, 2, 3, 1};
  const CUpDownEdit* edits[] = {sheet->m_layout->m_stringSpacing, sheet->m_layout->m_numStrings,
                                sheet->m_layout->m_positionWidth, sheet->m_layout->m_staveSpacing,
                                sheet->m_layout->m_powerChordSize};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(edits[i]->Edit()->maxLength(), limits[i]) << i;
}

TEST_F(SheetTest, CopyrightYearKeptOnlyWhenEmptyOrStartingWithADigit) {
  const std::pair<const char*, const char*> cases[] = {{"c1999", ""}, {"1999", "1999"}, {"", ""}, {"9x", "9x"}};
  for (const auto& [typed, stored] : cases) {
    // Reset for each case, so that an empty result proves that OK cleared the year. If OK merely
    // skipped a bad year such as "c1999", "old" would remain.
    Doc().m_copyrightYear = "old";
    sheet->m_attributes->m_copyrightYear->setText(QString::fromLatin1(typed));
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(Doc().m_copyrightYear, stored) << typed;
  }
}

TEST_F(SheetTest, AttributesAreStoredInTheSongsCodePageOrRefused) {
  sheet->m_attributes->m_title->setText(QStringLiteral("Caf\u00e9 \u20ac"));
  sheet->m_attributes->m_artist->setText(QStringLiteral("Someone"));
  ASSERT_TRUE(PressOk());
  // The model holds one byte per character in Windows-1252: U+00E9 becomes 0xE9 and the euro sign
  // U+20AC becomes 0x80.
  EXPECT_EQ(Doc().m_title, "Caf\xe9 \x80");
  EXPECT_EQ(Doc().m_artist, "Someone");

  // A character the file cannot hold is refused, not replaced.
  sheet->m_attributes->m_album->setText(QStringLiteral("\u65e5\u672c"));
  // The first OK left the title and artist stored. This one is refused as a whole, so
  // ApplyPreferences is not reached and the album stays empty.
  EXPECT_FALSE(PressOk());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("Album"));
  EXPECT_EQ(Doc().m_album, "");
}

TEST_F(SheetTest, TranscriberLockedUnlessEditableOrUnlockedAndNotProtected) {
  // The field is enabled when either the song's flag or the view's unlock allows it, and the name
  // is not a protected one. The last two cases show the name winning over each of the two
  // permissions.
  struct Case {
    int editable;
    bool unlock;
    const char* name;
    bool enabled;
  } cases[] = {{1, false, "Me", true},       {0, false, "Me", false},       {0, true, "Me", true},
               {1, false, "By Plektrix", false}, {0, true, "plektrix.org", false}};
  for (const Case& c : cases) {
    Doc().m_transcriberEditable = static_cast<std::uint8_t>(c.editable);
    Doc().m_transcribedBy = c.name;
    View()->m_attributeUnlock = c.unlock;
    // Each case needs a sheet of its own, because the permission is worked out while the sheet is
    // filled and the fixture's sheet was filled before these values were set.
    CPropertySheetPreferences s(1.0);
    FillPreferences(s, *View());
    EXPECT_EQ(s.m_attributes->m_transcribedBy->isEnabled(), c.enabled) << c.name << c.editable << c.unlock;
    // Handed over once.
    EXPECT_FALSE(View()->m_attributeUnlock);
  }
}

TEST_F(SheetTest, RootNoteGivesTheTransposedTuning) {
  CTuningPage& t = *sheet->m_tuning;
  // Every string moves by the same interval as the root. From E to A is five semitones up, so B
  // becomes E and G becomes C; from E to D is two down, so B becomes A and G becomes F. E comes
  // last, so the OK below stores the untransposed tuning.
  const std::pair<const char*, QStringList> cases[] = {{"A", {"A", "E", "C", "G", "D", "A", "D"}},
                                                       {"D", {"D", "A", "F", "C", "G", "D", "G"}},
                                                       {"E", {"E", "B", "G", "D", "A", "E", "A"}}};
  for (const auto& [root, names] : cases) {
    const int index = t.m_root->findText(QString::fromLatin1(root));
    t.m_root->setCurrentIndex(index);
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // signal is sent by hand to run the page's handler.
    emit t.m_root->activated(index);
    EXPECT_EQ(Names(t), names) << root;
  }
  ASSERT_TRUE(PressOk());
  EXPECT_EQ(Doc().m_rootNote, "E");
  EXPECT_EQ(Doc().m_song.GetTuning()[1], "B");
}

TEST_F(SheetTest, TuningEnablingFollowsCustomAndTheStringsInUse) {
  CTuningPage& t = *sheet->m_tuning;
  EXPECT_TRUE(t.m_root->isEnabled());
  for (QComboBox* box : t.m_strings) EXPECT_FALSE(box->isEnabled());
  // Five strings on the setup page reach the tuning page.
  sheet->m_layout->m_numStrings->SetValue(5);
  t.m_custom->click();
  EXPECT_FALSE(t.m_root->isEnabled());
  // With custom tuning on, a box is enabled when its index is below the string count: 0 to 4 for
  // five strings.
  for (int i = 0; i < kStringCount; ++i) EXPECT_EQ(t.m_strings[static_cast<std::size_t>(i)]->isEnabled(), i < 5) << i;
  // Changing the count while custom is already on must update the boxes at once, without another
  // click. With four strings, index 3 is the last one enabled.
  sheet->m_layout->m_numStrings->SetValue(4);
  EXPECT_TRUE(t.m_strings[3]->isEnabled());
  EXPECT_FALSE(t.m_strings[4]->isEnabled());
}

TEST_F(SheetTest, LayoutValuesAreClampedOnOkAndDefaultsRestoreThem) {
  CPreferencesPage& p = *sheet->m_layout;
  // The text goes straight into the line edits, as if typed. On OK, 25 comes down to 20 for the
  // spacing and 5 goes up to 20 for the width, while 100 and 4 are within range and stay.
  p.m_stringSpacing->Edit()->setText("25");
  p.m_positionWidth->Edit()->setText("5");
  p.m_staveSpacing->Edit()->setText("100");
  p.m_numStrings->Edit()->setText("4");
  ASSERT_TRUE(PressOk());
  EXPECT_EQ(Doc().m_stringSpacing, 20);
  EXPECT_EQ(Doc().m_positionWidth, 20);
  EXPECT_EQ(Doc().m_staveSpacing, 100);
  EXPECT_EQ(Doc().m_numStrings, 4);
  // The document and its song each hold a string count, and OK has to keep the two equal.
  EXPECT_EQ(Doc().m_song.m_numStrings, 4);
  EXPECT_TRUE(Doc().IsModified());

  p.OnDefaults();
  EXPECT_EQ(p.m_stringSpacing->Value(), 10);
  EXPECT_EQ(p.m_numStrings->Value(), 6);
  EXPECT_EQ(p.m_positionWidth->Value(), 25);
  EXPECT_EQ(p.m_staveSpacing->Value(), 80);
}

TEST_F(SheetTest, FocusCheckPointsAtTheFirstBadValueInItsOrder) {
  CPreferencesPage& p = *sheet->m_layout;
  EXPECT_EQ(p.CheckValues(), nullptr);
  EXPECT_EQ(beeps, 0);
  p.m_numStrings->Edit()->setText("9");
  p.m_positionWidth->Edit()->setText("99");
  // Both values are bad, yet the width is reported although the string count was set first: the
  // order of the check decides, not the order of entry. Each failing check selects the offending
  // text and beeps once, and a clean one returns null.
  EXPECT_EQ(p.CheckValues(), p.m_positionWidth);
  EXPECT_EQ(p.m_positionWidth->Edit()->selectedText(), "99");
  EXPECT_EQ(beeps, 1);
  p.m_positionWidth->Edit()->setText("");  // empty is not checked
  EXPECT_EQ(p.CheckValues(), p.m_numStrings);
  EXPECT_EQ(beeps, 2);
}

TEST_F(SheetTest, PreviewDrawsTheStringsInTheViewsUnits) {
  CPreferencesPage& p = *sheet->m_layout;
  p.m_numStrings->SetValue(4);
  p.m_stringSpacing->SetValue(30);  // out of range: drawn as 20
  p.m_positionWidth->SetValue(70);
  p.m_charHeight = 25;
  CRecordingSurface rec;
  p.DrawPreview(rec);
  // The frame, then four lines 20 apart centred on y = -97.
  EXPECT_TRUE(rec.HasLine(145, -21, 380, -21));
  // Only two sides of the frame are checked by position. HasLine is given the end points in
  // drawing order, so this side runs from right to left.
  EXPECT_TRUE(rec.HasLine(380, -171, 145, -171));
  for (int y : {-67, -87, -107, -127}) EXPECT_TRUE(rec.HasLine(145, y, 380, y)) << y;
  // Four frame sides and four strings. The exact count also shows that no fifth or sixth string
  // was drawn.
  EXPECT_EQ(rec.lines.size(), 4u + 4u);
  // "12" at x = 150 on every line, and a second one k widths on (line 0
  // the lowest), where it still ends inside the frame (not on line 3:
  // 360 >= 380 - 25).
  std::vector<std::pair<int, int>> at;
  for (const auto& t : rec.TextsEqual("12")) at.emplace_back(t.x, t.y);
  const std::vector<std::pair<int, int>> expected = {{150, -113}, {150, -113}, {150, -93}, {220, -93},
                                                     {150, -73},  {290, -73},  {150, -53}};
  EXPECT_EQ(at, expected);
}

TEST_F(SheetTest, TablatureSizeIsCappedAtTwelve) {
  CFontPage& f = *sheet->m_fonts;
  f.m_size->setCurrentText("14");
  EXPECT_EQ(f.m_size->currentText(), "12");
  EXPECT_EQ(f.Font(CFontPage::kTablature).lfHeight, -12);
  // The size and style boxes act on whichever item is selected, so the row must be chosen before
  // they are set. The cap of 12 belongs to the tablature item: 20 is accepted here.
  f.m_items->setCurrentRow(CFontPage::kSongTitle);
  EXPECT_EQ(f.m_size->count(), 13);
  f.m_size->setCurrentText("20");
  f.m_style->setCurrentText("Italic");
  // Font heights are negative in the LOGFONT manner, meaning character height without internal
  // leading. "Italic" alone keeps the normal weight of 400.
  EXPECT_EQ(f.Font(CFontPage::kSongTitle).lfHeight, -20);
  EXPECT_EQ(f.Font(CFontPage::kSongTitle).lfWeight, 400);
  EXPECT_EQ(f.Font(CFontPage::kSongTitle).lfItalic, 1);
  ASSERT_TRUE(PressOk());
  EXPECT_EQ(Doc().m_tabFont.lfHeight, -12);
  EXPECT_EQ(Doc().m_titleFont.lfHeight, -20);
  EXPECT_EQ(View()->Fonts().Get(FontRole::Title).lfItalic, 1);
}

TEST_F(SheetTest, LayoutReachingTwentyEightPagesIsDroppedWithAMessage) {
  // 27 pages at the default layout: 28 positions a stave, 7 slots a page.
  Grow(28 * (7 * 27 - 1) - 5);
  // 27 pages of 7 slots are 189. One less gives 188 staves, or 5264 positions, and 5 off that
  // leaves 5259, with the last stave partly filled.
  ASSERT_EQ(Doc().GetPageCount(), 27);
  // Cleared here so that the modified flag seen at the end can only come from OK.
  Doc().SetModifiedFlag(false);
  // 5259 positions at 17 a stave need 310 staves, which at 7 a page is about 45 pages, far beyond
  // the limit.
  sheet->m_layout->m_positionWidth->SetValue(40);  // 17 positions a stave
  sheet->m_attributes->m_title->setText("Long song");
  sheet->m_fonts->m_items->setCurrentRow(CFontPage::kArtist);
  sheet->m_fonts->m_size->setCurrentText("18");
  ASSERT_TRUE(PressOk());
  EXPECT_EQ(Doc().m_positionWidth, 25);
  EXPECT_EQ(Doc().m_song.m_positionWidth, 25);
  EXPECT_EQ(Doc().m_title, "Long song");
  EXPECT_EQ(Doc().m_artistFont.lfHeight, -18);
  // The title and font that were taken are unsaved work.
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(m_user->stops, QStringList({kLayoutTooLongMessage}));
}

TEST_F(SheetTest, CancelChangesNothingAndOkRepaintsInTheNewLayout) {
  sheet->m_layout->m_positionWidth->SetValue(50);
  sheet->m_attributes->m_title->setText("Not taken");
  sheet->reject();
  EXPECT_EQ(Doc().m_positionWidth, 25);
  EXPECT_EQ(Doc().m_title, "");
  EXPECT_FALSE(Doc().IsModified());

  Activate();
  TypeNotes();
  const QImage before = View()->viewport()->grab().toImage();
  // reject() leaves the controls as they were, so the same sheet still holds the width of 50 and
  // OK can now apply it.
  ASSERT_TRUE(PressOk());
  QApplication::processEvents();
  EXPECT_EQ(View()->Layout().PositionWidth(), 50);
  EXPECT_NE(View()->viewport()->grab().toImage(), before);
}

TEST_F(SheetTest, WhatOkTookIsSavedWithTheSong) {
  sheet->m_layout->m_staveSpacing->SetValue(95);
  sheet->m_attributes->m_title->setText("Kept");
  sheet->m_fonts->m_items->setCurrentRow(CFontPage::kSongTitle);
  sheet->m_fonts->m_size->setCurrentText("16");
  ASSERT_TRUE(PressOk());
  const QString path = File(QStringLiteral("kept.plkt"));
  m_user->fileNames.push_back(path);
  Trigger(cmd::kFileSaveAs);
  // The new song wipes the title, spacing and font from memory, so what is found after reopening
  // can only have come from the file.
  Trigger(cmd::kFileNew);
  ASSERT_EQ(Doc().m_title, "");
  ASSERT_TRUE(m_app->OpenDocumentFile(path));
  EXPECT_EQ(Doc().m_title, "Kept");
  EXPECT_EQ(Doc().m_staveSpacing, 95);
  EXPECT_EQ(Doc().m_titleFont.lfHeight, -16);
  EXPECT_EQ(View()->Fonts().Get(FontRole::Title).lfHeight, -16);
}

TEST_F(SheetTest, CommandOpensTheSheetFromTheMenu) {
  // The sheet is modal: it is closed by a timer once it shows.
  bool shown = false;
  // The timer has to be set before the command is triggered, since Trigger() does not return until
  // the modal sheet closes. It then fires inside the sheet's own event loop. The fixture's hidden
  // sheet is a widget of the same class, which is why visibility is tested too.
  QTimer::singleShot(0, [&shown] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* s = qobject_cast<CPropertySheetPreferences*>(w); s && s->isVisible()) {
        shown = true;
        s->m_layout->m_staveSpacing->SetValue(90);
        s->accept();
      }
  });
  Trigger(cmd::kPreferences);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Doc().m_staveSpacing, 90);
}

// Renders each page for a look; only when asked for a folder.
TEST_F(SheetTest, PagesRender) {
  sheet->resize(sheet->sizeHint());
  const QByteArray dir = qgetenv("PLK_SHOT_DIR");
  for (int i = 0; i < sheet->m_tabs->count(); ++i) {
    sheet->m_tabs->setCurrentIndex(i);
    const QImage image = sheet->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Files are numbered from 0, so four pages give sheet0.png to sheet3.png. Without the folder
    // variable the test still checks that each page renders to an image.
    if (!dir.isEmpty()) image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("sheet%1.png").arg(i)));
  }
}

}  // namespace
