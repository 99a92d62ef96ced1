/*
 * Asks the user for the values that editing commands need. CInsertDialogs runs a fresh modal
 * dialog for each question and copies the dialog's public members to the caller only after OK, so
 * a cancelled question leaves the caller's variables untouched. OK leads to CInsertDialog::accept,
 * which calls the dialog's Exchange: it either stores the checked values and lets the dialog
 * close, or reports through Refuse and keeps it open. Text leaves through TakeText as
 * Windows-1252, and list entries come in the other way through FromCp1252. The keyboard reference
 * has nothing to check and so derives from QDialog directly.
 */
#include "app/InsertDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "model/Cp1252.h"

namespace {

// fromStdString expects UTF-8, so the bytes are converted first; byte 189 on its own would not be
// valid UTF-8.
QString FromCp1252(const std::string& text) { return QString::fromStdString(cp1252::ToUtf8(text)); }

// OK (the default button) and Cancel; Return is OK, Escape is Cancel.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  box->button(QDialogButtonBox::Ok)->setDefault(true);
  // accept is virtual, so this connection reaches CInsertDialog::accept and its check, although it
  // names QDialog.
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

// A whole-number edit with its spin arrows on the right.
QWidget* SpinRow(QLineEdit* edit, CSpinButtons* spin) {
  // Created without a parent, because the layout that receives the row adopts it. Adding the edit
  // and the arrows makes them children of the row instead of the dialog.
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  h->addWidget(edit);
  h->addWidget(spin);
  return row;
}

// The steps share one pattern: a whole number, a space and a fraction byte.
std::string Fraction(int whole, unsigned char fraction) {
  // A whole part of 0 is left out: (0, 188) gives the single byte, while (1, 189) gives "1", a
  // space and the byte for one half.
  std::string s = whole > 0 ? std::to_string(whole) + " " : std::string();
  s += static_cast<char>(fraction);
  return s;
}

constexpr unsigned char kQuarter = 188, kHalf = 189, kThreeQuarters = 190;

}  // namespace

// Eleven steps in rising order, from a quarter to two and three quarters. "Full" stands for 1 and
// sits at index 3, which CBendDlg selects by number, so the order matters.
std::vector<std::string> BendSteps() {
  return {Fraction(0, kQuarter), Fraction(0, kHalf), Fraction(0, kThreeQuarters), "Full",
          Fraction(1, kQuarter), Fraction(1, kHalf), Fraction(1, kThreeQuarters), "2",
          Fraction(2, kQuarter), Fraction(2, kHalf), Fraction(2, kThreeQuarters)};
}

// Three fractions below 1, then four entries for each whole number from 1 to 6, which makes 3 + 6
// * 4 = 27. The entry at index 3 is "1", the one CTremoloBarDlg starts on.
std::vector<std::string> TremoloBarSteps() {
  std::vector<std::string> steps = {Fraction(0, kQuarter), Fraction(0, kHalf), Fraction(0, kThreeQuarters)};
  for (int k = 1; k <= 6; ++k) {
    steps.push_back(std::to_string(k));
    for (unsigned char f : {kQuarter, kHalf, kThreeQuarters}) steps.push_back(Fraction(k, f));
  }
  return steps;
}

// ---------------------------------------------------------------------------
// Spin arrows

CSpinButtons::CSpinButtons(QLineEdit* buddy, int low, int high, QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_low(low), m_high(high) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  m_up = new QToolButton(this);
  m_up->setArrowType(Qt::UpArrow);
  m_down = new QToolButton(this);
  m_down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {m_up, m_down}) {
    // Without focus of their own, the arrows leave the caret and the selection in the edit when
    // clicked.
    b->setFocusPolicy(Qt::NoFocus);
    // Holding an arrow down repeats clicked, and so keeps stepping.
    b->setAutoRepeat(true);
    // Ignoring the height hint lets the two arrows shrink to share the height of the edit.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    v->addWidget(b);
  }
  connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
  connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
  // Lets eventFilter see the edit's keys. The edit is only pointed to, not owned, and must exist
  // for as long as Step can be called.
  buddy->installEventFilter(this);
}

