// The insert dialogs and the keyboard reference: captions, first values,
// step lists, the checks on OK with their messages, and Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/InsertDialogs.h"

namespace {

// Drives the insert dialogs with key and mouse events or direct accept() calls, then reads their
// result members and the messages they gave. The fixture puts its own function into the message
// hook that the dialogs share, so a refusal lands in a list that the test can compare. That list
// grows across the dialogs of one test until it is cleared. A test that depends on focus must open
// its dialog first, because the keys go to the widget that has the focus.
class InsertDialogs : public ::testing::Test {
 protected:
  // The hook is shared and assigned through a reference, so the former function must be copied
  // before it is overwritten.
  void SetUp() override {
    saved = CInsertDialog::MessageHook();
    CInsertDialog::MessageHook() = [this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); };
  }
  // The installed function holds this fixture's address and must not outlive it.
  void TearDown() override { CInsertDialog::MessageHook() = saved; }
  // Shows the dialog and makes it the active window, as exec() would.
  void Open(QDialog& dlg) {
    // show() returns at once where exec() would block, so the test can go on sending events.
    dlg.show();
    dlg.activateWindow();
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  }
  // Gives an empty string when nothing was reported, since back() on an empty vector is undefined.
  std::string Last() const { return messages.empty() ? std::string() : messages.back(); }

  std::function<void(QWidget*, const QString&)> saved;
  std::vector<std::string> messages;
};

// Each dialog lives in its own block, so it is destroyed before the next one opens and competes
// for the active window. Return goes to the widget that has the focus at the start, which checks
// both the first focus and that Return accepts from there.
TEST_F(InsertDialogs, ReturnAtOnceGivesTheFirstValues) {
  {
    CBendDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Insert bend");
    Open(dlg);
    EXPECT_EQ(dlg.focusWidget(), dlg.StepList());
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_step, "Full");
  }
  {
    CTremoloBarDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Insert tremolo bar");
    Open(dlg);
    EXPECT_EQ(dlg.focusWidget(), dlg.DipButton());
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_kind, 0);
    EXPECT_EQ(dlg.m_step, "1");
  }
  {
    CSlideDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Insert slide");
    Open(dlg);
    EXPECT_EQ(dlg.focusWidget(), dlg.UpButton());
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_direction, 0);
  }
  {
    CRepeatDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Insert repeat");
    Open(dlg);
    EXPECT_EQ(dlg.focusWidget(), dlg.Edit());
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_count, 2);
  }
  {
    CTempoDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Dialog");
    EXPECT_EQ(dlg.Edit()->text(), "100");
    Open(dlg);
    EXPECT_EQ(dlg.focusWidget(), dlg.Edit());
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_tempo, 100u);
  }
  {
    CCommentDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Insert comment");
    Open(dlg);
    EXPECT_EQ(dlg.focusWidget(), dlg.Edit());
    // The one dialog here that gets text before Return.
    QTest::keyClicks(dlg.Edit(), "Solo");
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_comment, "Solo");
  }
  // The list was not cleared between the blocks, so this covers all six dialogs.
  EXPECT_TRUE(messages.empty());
}

