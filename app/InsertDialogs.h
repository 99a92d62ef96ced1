#pragma once
// The small dialogs that ask for the one value some effects carry, and the
// keyboard reference. Each starts from its initial values on every opening;
// OK checks the input and keeps the dialog open, with the focus on the bad
// control and a message, until it is good. Texts leave the dialogs in
// Windows-1252, the song's own encoding; a character the code page cannot
// store is refused rather than replaced.
#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "view/EditDialogs.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QTreeWidget;

// Up and down arrows beside an edit that write a whole number into it, as
// the arrow keys in the edit do; they stop at the ends of the range.
class CSpinButtons : public QWidget {
  Q_OBJECT

 public:
  CSpinButtons(QLineEdit* buddy, int low, int high, QWidget* parent = nullptr);
  void Step(int delta);
  QToolButton* Up() const { return m_up; }
  QToolButton* Down() const { return m_down; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* m_buddy;
  int m_low, m_high;
  QToolButton* m_up;
  QToolButton* m_down;
};

// What the dialogs share: the check on OK and how a bad field is reported.
class CInsertDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CInsertDialog(QWidget* parent);
  // Shows a validation message; tests replace it to read the message.
  static std::function<void(QWidget*, const QString&)>& MessageHook();
  void accept() override;

 protected:
  // Copies the controls into the members; on bad input reports it and
  // returns false.
  virtual bool Exchange() = 0;
  bool Refuse(QWidget* control, const QString& message);
  // The text of a control in Windows-1252, or a refusal.
  bool TakeText(QWidget* control, const QString& text, std::string& out);
};

class CBendDlg : public CInsertDialog {
  Q_OBJECT

 public:
  explicit CBendDlg(QWidget* parent = nullptr);
  QComboBox* StepList() const { return m_list; }
  std::string m_step;

 protected:
  bool Exchange() override;

 private:
  QComboBox* m_list;
};

class CCommentDlg : public CInsertDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxChars = 30;
  explicit CCommentDlg(QWidget* parent = nullptr);
  QLineEdit* Edit() const { return m_edit; }
  std::string m_comment;

 protected:
  bool Exchange() override;

 private:
  QLineEdit* m_edit;
};

class CRepeatDlg : public CInsertDialog {
  Q_OBJECT

 public:
  explicit CRepeatDlg(QWidget* parent = nullptr);
  QLineEdit* Edit() const { return m_edit; }
  CSpinButtons* Spin() const { return m_spin; }
  int m_count = 2;

 protected:
  bool Exchange() override;

 private:
  QLineEdit* m_edit;
  CSpinButtons* m_spin;
};

class CSlideDlg : public CInsertDialog {
  Q_OBJECT

 public:
  explicit CSlideDlg(QWidget* parent = nullptr);
  QRadioButton* UpButton() const { return m_up; }
  QRadioButton* DownButton() const { return m_down; }
  int m_direction = -1;

 protected:
  bool Exchange() override;

 private:
  QRadioButton* m_up;
  QRadioButton* m_down;
};

class CTempoDlg : public CInsertDialog {
  Q_OBJECT

 public:
  explicit CTempoDlg(QWidget* parent = nullptr);
  QLineEdit* Edit() const { return m_edit; }
  CSpinButtons* Spin() const { return m_spin; }
  unsigned m_tempo = 0;

 protected:
  bool Exchange() override;

 private:
  QLineEdit* m_edit;
  CSpinButtons* m_spin;
};

class CTremoloBarDlg : public CInsertDialog {
  Q_OBJECT

 public:
  explicit CTremoloBarDlg(QWidget* parent = nullptr);
  QRadioButton* DipButton() const { return m_dip; }
  QRadioButton* DiveButton() const { return m_dive; }
  QComboBox* StepBox() const { return m_box; }
  int m_kind = -1;
  std::string m_step;

 protected:
  bool Exchange() override;

 private:
  QRadioButton* m_dip;
  QRadioButton* m_dive;
  QComboBox* m_box;
};

class CKeyboardRefDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CKeyboardRefDlg(QWidget* parent = nullptr);
  QTreeWidget* List() const { return m_list; }

 private:
  QTreeWidget* m_list;
};

// The step lists, in Windows-1252 (bytes 188 to 190 are 1/4, 1/2 and 3/4).
std::vector<std::string> BendSteps();
std::vector<std::string> TremoloBarSteps();

// The editing commands' questions answered by these dialogs, modally.
class CInsertDialogs : public IEditDialogs {
 public:
  explicit CInsertDialogs(QWidget* parent) : m_parent(parent) {}
  bool AskBend(std::string& step) override;
  bool AskComment(std::string& text) override;
  bool AskRepeat(int& count) override;
  bool AskSlide(int& direction) override;
  bool AskTempo(int& tempo) override;
  bool AskTremoloBar(int& kind, std::string& step) override;
  void ShowKeyboardReference() override;

 private:
  QWidget* m_parent;
};