// Reads the current text afresh each time, so typed input and arrow steps mix freely and no
// separate value has to be kept in step.
void CSpinButtons::Step(int delta) {
  bool ok = false;
  int value = m_buddy->text().trimmed().toInt(&ok);
  // An edit that holds no number starts again from the range's low end.
  value = ok ? value + delta : m_low;
  // Clamping also brings a typed value back into range: with limits 2 and 10, a typed 50 becomes
  // 10 on either arrow.
  value = std::max(m_low, std::min(m_high, value));
  m_buddy->setText(QString::number(value));
  // With everything selected, the next digit typed replaces the number instead of extending it.
  m_buddy->selectAll();
}

bool CSpinButtons::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_buddy && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? 1 : -1);
      // Returning true stops the key here, so the edit does not handle it a second time; other
      // keys go on to the edit.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Shared

CInsertDialog::CInsertDialog(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

// Returns a reference to one shared function, so assigning to it changes the message display for
// all the dialogs derived from this class.
std::function<void(QWidget*, const QString&)>& CInsertDialog::MessageHook() {
  static std::function<void(QWidget*, const QString&)> hook = [](QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Plektrix"), text);
  };
  return hook;
}

// The base accept is what closes the dialog, so skipping it after a failed Exchange keeps the
// dialog open with its input.
void CInsertDialog::accept() {
  if (Exchange()) QDialog::accept();
}

// The result is false so that Exchange can return this call directly. Focus is set after the
// message, since a message box takes it while open. Only a line edit has its text selected; a
// combo box just gets the focus.
bool CInsertDialog::Refuse(QWidget* control, const QString& message) {
  MessageHook()(this, message);
  control->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
  return false;
}

bool CInsertDialog::TakeText(QWidget* control, const QString& text, std::string& out) {
  std::string result;
  // Going by whole code points means that a character outside the 16-bit range is looked up and
  // quoted in the message as one character, not as two surrogate halves.
  for (char32_t c : text.toUcs4()) {
    const int byte = cp1252::FromUnicode(c);
    // A negative result means that the code page has no byte for the character.
    if (byte < 0)
      return Refuse(control, QStringLiteral("The character \u201C%1\u201D cannot be stored in a song. "
                                            "Please use another one.")
                                 .arg(QString::fromUcs4(&c, 1)));
    result += static_cast<char>(byte);
  }
  // Assigned only once all characters have been converted, so a refusal leaves the previous value
  // in place. An empty text passes and gives an empty string.
  out = result;
  return true;
}

// ---------------------------------------------------------------------------
// The dialogs

CBendDlg::CBendDlg(QWidget* parent) : CInsertDialog(parent) {
  setWindowTitle(QStringLiteral("Insert bend"));
  m_list = new QComboBox(this);
  for (const std::string& s : BendSteps()) m_list->addItem(FromCp1252(s));
  // Index 3 is "Full" in the order of BendSteps.
  m_list->setCurrentIndex(3);
  auto* label = new QLabel(QStringLiteral("Step:"), this);
  label->setBuddy(m_list);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(m_list, 1);
  auto* v = new QVBoxLayout(this);
  v->addLayout(row);
  v->addWidget(OkCancel(this));
  m_list->setFocus();
}

// The list is not editable, so the text is one of the entries, converted back to the bytes it was
// made from.
bool CBendDlg::Exchange() { return TakeText(m_list, m_list->currentText(), m_step); }

CCommentDlg::CCommentDlg(QWidget* parent) : CInsertDialog(parent) {
  setWindowTitle(QStringLiteral("Insert comment"));
  m_edit = new QLineEdit(this);
  // Stops input at 30 characters; Exchange tests the same constant again before the text is taken.
  m_edit->setMaxLength(kMaxChars);
  // Room for the longest comment in this font.
  m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QString(kMaxChars, QChar('n'))));
  auto* label = new QLabel(QStringLiteral("Comment:"), this);
  label->setBuddy(m_edit);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(m_edit, 1);
  auto* v = new QVBoxLayout(this);
  v->addLayout(row);
  v->addWidget(OkCancel(this));
  m_edit->setFocus();
}