TEST_F(InsertDialogs, EscapeCancels) {
  CTremoloBarDlg dlg;
  Open(dlg);
  // A changed control must not keep Escape from cancelling.
  dlg.DiveButton()->setChecked(true);
  QTest::keyClick(dlg.focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(InsertDialogs, NumbersOutsideTheirRangeKeepTheDialogOpen) {
  // Rows test both ends of each range and the first number beyond them. The value counts only for
  // accepted rows; refused ones carry 0 as a filler. A negative tempo gets the message for
  // unusable text, not the one for the range.
  const struct {
    bool tempo;
    const char* text;
    const char* message;  // empty: accepted
    int value;
  } cases[] = {
      {false, "2", "", 2},
      {false, "10", "", 10},
      {false, " 7 ", "", 7},
      {false, "1", "Please enter an integer between 2 and 10.", 0},
      {false, "11", "Please enter an integer between 2 and 10.", 0},
      {false, "", "Please enter an integer.", 0},
      {false, "3x", "Please enter an integer.", 0},
      {true, "2", "", 2},
      {true, "400", "", 400},
      {true, "1", "Please enter an integer between 2 and 400.", 0},
      {true, "401", "Please enter an integer between 2 and 400.", 0},
      {true, "-5", "Please enter a positive integer.", 0},
      {true, "", "Please enter a positive integer.", 0},
  };
  for (const auto& tc : cases) {
    // Without this, Last() could return the message of an earlier row.
    messages.clear();
    std::unique_ptr<CInsertDialog> dlg;
    QLineEdit* edit = nullptr;
    if (tc.tempo) {
      auto* d = new CTempoDlg;
      // The edit field is fetched while the pointer still has its derived type; dlg holds only the
      // base type.
      edit = d->Edit();
      dlg.reset(d);
    } else {
      auto* d = new CRepeatDlg;
      edit = d->Edit();
      dlg.reset(d);
    }
    Open(*dlg);
    // setText() does not consult a validator, so even "3x" reaches the check made on OK.
    edit->setText(tc.text);
    edit->clearFocus();  // the refusal must bring the focus back
    dlg->accept();
    const bool accepted = *tc.message == '\0';
    EXPECT_EQ(dlg->result() == QDialog::Accepted, accepted) << tc.text;
    EXPECT_EQ(dlg->isVisible(), !accepted) << tc.text;
    if (accepted) {
      EXPECT_TRUE(messages.empty()) << tc.text;
      // The casts are valid because tc.tempo also chose which class was created above.
      const int value = tc.tempo ? static_cast<int>(static_cast<CTempoDlg*>(dlg.get())->m_tempo)
                                 : static_cast<CRepeatDlg*>(dlg.get())->m_count;
      EXPECT_EQ(value, tc.value) << tc.text;
    } else {
      EXPECT_EQ(Last(), tc.message) << tc.text;
      EXPECT_EQ(dlg->focusWidget(), edit) << tc.text;
    }
  }
}

TEST_F(InsertDialogs, TempoTakesThreeDigitsAndTheArrowsStopAtTheRange) {
  CTempoDlg dlg;
  Open(dlg);
  dlg.Edit()->clear();
  // The fourth digit is dropped, which leaves 123.
  QTest::keyClicks(dlg.Edit(), "1234");
  EXPECT_EQ(dlg.Edit()->text(), "123");
  dlg.Edit()->setText("399");
  QTest::keyClick(dlg.Edit(), Qt::Key_Up);
  // The first press goes from 399 to 400, the second must leave it there.
  QTest::keyClick(dlg.Edit(), Qt::Key_Up);
  EXPECT_EQ(dlg.Edit()->text(), "400");
  dlg.Edit()->setText("3");
  QTest::mouseClick(dlg.Spin()->Down(), Qt::LeftButton);
  QTest::mouseClick(dlg.Spin()->Down(), Qt::LeftButton);
  EXPECT_EQ(dlg.Edit()->text(), "2");

  CRepeatDlg repeat;
  Open(repeat);
  // Starting from 2, eight clicks reach 10 and the other four must change nothing.
  for (int i = 0; i < 12; ++i) QTest::mouseClick(repeat.Spin()->Up(), Qt::LeftButton);
  EXPECT_EQ(repeat.Edit()->text(), "10");
}

TEST_F(InsertDialogs, TextsMustFitTheSongsCodePage) {
  CCommentDlg comment;
  Open(comment);
  QTest::keyClicks(comment.Edit(), QString(31, QChar('x')));
  EXPECT_EQ(comment.Edit()->text().size(), 30) << "the 31st character is refused";
  comment.Edit()->setText(QStringLiteral("Caf\u00e9 \u20ac5"));
  comment.accept();
  EXPECT_EQ(comment.result(), QDialog::Accepted);
  // The result holds one byte per character: E9 for the accented e, 80 for the euro sign. The
  // literal is split because the 5 would otherwise be read as part of the hex escape.
  EXPECT_EQ(comment.m_comment, "Caf\xE9 \x80" "5");

  CCommentDlg refused;
  Open(refused);
  refused.Edit()->setText(QStringLiteral("Verse \u2192 chorus"));
  refused.accept();
  EXPECT_NE(refused.result(), QDialog::Accepted);
  EXPECT_TRUE(refused.isVisible());
  // Recorded messages are UTF-8, so the refused arrow can be searched for as a string.
  EXPECT_NE(Last().find("\u2192"), std::string::npos) << Last();
  EXPECT_EQ(refused.focusWidget(), refused.Edit());

  // A typed tremolo-bar step is taken as it is, unless the code page lacks it.
  CTremoloBarDlg bar;
  Open(bar);
  bar.DiveButton()->setChecked(true);
  bar.StepBox()->setEditText(QStringLiteral("7 \u00bd"));
  bar.accept();
  EXPECT_EQ(bar.result(), QDialog::Accepted);
  EXPECT_EQ(bar.m_kind, 1);
  EXPECT_EQ(bar.m_step, "7 \xBD");
  CTremoloBarDlg badBar;
  Open(badBar);
  // The refused comment above left a message, and the count below must be this dialog's alone.
  messages.clear();
  // One third has no byte in the code page, unlike the half accepted above.
  badBar.StepBox()->setEditText(QStringLiteral("\u2153"));
  badBar.accept();
  EXPECT_TRUE(badBar.isVisible());
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(InsertDialogs, StepListsKeepTheirOrderAndFractionBytes) {
  const std::vector<std::string> bend = BendSteps();
  ASSERT_EQ(bend.size(), 11u);
  // BC, BD and BE are the bytes for a quarter, a half and three quarters. Entry i stands for i + 1
  // quarters: entry 5 is 6/4, or 1 1/2, and entry 10 is 11/4, or 2 3/4.
  EXPECT_EQ(bend[0], "\xBC");
  EXPECT_EQ(bend[2], "\xBE");
  EXPECT_EQ(bend[3], "Full");
  EXPECT_EQ(bend[5], "1 \xBD");
  EXPECT_EQ(bend[7], "2");
  EXPECT_EQ(bend[10], "2 \xBE");
  const std::vector<std::string> bar = TremoloBarSteps();
  ASSERT_EQ(bar.size(), 27u);
  // Four quarters read "1" here, where the bend list says "Full".
  EXPECT_EQ(bar[3], "1");
  EXPECT_EQ(bar[4], "1 \xBC");
  EXPECT_EQ(bar[7], "2");
  EXPECT_EQ(bar[26], "6 \xBE");

  CBendDlg dlg;
  ASSERT_EQ(dlg.StepList()->count(), 11);
  EXPECT_EQ(dlg.StepList()->itemText(0), QStringLiteral("\u00bc"));
  EXPECT_EQ(dlg.StepList()->currentIndex(), 3);
  dlg.StepList()->setCurrentIndex(5);
  // accept() also stores the choice in a dialog that was never shown.
  dlg.accept();
  EXPECT_EQ(dlg.m_step, "1 \xBD");
  CTremoloBarDlg tremolo;
  EXPECT_EQ(tremolo.StepBox()->count(), 27);
  EXPECT_EQ(tremolo.StepBox()->itemText(26), QStringLiteral("6 \u00be"));
}

TEST_F(InsertDialogs, KeyboardReferenceListsTheKeysThatWork) {
  CKeyboardRefDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "Keyboard reference");
  QTreeWidget* list = dlg.List();
  ASSERT_EQ(list->columnCount(), 2);
  EXPECT_EQ(list->headerItem()->text(0), "Key(s)");
  EXPECT_EQ(list->headerItem()->text(1), "Action");
  ASSERT_EQ(list->topLevelItemCount(), 39);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "a");
  EXPECT_EQ(list->topLevelItem(0)->text(1), "Insert an Artificial harmonic");
  EXPECT_EQ(list->topLevelItem(38)->text(0), "F8");
  EXPECT_EQ(list->topLevelItem(38)->text(1), "Stop playback of the song");
  int trills = 0;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    // The comparison is exact, so only a bare lower-case i would fail.
    EXPECT_NE(list->topLevelItem(i)->text(0), "i") << "no key I is bound";
    if (list->topLevelItem(i)->text(1) == "Insert a Trill") {
      ++trills;
      EXPECT_EQ(list->topLevelItem(i)->text(0), "r");
    }
  }
  EXPECT_EQ(trills, 1);
}

}  // namespace