bool CCommentDlg::Exchange() {
  const QString text = m_edit->text();
  if (text.size() > kMaxChars)
    return Refuse(m_edit, QStringLiteral("Please enter no more than %1 characters.").arg(kMaxChars));
  return TakeText(m_edit, text, m_comment);
}

CRepeatDlg::CRepeatDlg(QWidget* parent) : CInsertDialog(parent) {
  setWindowTitle(QStringLiteral("Insert repeat"));
  // The field starts from the member's initial value, 2.
  m_edit = new QLineEdit(QString::number(m_count), this);
  m_edit->setMaximumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
  // These limits appear again in Exchange, and the two must agree.
  m_spin = new CSpinButtons(m_edit, 2, 10, this);
  auto* label = new QLabel(QStringLiteral("Number of times to play:"), this);
  label->setBuddy(m_edit);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(SpinRow(m_edit, m_spin));
  auto* v = new QVBoxLayout(this);
  v->addLayout(row);
  v->addWidget(OkCancel(this));
  m_edit->setFocus();
  m_edit->selectAll();
}

// The arrows stay within 2 to 10 but typing does not, so the range is tested here. Empty or
// non-numeric text gets the first message, and a number such as 11 the second. m_count changes
// only when both tests pass.
bool CRepeatDlg::Exchange() {
  bool ok = false;
  const int value = m_edit->text().trimmed().toInt(&ok);
  if (!ok) return Refuse(m_edit, QStringLiteral("Please enter an integer."));
  if (value < 2 || value > 10)
    return Refuse(m_edit, QStringLiteral("Please enter an integer between %1 and %2.").arg(2).arg(10));
  m_count = value;
  return true;
}

CSlideDlg::CSlideDlg(QWidget* parent) : CInsertDialog(parent) {
  setWindowTitle(QStringLiteral("Insert slide"));
  auto* group = new QGroupBox(QStringLiteral("Direction"), this);
  m_up = new QRadioButton(QStringLiteral("Up"), group);
  m_down = new QRadioButton(QStringLiteral("Down"), group);
  auto* g = new QVBoxLayout(group);
  g->addWidget(m_up);
  g->addWidget(m_down);
  m_up->setChecked(true);
  auto* v = new QVBoxLayout(this);
  v->addWidget(group);
  v->addWidget(OkCancel(this));
  m_up->setFocus();
}

// 0 is up and 1 is down. Radio buttons in one group exclude each other and Up starts checked, so
// -1 remains only for the case that neither is set.
bool CSlideDlg::Exchange() {
  m_direction = m_up->isChecked() ? 0 : (m_down->isChecked() ? 1 : -1);
  return true;
}

CTempoDlg::CTempoDlg(QWidget* parent) : CInsertDialog(parent) {
  // The caption this dialog has always had.
  setWindowTitle(QStringLiteral("Dialog"));
  m_edit = new QLineEdit(this);
  // Three digits are enough for the upper limit of 400; 401 to 999 can still be typed and are left
  // to Exchange.
  m_edit->setMaxLength(3);
  m_edit->setMaximumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
  m_spin = new CSpinButtons(m_edit, 2, 400, this);
  m_tempo = 100;
  m_edit->setText(QString::number(m_tempo));
  auto* label = new QLabel(QStringLiteral("Tempo:"), this);
  label->setBuddy(m_edit);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(SpinRow(m_edit, m_spin));
  row->addStretch(1);
  auto* v = new QVBoxLayout(this);
  v->addLayout(row);
  v->addWidget(OkCancel(this));
  m_edit->setFocus();
  m_edit->selectAll();
}

bool CTempoDlg::Exchange() {
  bool ok = false;
  // The unsigned conversion fails on a minus sign, so "-5" gets the message about a positive
  // integer, while "0" and "1" convert and get the one about the range.
  const unsigned value = m_edit->text().trimmed().toUInt(&ok);
  if (!ok) return Refuse(m_edit, QStringLiteral("Please enter a positive integer."));
  if (value < 2 || value > 400)
    return Refuse(m_edit, QStringLiteral("Please enter an integer between %1 and %2.").arg(2).arg(400));
  m_tempo = value;
  return true;
}

CTremoloBarDlg::CTremoloBarDlg(QWidget* parent) : CInsertDialog(parent) {
  setWindowTitle(QStringLiteral("Insert tremolo bar"));
  auto* group = new QGroupBox(QStringLiteral("Tremolo bar effect"), this);
  m_dip = new QRadioButton(QStringLiteral("Dip"), group);
  m_dive = new QRadioButton(QStringLiteral("Dive"), group);
  auto* g = new QVBoxLayout(group);
  g->addWidget(m_dip);
  g->addWidget(m_dive);
  m_dip->setChecked(true);
  m_box = new QComboBox(this);
  // Because the box is editable, its text can be something outside the list, and TakeText may have
  // to refuse it.
  m_box->setEditable(true);
  // Typed steps are taken as they are, not added to the list.
  m_box->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& s : TremoloBarSteps()) m_box->addItem(FromCp1252(s));
  // Index 3 is the plain "1", after the three fractions.
  m_box->setCurrentIndex(3);
  auto* label = new QLabel(QStringLiteral("Step:"), this);
  label->setBuddy(m_box);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(m_box, 1);
  auto* v = new QVBoxLayout(this);
  v->addWidget(group);
  v->addLayout(row);
  v->addWidget(OkCancel(this));
  m_dip->setFocus();
}

bool CTremoloBarDlg::Exchange() {
  // The step is taken first, so a refusal leaves m_kind unchanged as well. Listed or typed, the
  // text is checked only for characters that the code page lacks.
  if (!TakeText(m_box, m_box->currentText(), m_step)) return false;
  m_kind = m_dip->isChecked() ? 0 : (m_dive->isChecked() ? 1 : -1);
  return true;
}

CKeyboardRefDlg::CKeyboardRefDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Keyboard reference"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  m_list = new QTreeWidget(this);
  // The rows have no children, so no space is kept for expand arrows.
  m_list->setRootIsDecorated(false);
  m_list->setColumnCount(2);
  m_list->setHeaderLabels({QStringLiteral("Key(s)"), QStringLiteral("Action")});
  m_list->header()->setDefaultAlignment(Qt::AlignLeft);
  m_list->setColumnWidth(0, 57);
  m_list->setColumnWidth(1, 193);
  // No key I exists: the trill is R, listed below.
  static const char* const rows[][2] = {
      {"a", "Insert an Artificial harmonic"},
      {"b", "Insert a Bend"},
      {"c", "Insert a Comment"},
      {"d", "Insert a Dash"},
      {"e", "Insert an End dash"},
      {"g", "Insert a Ghost note"},
      {"h", "Insert a Hammer-on"},
      {"k", "Insert a Pick slide"},
      {"l", "Insert a Legato slide"},
      {"m", "Insert a Muffled note"},
      {"n", "Insert a Natural harmonic"},
      {"o", "Insert a Tempo marker"},
      {"p", "Insert a Pull-off"},
      {"r", "Insert a Trill"},
      {"s", "Insert a Slide"},
      {"t", "Insert a Tap"},
      {"v", "Insert a Vibrato"},
      {"w", "Insert a Wide Vibrato"},
      {"Alt + p", "Change the View preferences"},
      {"Alt + m", "Change the MIDI preferences"},
      {"Shift + b", "Insert a Bar"},
      {"Shift + c", "Insert power chords"},
      {"Shift + d", "Insert a Double bar"},
      {"Shift + e", "Insert a Repeat end"},
      {"Shift + f", "Set the position duration to 1/2"},
      {"Shift + g", "Set the position duration to 1/8"},
      {"Shift + h", "Insert a Hold bend"},
      {"Shift + m", "Insert a Tremolo bar effect"},
      {"Shift + p", "Insert Palm-muting"},
      {"Shift + q", "Set the position duration to 1/4"},
      {"Shift + r", "Insert a Release bend"},
      {"Shift + s", "Insert a Repeat start"},
      {"Shift + t", "Insert Tremolo picking"},
      {"Shift + w", "Set the position duration to 1 whole"},
      {"Shift + x", "Set the position duration to 1/16"},
      {"F5", "Play the song from the start"},
      {"F6", "Play the song from the cursor"},
      {"F7", "Play the selected portion of the song"},
      {"F8", "Stop playback of the song"},
  };
  // The tree owns the items added to it, so they are not deleted here.
  for (const auto& r : rows)
    m_list->addTopLevelItem(new QTreeWidgetItem({QString::fromLatin1(r[0]), QString::fromLatin1(r[1])}));
  // The widths are the least; a larger font widens the columns to their text.
  for (int c = 0; c < 2; ++c) {
    // The width set above is the floor: text needing 80 pixels widens the 57-pixel column to 80,
    // while text needing 40 leaves it at 57. It is read first because resizing overwrites it.
    const int least = m_list->columnWidth(c);
    m_list->resizeColumnToContents(c);
    m_list->setColumnWidth(c, std::max(least, m_list->columnWidth(c)));
  }
  // Wide enough for both columns plus 24 pixels, and at least twelve text lines high; the
  // remaining rows are reached by scrolling.
  m_list->setMinimumSize(m_list->columnWidth(0) + m_list->columnWidth(1) + 24, 12 * m_list->fontMetrics().height());
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* v = new QVBoxLayout(this);
  v->addWidget(m_list);
  v->addWidget(close, 0, Qt::AlignHCenter);
  m_list->setFocus();
}

// ---------------------------------------------------------------------------
// The commands' questions

bool CInsertDialogs::AskBend(std::string& step) {
  // The dialog lives on the stack and exec returns only when it closes, so its members can still
  // be read afterwards.
  CBendDlg dlg(m_parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  step = dlg.m_step;
  return true;
}

// The text has at most 30 characters and may be empty, since an empty comment passes the checks.
bool CInsertDialogs::AskComment(std::string& text) {
  CCommentDlg dlg(m_parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  text = dlg.m_comment;
  return true;
}

bool CInsertDialogs::AskRepeat(int& count) {
  CRepeatDlg dlg(m_parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  // Between 2 and 10 here, as Exchange accepts nothing else.
  count = dlg.m_count;
  return true;
}

bool CInsertDialogs::AskSlide(int& direction) {
  CSlideDlg dlg(m_parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  direction = dlg.m_direction;
  return true;
}

bool CInsertDialogs::AskTempo(int& tempo) {
  CTempoDlg dlg(m_parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  // The cast cannot overflow, because Exchange limits the value to 2 to 400.
  tempo = static_cast<int>(dlg.m_tempo);
  return true;
}

bool CInsertDialogs::AskTremoloBar(int& kind, std::string& step) {
  CTremoloBarDlg dlg(m_parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  // Folds -1 into 1, so the caller sees only 0 for a dip or 1 for a dive.
  kind = dlg.m_kind == 0 ? 0 : 1;
  step = dlg.m_step;
  return true;
}

// There is no answer to pass on, so the result of exec is ignored.
void CInsertDialogs::ShowKeyboardReference() {
  CKeyboardRefDlg dlg(m_parent);
  dlg.exec();
}
