/*
 * Builds the Preferences dialog, a sheet of four tabs, and carries song settings between it and
 * the document and view. RunPreferences leads the way: FillPreferences copies the current values
 * into the pages, the dialog runs, and ApplyPreferences writes them back after OK. Until then
 * edits live only in the widgets and in the font page's own array, so Cancel leaves the document
 * as it was. The pages reach each other through signals that the sheet connects. OK passes
 * accept() first, which refuses texts that cannot be stored and clamps the numbers, so the fields
 * hold what is about to be applied.
 */
#include "app/PreferencesSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <vector>

#include "model/PlektrixDoc.h"
#include "view/PlektrixView.h"
#include "view/QtSurface.h"
#include "view/ShellCommands.h"
#include "view/ViewFonts.h"

// The page count is written out in the text, while ApplyPreferences tests against kMaxPages; a
// change of one needs a change of the other.
const char* const kLayoutTooLongMessage =
    "The song would need more than 27 pages with this layout; the layout was not changed.";

namespace {

// The preview rectangle, in the view's logical units (y upward).
constexpr int kPreviewLeft = 145, kPreviewRight = 380, kPreviewTop = -21, kPreviewBottom = -171;
// Margin of the preview widget around the rectangle.
constexpr int kPreviewMargin = 5;

// Descending by semitone from E. The names use sharps only and must be spelled as TransposedTuning
// and the file spell them, because the combo boxes are set by looking up the text, not by index.
const char* const kRoots[] = {"E", "D#", "D", "C#", "C", "B", "A#", "A", "G#", "G", "F#", "F"};
const char* const kSortedNames[] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};

// A round trip through the code page: a text that comes back different holds something the song
// file's encoding cannot represent.
bool Stores1252(const QString& text) { return QStringFrom1252(To1252(text)) == text; }

// The real limit is kept as a property because maxLength is raised for long texts and so cannot be
// asked for it.
const char* const kLimitProperty = "plkLimit";

// An edit whose typing limit can be exceeded only by a text put in with SetLimitedText; LimitOf()
// gives the limit back.
QLineEdit* LimitedEdit(int limit, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(limit);
  e->setProperty(kLimitProperty, limit);
  // A longer text from the file stays whole (OK then asks to shorten it);
  // typing stops at the limit again once it is short enough.
  QObject::connect(e, &QLineEdit::textEdited, e, [e, limit](const QString& text) {
    // With a limit of 50 and a loaded text of 60, deleting five characters sets the maximum to 55,
    // so the text can shrink but not grow again. At 50 or fewer the maximum settles at 50.
    e->setMaxLength(std::max<int>(limit, static_cast<int>(text.size())));
  });
  return e;
}

int LimitOf(const QLineEdit* e) { return e->property(kLimitProperty).toInt(); }

// Unlike QLineEdit::setText this keeps a text longer than the edit's limit.
void SetLimitedText(QLineEdit* e, const std::string& text1252) {
  const QString text = QStringFrom1252(text1252);
  // Must come before setText, which cuts a text at the maximum in force. A shorter text brings the
  // maximum back down to the limit.
  e->setMaxLength(std::max<int>(LimitOf(e), static_cast<int>(text.size())));
  e->setText(text);
}

// Draws the page's current values at each paint and keeps no copy, so update() is enough after a
// change. It holds a reference to the page, which is also its parent and therefore outlives it.
class PreviewArea : public QWidget {
 public:
  explicit PreviewArea(const CPreferencesPage& page, QWidget* parent) : QWidget(parent), m_page(page) {
    const double s = page.Scale();
    // The frame is 235 by 150 units, 245 by 160 with the margins; at scale 1 the widget is 246 by
    // 161 pixels. The extra pixel leaves room for the size cut off by the cast.
    setFixedSize(static_cast<int>((kPreviewRight - kPreviewLeft + 2 * kPreviewMargin) * s) + 1,
                 static_cast<int>((kPreviewTop - kPreviewBottom + 2 * kPreviewMargin) * s) + 1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CViewFonts fonts;
    // DrawPreview selects the tablature role only, so the other three roles can be filled with
    // defaults.
    fonts.Set(m_page.m_tabFont, CPlektrixDoc::DefaultTitleFont(), CPlektrixDoc::DefaultArtistFont(),
              CPlektrixDoc::DefaultAttributesFont());
    CQtSurface dc(painter, fonts, m_page.Scale());
    // The origin becomes (140, -16), one margin to the left of and above the frame's corner at
    // (145, -21), since y grows upward.
    dc.SetOrigin(kPreviewLeft - kPreviewMargin, kPreviewTop + kPreviewMargin);
    m_page.DrawPreview(dc);
  }

 private:
  const CPreferencesPage& m_page;
};

}  // namespace

// A transcriber text containing one of these names keeps its field locked, see SetAttributes.
const std::array<QString, 2>& ProtectedTranscribers() {
  static const std::array<QString, 2> names = {QStringLiteral("Plektrix"), QStringLiteral("plektrix.org")};
  return names;
}

// ---------------------------------------------------------------------------
// CUpDownEdit

CUpDownEdit::CUpDownEdit(int minimum, int maximum, int limit, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_min(minimum), m_max(maximum) {
  m_edit->setMaxLength(limit);
  // Digits or nothing: a minus sign cannot be typed, which leaves -1 free to mean "no number" in
  // Value().
  m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_edit));
  const int digitWidth = m_edit->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  m_edit->setFixedWidth(digitWidth * 4 + 12);
  auto* up = new QToolButton(this);
  auto* down = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    b->setAutoRepeat(true);
    // Clicking an arrow leaves the keyboard focus where it is, so it does not set off the range
    // check that the layout page runs on focus changes.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(16, m_edit->sizeHint().height() / 2);
  }
  connect(up, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
  // textChanged also fires for texts set by the program, so Step() and SetValue() announce
  // themselves like typing does.
  connect(m_edit, &QLineEdit::textChanged, this, &CUpDownEdit::changed);
  auto* arrows = new QVBoxLayout;
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  arrows->addWidget(up);
  arrows->addWidget(down);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(m_edit);
  row->addLayout(arrows);
  row->addStretch();
  setFocusProxy(m_edit);
}

// Gives -1 for an empty field, which is below the minimum of every field built here.
int CUpDownEdit::Value() const {
  bool ok = false;
  const int v = m_edit->text().toInt(&ok);
  return ok ? v : -1;
}

void CUpDownEdit::SetValue(int value) { m_edit->setText(QString::number(value)); }

// An empty field does not count as out of range, so the user may clear one and move on;
// ClampedValue() later turns it into the minimum.
bool CUpDownEdit::IsOutOfRange() const {
  const int v = Value();
  return !m_edit->text().isEmpty() && (v < m_min || v > m_max);
}

// For the number of strings, 4 to 7, a typed 9 gives 7 and an empty field gives 4.
int CUpDownEdit::ClampedValue() const { return std::clamp(Value(), m_min, m_max); }

// Clamps before adding as well as after, so a step starts from a legal value. With the range 8 to
// 20, a typed 25 steps down to 19, and a typed 3 steps up to 9.
void CUpDownEdit::Step(int delta) { SetValue(std::clamp(ClampedValue() + delta, m_min, m_max)); }

// ---------------------------------------------------------------------------
// CSongAttributesPage

CSongAttributesPage::CSongAttributesPage(QWidget* parent) : QWidget(parent) {
  auto* group = new QGroupBox(QStringLiteral("Song details"), this);
  auto* grid = new QGridLayout(group);
  m_title = LimitedEdit(50, group);
  m_artist = LimitedEdit(50, group);
  m_album = LimitedEdit(50, group);
  m_writtenBy = LimitedEdit(50, group);
  m_copyrightYear = LimitedEdit(4, group);
  m_transcribedBy = LimitedEdit(50, group);
  m_copyrightYear->setFixedWidth(m_copyrightYear->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
  const std::pair<const char*, QLineEdit*> rows[] = {{"&Title:", m_title},          {"&Artist:", m_artist},
                                                     {"A&lbum:", m_album},          {"&Written by:", m_writtenBy},
                                                     {"&Copyright yr:", m_copyrightYear},
                                                     {"Tra&nscribed by:", m_transcribedBy}};
  int r = 0;
  for (const auto& [label, edit] : rows) {
    auto* l = new QLabel(QString::fromLatin1(label), group);
    l->setBuddy(edit);
    grid->addWidget(l, r, 0);
    grid->addWidget(edit, r, 1, Qt::AlignLeft);
    edit->setMinimumWidth(edit == m_copyrightYear ? 0 : 260);
    ++r;
  }
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(group);
  outer->addStretch();
}

// Loads all six texts, then decides whether the transcriber can be edited. A protected name
// anywhere in the text, matched with case, locks the field even when transcriberEditable is true.
void CSongAttributesPage::SetAttributes(const std::string& title, const std::string& artist, const std::string& album,
                                        const std::string& writtenBy, const std::string& copyrightYear,
                                        const std::string& transcribedBy, bool transcriberEditable) {
  SetLimitedText(m_title, title);
  SetLimitedText(m_artist, artist);
  SetLimitedText(m_album, album);
  SetLimitedText(m_writtenBy, writtenBy);
  SetLimitedText(m_copyrightYear, copyrightYear);
  SetLimitedText(m_transcribedBy, transcribedBy);
  bool editable = transcriberEditable;
  for (const QString& name : ProtectedTranscribers())
    if (m_transcribedBy->text().contains(name)) editable = false;
  // A disabled edit still holds its text, and ApplyPreferences reads it back unchanged.
  m_transcribedBy->setEnabled(editable);
}

// ---------------------------------------------------------------------------
// CPreferencesPage

CPreferencesPage::CPreferencesPage(double scale, QWidget* parent)
    : QWidget(parent), beep([] { QApplication::beep(); }), m_scale(scale > 0 ? scale : 1.0) {
  // The arguments are minimum, maximum and number of digits. These ranges are what CheckValues and
  // ClampValues enforce, and DrawPreview counts on them to stay inside its frame.
  m_stringSpacing = new CUpDownEdit(8, 20, 2, this);
  m_numStrings = new CUpDownEdit(4, 7, 1, this);
  m_positionWidth = new CUpDownEdit(20, 70, 2, this);
  m_staveSpacing = new CUpDownEdit(80, 100, 3, this);
  m_powerChordSize = new CUpDownEdit(2, 3, 1, this);
  auto* grid = new QGridLayout;
  const std::pair<const char*, CUpDownEdit*> rows[] = {{"&String spacing:", m_stringSpacing},
                                                       {"&No. of strings:", m_numStrings},
                                                       {"&Position width:", m_positionWidth},
                                                       {"S&tave spacing:", m_staveSpacing},
                                                       {"Po&wer chord size:", m_powerChordSize}};
  int r = 0;
  for (const auto& [label, edit] : rows) {
    auto* l = new QLabel(QString::fromLatin1(label), this);
    l->setBuddy(edit->Edit());
    grid->addWidget(l, r, 0);
    grid->addWidget(edit, r, 1);
    ++r;
  }
  auto* defaults = new QPushButton(QStringLiteral("&Defaults"), this);
  defaults->setObjectName(QStringLiteral("defaults"));
  connect(defaults, &QPushButton::clicked, this, &CPreferencesPage::OnDefaults);
  grid->addWidget(defaults, r, 0, 1, 2, Qt::AlignLeft);
  grid->setRowStretch(r + 1, 1);

  m_preview = new PreviewArea(*this, this);
  auto* row = new QHBoxLayout(this);
  row->addLayout(grid);
  row->addWidget(m_preview, 0, Qt::AlignTop);

  // The same four fields that CheckValues goes through. The power chord size is not checked on
  // focus changes, only clamped on OK.
  for (CUpDownEdit* e : {m_stringSpacing, m_staveSpacing, m_positionWidth, m_numStrings})
    e->Edit()->installEventFilter(this);
  // Only these three numbers enter the drawing; stave spacing and power chord size have no effect
  // on it.
  for (CUpDownEdit* e : {m_numStrings, m_positionWidth, m_stringSpacing})
    connect(e, &CUpDownEdit::changed, m_preview, qOverload<>(&QWidget::update));
  // Sends the clamped number, so the tuning page gets a count from 4 to 7 even while the field is
  // empty or holds a 9.
  connect(m_numStrings, &CUpDownEdit::changed, this, [this] { emit numStringsChanged(m_numStrings->ClampedValue()); });
}

void CPreferencesPage::SetLayout(int numStrings, int positionWidth, int staveSpacing, int stringSpacing,
                                 const LogFont& tabFont, int charHeight, int powerChordSize) {
  m_numStrings->SetValue(numStrings);
  m_positionWidth->SetValue(positionWidth);
  m_staveSpacing->SetValue(staveSpacing);
  m_stringSpacing->SetValue(stringSpacing);
  m_powerChordSize->SetValue(powerChordSize);
  m_tabFont = tabFont;
  m_charHeight = charHeight;
  // Needed although the fields trigger repaints themselves: a field set to the text it already
  // shows sends no signal, and the font may still have changed.
  m_preview->update();
}

void CPreferencesPage::SetTabFont(const LogFont& font) {
  m_tabFont = font;
  m_preview->update();
}

// Changes the fields only, so Cancel still drops the defaults. Power chord size and fonts keep
// their values.
void CPreferencesPage::OnDefaults() {
  m_stringSpacing->SetValue(10);
  m_numStrings->SetValue(6);
  m_positionWidth->SetValue(25);
  m_staveSpacing->SetValue(80);
}

// Finds the first field with a number outside its range, selects its text, brings the focus back
// to it and beeps. Returns that field, or null when all four pass; empty fields pass.
CUpDownEdit* CPreferencesPage::CheckValues() {
  for (CUpDownEdit* e : {m_stringSpacing, m_staveSpacing, m_positionWidth, m_numStrings}) {
    if (!e->IsOutOfRange()) continue;
    e->Edit()->selectAll();
    // When the field already has the focus, setFocus() would send no event. m_redirectTarget would
    // then stay set and swallow the check at some later, real focus change.
    if (!e->Edit()->hasFocus()) {
      // Its own focus event must not check (and beep) a second time.
      m_redirectTarget = e->Edit();
      e->Edit()->setFocus();
    }
    if (beep) beep();
    return e;
  }
  return nullptr;
}

// Values are checked when a watched field gains the focus, not when one loses it. Going from a bad
// field A to B makes B's event call CheckValues, which sends the focus back to A; A's own event
// arrives inside that call, matches m_redirectTarget and only clears it. The event itself is
// passed on in either case.
bool CPreferencesPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == m_redirectTarget)
      m_redirectTarget = nullptr;
    else
      CheckValues();
  }
  return QWidget::eventFilter(watched, event);
}

// Called by the sheet's accept(), after which no field is empty or out of range: a cleared string
// spacing, for example, becomes 8.
void CPreferencesPage::ClampValues() {
  for (CUpDownEdit* e : {m_stringSpacing, m_numStrings, m_positionWidth, m_staveSpacing, m_powerChordSize})
    e->SetValue(e->ClampedValue());
}

void CPreferencesPage::DrawPreview(IDrawSurface& dc) const {
  dc.MoveTo(kPreviewLeft, kPreviewTop);
  dc.LineTo(kPreviewRight, kPreviewTop);
  dc.LineTo(kPreviewRight, kPreviewBottom);
  dc.LineTo(kPreviewLeft, kPreviewBottom);
  dc.LineTo(kPreviewLeft, kPreviewTop);
  // Clamped values keep the picture sensible while a number is half typed: a lone "1" in the
  // spacing field draws as 8.
  const int n = m_numStrings->ClampedValue();
  const int s = m_stringSpacing->ClampedValue();
  const int w = m_positionWidth->ClampedValue();
  const FontRole old = dc.SelectFont(FontRole::Tab);
  // Centred on y = -97: from the lowest line upward, so that seven widely
  // spaced strings stay inside the frame.
  int y = -97 - s * (n - 1) / 2;
  // At the widest, 7 strings 20 apart, y runs from -157 to -37, inside the frame's -171 to -21.
  // With the defaults, 6 strings 10 apart, it runs from -122 to -72.
  for (int k = 0; k < n; ++k, y += s) {
    dc.MoveTo(kPreviewLeft, y);
    dc.LineTo(kPreviewRight, y);
    // Half a character height plus 2 above the line, so the digits sit across the string.
    const int top = y + m_charHeight / 2 + 2;
    dc.TextOut(150, top, "12");
    // The second number moves one position to the right with each string, which shows the position
    // width as a diagonal. At width 70 the steps are 150, 220, 290, 360 and then 430, which is
    // past the frame and left out by the test below.
    const int x = 150 + k * w;
    if (x < kPreviewRight - m_charHeight) dc.TextOut(x, top, "12");
  }
  // The surface is handed back with the font role it came with.
  dc.SelectFont(old);
}

// ---------------------------------------------------------------------------
// CFontPage

CFontPage::CFontPage(QWidget* parent) : QWidget(parent) {
  m_items = new QListWidget(this);
  // The row number is used as the index into m_fonts and compared with the item constants, so this
  // order must match both them and the order in SetFonts.
  m_items->addItems({QStringLiteral("Tablature"), QStringLiteral("Song title"), QStringLiteral("Artist"),
                     QStringLiteral("Song attributes")});
  m_items->setFixedWidth(m_items->fontMetrics().horizontalAdvance(QStringLiteral("Song attributes")) + 24);
  m_face = new QComboBox(this);
  // Editable, so that a song's font can be shown and kept even when it is not installed here.
  m_face->setEditable(true);
  m_face->setInsertPolicy(QComboBox::NoInsert);
  // Installed families of the western script, each once; names the song
  // file's code page cannot hold could not be stored with the song.
  QStringList faces;
  for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
    // Leaves out one-letter names and names whose second character is a space, hyphen or other
    // sign.
    if (family.size() < 2 || !family.at(1).isLetterOrNumber()) continue;
    // Names longer than kMaxFaceName would be cut by RebuildSample when stored and then no longer
    // name the same family.
    if (family.size() > static_cast<qsizetype>(LogFont::kMaxFaceName) || !Stores1252(family)) continue;
    if (!faces.contains(family)) faces << family;
  }
  m_face->addItems(faces);
  m_style = new QComboBox(this);
  m_style->addItems({QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                     QStringLiteral("Bold Italic")});
  m_size = new QComboBox(this);
  m_size->setEditable(true);
  m_size->setInsertPolicy(QComboBox::NoInsert);
  // Up to three digits, or none while the user is typing; RebuildSample keeps the old height for
  // an empty or zero size.
  m_size->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")),
                                                                   m_size));
  m_strikeOut = new QCheckBox(QStringLiteral("Stri&keout"), this);
  m_underline = new QCheckBox(QStringLiteral("&Underline"), this);
  m_sample = new QLabel(QStringLiteral("AaBbYyZz"), this);
  m_sample->setAlignment(Qt::AlignCenter);
  m_sample->setMinimumSize(200, 60);
  m_sample->setFrameShape(QFrame::StyledPanel);

  auto* grid = new QGridLayout(this);
  auto* itemLabel = new QLabel(QStringLiteral("&Item:"), this);
  itemLabel->setBuddy(m_items);
  grid->addWidget(itemLabel, 0, 0);
  grid->addWidget(m_items, 1, 0, 4, 1);
  const std::pair<const char*, QComboBox*> heads[] = {{"&Font:", m_face}, {"St&yle:", m_style}, {"&Size:", m_size}};
  int col = 1;
  for (const auto& [label, box] : heads) {
    auto* l = new QLabel(QString::fromLatin1(label), this);
    l->setBuddy(box);
    grid->addWidget(l, 0, col);
    grid->addWidget(box, 1, col);
    ++col;
  }
  auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
  auto* ev = new QVBoxLayout(effects);
  ev->addWidget(m_strikeOut);
  ev->addWidget(m_underline);
  grid->addWidget(effects, 2, 1, Qt::AlignTop);
  auto* sampleBox = new QGroupBox(QStringLiteral("Sample"), this);
  auto* sv = new QVBoxLayout(sampleBox);
  sv->addWidget(m_sample);
  grid->addWidget(sampleBox, 2, 2, 1, 2);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(1, 1);

  // Connected after the boxes are filled, so building the page does not run RebuildSample. The
  // first fill comes from SetFonts.
  connect(m_items, &QListWidget::currentRowChanged, this, &CFontPage::SelectItem);
  connect(m_face, &QComboBox::currentTextChanged, this, &CFontPage::RebuildSample);
  connect(m_style, &QComboBox::currentIndexChanged, this, &CFontPage::RebuildSample);
  connect(m_size, &QComboBox::currentTextChanged, this, &CFontPage::RebuildSample);
  connect(m_strikeOut, &QCheckBox::toggled, this, &CFontPage::RebuildSample);
  connect(m_underline, &QCheckBox::toggled, this, &CFontPage::RebuildSample);
}

// Suggestions for the size box, which also takes typed numbers. Only the tablature has a hard
// ceiling: its list ends at 12, the same 12 that RebuildSample enforces.
QStringList CFontPage::SizesFor(int item) {
  static const int tab[] = {7, 8, 9, 10, 11, 12};
  static const int title[] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24};
  static const int artist[] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 18};
  static const int attributes[] = {7, 8, 9, 10, 11};
  QStringList out;
  auto add = [&out](const auto& sizes) {
    for (int s : sizes) out << QString::number(s);
  };
  switch (item) {
    case kTablature: add(tab); break;
    case kSongTitle: add(title); break;
    case kArtist: add(artist); break;
    default: add(attributes); break;
  }
  return out;
}

void CFontPage::SetFonts(const LogFont& tab, const LogFont& title, const LogFont& artist, const LogFont& attributes) {
  m_fonts = {tab, title, artist, attributes};
  // The list reports a row only when it changes. Going through -1, which SelectItem ignores, makes
  // sure the tablature's new font is loaded even if that row was already current.
  m_items->setCurrentRow(-1);
  m_items->setCurrentRow(kTablature);
}

// Loads one item's font into the controls. From here on m_current tells RebuildSample which font
// the controls belong to.
void CFontPage::SelectItem(int item) {
  if (item < 0 || item >= kItemCount) return;
  m_current = item;
  const LogFont f = m_fonts[static_cast<std::size_t>(item)];
  // Clearing and filling the boxes sends change signals. Without this flag each would run
  // RebuildSample and write a mix of the previous item's settings and the new ones into m_fonts.
  m_filling = true;
  m_size->clear();
  m_size->addItems(SizesFor(item));
  m_face->setCurrentText(QStringFrom1252(f.lfFaceName));
  const bool bold = f.lfWeight >= 700;
  // The index follows the order in which the constructor added the styles: 0 Regular, 1 Bold, 2
  // Italic, 3 Bold Italic. A weight of 700 or more counts as bold.
  m_style->setCurrentIndex(bold && f.lfItalic ? 3 : f.lfItalic ? 2 : bold ? 1 : 0);
  // Heights are stored negative, so a font of height -12 is shown as 12.
  m_size->setCurrentText(QString::number(std::abs(f.lfHeight)));
  m_strikeOut->setChecked(f.lfStrikeOut != 0);
  m_underline->setChecked(f.lfUnderline != 0);
  m_filling = false;
  RebuildSample();
}

// Writes the controls into the current item's font, then shows the result in the sample. Runs at
// each change of a control and once at the end of SelectItem.
void CFontPage::RebuildSample() {
  if (m_filling) return;
  bool ok = false;
  int size = m_size->currentText().toInt(&ok);
  // A typed 15 is put back to 12 at once. The flag around setCurrentText stops the signal it sends
  // from entering this method a second time.
  if (m_current == kTablature && ok && size > 12) {
    size = 12;
    m_filling = true;
    m_size->setCurrentText(QStringLiteral("12"));
    m_filling = false;
  }
  LogFont& f = m_fonts[static_cast<std::size_t>(m_current)];
  const QString face = m_face->currentText();
  // A face the song file cannot hold keeps the one it had.
  if (!face.isEmpty() && Stores1252(face)) f.lfFaceName = To1252(face).substr(0, LogFont::kMaxFaceName);
  // Negative means character height rather than cell height, as in a Windows LOGFONT. An empty or
  // zero size leaves the former height in place.
  if (ok && size > 0) f.lfHeight = -size;
  f.lfWidth = 0;
  const QString style = m_style->currentText();
  // The longest name is tested first, because "Bold Italic" also contains "Bold" and would
  // otherwise lose its italic.
  if (style.contains(QLatin1String("Bold Italic"))) {
    f.lfWeight = 700;
    f.lfItalic = 1;
  } else if (style.contains(QLatin1String("Bold"))) {
    f.lfWeight = 700;
    f.lfItalic = 0;
  } else {
    f.lfWeight = 400;
    f.lfItalic = style.contains(QLatin1String("Italic")) ? 1 : 0;
  }
  f.lfUnderline = m_underline->isChecked() ? 1 : 0;
  f.lfStrikeOut = m_strikeOut->isChecked() ? 1 : 0;

  QFont sample(QStringFrom1252(f.lfFaceName));
  // The height is the character height in pixels, as the view takes it (a
  // point size would show it a third larger than the song does).
  sample.setPixelSize(std::max(1, static_cast<int>(std::abs(f.lfHeight))));
  sample.setWeight(f.lfWeight >= 700 ? QFont::Bold : QFont::Normal);
  sample.setItalic(f.lfItalic != 0);
  sample.setUnderline(f.lfUnderline != 0);
  sample.setStrikeOut(f.lfStrikeOut != 0);
  m_sample->setFont(sample);
  // Only the tablature font appears in the layout page's preview, so the other items send nothing.
  if (m_current == kTablature) emit tabFontChanged(f);
}

// ---------------------------------------------------------------------------
// CTuningPage

CTuningPage::CTuningPage(QWidget* parent) : QWidget(parent) {
  m_root = new QComboBox(this);
  for (const char* r : kRoots) m_root->addItem(QString::fromLatin1(r));
  m_custom = new QCheckBox(this);
  auto* top = new QGridLayout;
  auto* rootLabel = new QLabel(QStringLiteral("&Root:"), this);
  rootLabel->setBuddy(m_root);
  auto* customLabel = new QLabel(QStringLiteral("&Custom:"), this);
  customLabel->setBuddy(m_custom);
  top->addWidget(rootLabel, 0, 0);
  top->addWidget(m_root, 0, 1);
  top->addWidget(customLabel, 0, 2);
  top->addWidget(m_custom, 0, 3);
  top->setColumnStretch(4, 1);

  auto* group = new QGroupBox(QStringLiteral("Individual string tuning"), this);
  auto* grid = new QGridLayout(group);
  for (int i = 0; i < kStringCount; ++i) {
    auto* box = new QComboBox(group);
    for (const char* n : kSortedNames) box->addItem(QString::fromLatin1(n));
    auto* l = new QLabel(QStringLiteral("String &%1:").arg(i + 1), group);
    l->setBuddy(box);
    grid->addWidget(l, i, 0);
    grid->addWidget(box, i, 1);
    m_strings[static_cast<std::size_t>(i)] = box;
  }
  grid->setColumnStretch(2, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addWidget(group);
  outer->addStretch();

  connect(m_custom, &QCheckBox::toggled, this, &CTuningPage::UpdateEnabling);
  // activated fires only when the user picks an entry. SetTuning can therefore select a root
  // without OnRoot overwriting the string names that came with the song.
  connect(m_root, &QComboBox::activated, this, &CTuningPage::OnRoot);
}

// Builds the string names for a root note by counting semitones down from it. Root E gives E B G D
// A E, root D gives D A F C G D, first string first.
Tuning CTuningPage::TransposedTuning(const QString& root) {
  int r = NoteNameSemitone(root.toStdString());
  if (r < 0) r = 4;  // an unknown root is taken as E
  static const int down[] = {0, 5, 9, 14, 19, 24};
  Tuning t;
  // The remainder of a negative number is negative or zero in C++, hence the added 12. For root E
  // and the second string: 4 - 5 = -1, -1 + 12 = 11, which is B.
  for (int i = 0; i < 6; ++i) t[static_cast<std::size_t>(i)] = kNoteNames[((r - down[i]) % 12 + 12) % 12];
  t[6] = t[4];
  return t;
}

// Sets every string box, including disabled ones, so strings not in use follow the root too.
void CTuningPage::OnRoot(int index) {
  const Tuning t = TransposedTuning(m_root->itemText(index));
  for (int i = 0; i < kStringCount; ++i)
    m_strings[static_cast<std::size_t>(i)]->setCurrentText(QString::fromLatin1(t[static_cast<std::size_t>(i)]));
}

void CTuningPage::SetTuning(const std::string& root, bool custom, const Tuning& names, int numStrings) {
  // findText gives -1 for a name not in the list. The box then shows nothing, and its text reads
  // back as empty.
  m_root->setCurrentIndex(m_root->findText(QStringFrom1252(root), Qt::MatchExactly | Qt::MatchCaseSensitive));
  m_custom->setChecked(custom);
  for (int i = 0; i < kStringCount; ++i) {
    QComboBox* box = m_strings[static_cast<std::size_t>(i)];
    box->setCurrentIndex(
        box->findText(QStringFrom1252(names[static_cast<std::size_t>(i)]), Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  m_numStrings = numStrings;
  UpdateEnabling();
}

void CTuningPage::SetNumStrings(int numStrings) {
  m_numStrings = numStrings;
  UpdateEnabling();
}

// Either the root or the single strings can be chosen, depending on the custom box. Disabled boxes
// keep their names, and Names() still returns them.
void CTuningPage::UpdateEnabling() {
  const bool custom = m_custom->isChecked();
  m_root->setEnabled(!custom);
  for (int i = 0; i < kStringCount; ++i) {
    const int string = i + 1;
    // The layout never has fewer than 4 strings, so the first four need no test. With 6 strings,
    // boxes 5 and 6 are in use and box 7 is not.
    const bool inUse = string < 5 || string <= m_numStrings;
    m_strings[static_cast<std::size_t>(i)]->setEnabled(custom && inUse);
  }
}

void CTuningPage::showEvent(QShowEvent* event) {
  UpdateEnabling();
  QWidget::showEvent(event);
}

Tuning CTuningPage::Names() const {
  Tuning t;
  for (int i = 0; i < kStringCount; ++i) t[static_cast<std::size_t>(i)] = To1252(m_strings[static_cast<std::size_t>(i)]->currentText());
  return t;
}

// ---------------------------------------------------------------------------
// CPropertySheetPreferences

CPropertySheetPreferences::CPropertySheetPreferences(double scale, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Preferences"));
  setObjectName(QStringLiteral("Preferences"));
  m_tabs = new QTabWidget(this);
  m_attributes = new CSongAttributesPage(m_tabs);
  m_layout = new CPreferencesPage(scale, m_tabs);
  m_fonts = new CFontPage(m_tabs);
  m_tuning = new CTuningPage(m_tabs);
  m_tabs->addTab(m_attributes, QStringLiteral("Song attributes"));
  m_tabs->addTab(m_layout, QStringLiteral("Tablature setup"));
  m_tabs->addTab(m_fonts, QStringLiteral("Fonts"));
  m_tabs->addTab(m_tuning, QStringLiteral("Tuning"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept is virtual, so OK lands in this class's own accept() with its checks.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* v = new QVBoxLayout(this);
  v->addWidget(m_tabs);
  v->addWidget(buttons);

  // The pages keep in step: the preview draws in the chosen tablature font,
  // the tuning page enables as many strings as the layout uses.
  connect(m_fonts, &CFontPage::tabFontChanged, m_layout, &CPreferencesPage::SetTabFont);
  connect(m_layout, &CPreferencesPage::numStringsChanged, m_tuning, &CTuningPage::SetNumStrings);
  // A replaceable function, like the layout page's beep; accept() tests it before the call, so it
  // may also be empty.
  showMessage = [this](const QString& text) { QMessageBox::critical(this, QStringLiteral("Plektrix"), text); };
  // The keyboard starts in the first field, not on the page tabs, so typing
  // at once goes into the title.
  m_attributes->m_title->setFocus();
}

// The names are the labels without their shortcut marks, for use in messages. The order decides
// which of several faulty fields is reported first.
std::vector<std::pair<const char*, QLineEdit*>> CSongAttributesPage::Fields() const {
  return {{"Title", m_title},
          {"Artist", m_artist},
          {"Album", m_album},
          {"Written by", m_writtenBy},
          {"Copyright yr", m_copyrightYear},
          {"Transcribed by", m_transcribedBy}};
}

// Returns the name of the first field with text the file's code page cannot hold, or an empty
// string when all can be stored.
QString CPropertySheetPreferences::UnstorableText() const {
  for (const auto& [name, edit] : m_attributes->Fields())
    if (!Stores1252(edit->text())) return QString::fromLatin1(name);
  return QString();
}

QLineEdit* CPropertySheetPreferences::OverlongText() const {
  // A locked field cannot be shortened; it is stored as it came.
  for (const auto& [name, edit] : m_attributes->Fields())
    if (edit->isEnabled() && edit->text().size() > LimitOf(edit)) return edit;
  return nullptr;
}

// Each failed check brings the attributes tab to the front and returns without calling
// QDialog::accept, which keeps the dialog open with the user's input. The numbers are clamped only
// once both text checks have passed.
void CPropertySheetPreferences::accept() {
  const QString field = UnstorableText();
  if (!field.isEmpty()) {
    m_tabs->setCurrentWidget(m_attributes);
    if (showMessage)
      showMessage(QStringLiteral("The \"%1\" text holds characters that a Plektrix file cannot store. "
                                 "Please type it without them.")
                      .arg(field));
    return;
  }
  if (QLineEdit* edit = OverlongText()) {
    m_tabs->setCurrentWidget(m_attributes);
    edit->setFocus();
    edit->selectAll();
    if (showMessage) showMessage(QStringLiteral("Please enter no more than %1 characters.").arg(LimitOf(edit)));
    return;
  }
  m_layout->ClampValues();
  QDialog::accept();
}

// ---------------------------------------------------------------------------
// Filling and applying

void FillPreferences(CPropertySheetPreferences& sheet, CPlektrixView& view) {
  CPlektrixDoc& doc = view.GetDocument();
  // The unlock chord opens the transcriber field for this one showing.
  const bool editable = doc.m_transcriberEditable != 0 || view.m_attributeUnlock;
  // Cleared as soon as it is read, so it is used up even if the dialog is then cancelled.
  view.m_attributeUnlock = false;
  sheet.m_attributes->SetAttributes(doc.m_title, doc.m_artist, doc.m_album, doc.m_writtenBy, doc.m_copyrightYear,
                                    doc.m_transcribedBy, editable);
  // Fonts and character height come from the view, since the height is a measured value and the
  // preview places its digits by it.
  const CViewFonts& fonts = view.Fonts();
  sheet.m_layout->SetLayout(doc.m_numStrings, doc.m_positionWidth, doc.m_staveSpacing, doc.m_stringSpacing,
                            fonts.Get(FontRole::Tab), fonts.Metrics().ch, doc.m_powerChordSize);
  sheet.m_fonts->SetFonts(fonts.Get(FontRole::Tab), fonts.Get(FontRole::Title), fonts.Get(FontRole::Artist),
                          fonts.Get(FontRole::Attributes));
  sheet.m_tuning->SetTuning(doc.m_rootNote, doc.m_customTuning != 0, doc.m_song.GetTuning(), doc.m_numStrings);
}

namespace {

// What the sheet can change that the song file keeps, besides the layout.
auto FileHeldSettings(const CPlektrixDoc& doc) {
  // make_tuple copies the values, so a tuple taken before the edits stays as it was while the
  // document changes. A new setting kept in the file has to be added here, or changing it alone
  // goes unnoticed when the layout is refused.
  return std::make_tuple(doc.m_title, doc.m_album, doc.m_artist, doc.m_writtenBy, doc.m_transcribedBy,
                         doc.m_copyrightYear, doc.m_tabFont, doc.m_titleFont, doc.m_artistFont,
                         doc.m_attributesFont, doc.m_rootNote, doc.m_customTuning, doc.m_song.GetTuning());
}

}  // namespace

// Takes over attributes, fonts and tuning unconditionally, then tries the new layout and puts the
// old one back if the song would grow too long.
void ApplyPreferences(const CPropertySheetPreferences& sheet, CPlektrixView& view) {
  CPlektrixDoc& doc = view.GetDocument();
  const auto before = FileHeldSettings(doc);
  const CSongAttributesPage& a = *sheet.m_attributes;
  doc.m_title = To1252(a.m_title->text());
  doc.m_album = To1252(a.m_album->text());
  doc.m_artist = To1252(a.m_artist->text());
  doc.m_writtenBy = To1252(a.m_writtenBy->text());
  doc.m_transcribedBy = To1252(a.m_transcribedBy->text());
  const QString year = a.m_copyrightYear->text();
  // A year is kept if it is empty or starts with a digit: "1997" stays, while "c199" is stored as
  // an empty text.
  const bool digitFirst = !year.isEmpty() && year[0] >= QLatin1Char('0') && year[0] <= QLatin1Char('9');
  doc.m_copyrightYear = year.isEmpty() || digitFirst ? To1252(year) : std::string();

  const CFontPage& f = *sheet.m_fonts;
  CViewFonts& fonts = view.Fonts();
  fonts.Set(f.Font(CFontPage::kTablature), f.Font(CFontPage::kSongTitle), f.Font(CFontPage::kArtist),
            f.Font(CFontPage::kSongAttributes));
  // Read back from the view's font set rather than from the page, so document and view hold the
  // same fonts.
  doc.m_tabFont = fonts.Get(FontRole::Tab);
  doc.m_titleFont = fonts.Get(FontRole::Title);
  doc.m_artistFont = fonts.Get(FontRole::Artist);
  doc.m_attributesFont = fonts.Get(FontRole::Attributes);
  view.MeasureFonts();

  const CTuningPage& t = *sheet.m_tuning;
  doc.m_rootNote = To1252(t.m_root->currentText());
  doc.m_customTuning = t.m_custom->isChecked() ? 1 : 0;
  doc.m_song.SetTuning(t.Names());

  const CPreferencesPage& p = *sheet.m_layout;
  // Kept for putting the layout back. The song itself needs no such copy, because its SetLayout is
  // called only after the page count has passed.
  const int oldStrings = doc.m_numStrings, oldSpacing = doc.m_stringSpacing;
  const int oldWidth = doc.m_positionWidth, oldStaves = doc.m_staveSpacing;
  // The new numbers go into the document first, since GetPageCount() takes no arguments and is
  // asked of the document as it stands.
  doc.m_numStrings = p.m_numStrings->ClampedValue();
  doc.m_stringSpacing = p.m_stringSpacing->ClampedValue();
  doc.m_positionWidth = p.m_positionWidth->ClampedValue();
  doc.m_staveSpacing = p.m_staveSpacing->ClampedValue();
  doc.m_powerChordSize = p.m_powerChordSize->ClampedValue();

  // Counted with the staves per page from before: they follow the new
  // layout only once it is taken.
  if (doc.GetPageCount() < kMaxPages) {
    doc.SetModifiedFlag();
    // The staves per page and the song's layout are brought up to date before the views are told,
    // so that they do not redraw from a half-changed state.
    doc.RecalcStavesPerPage();
    doc.m_song.SetLayout(doc.m_numStrings, doc.m_stringSpacing, doc.m_positionWidth, doc.m_staveSpacing);
    doc.UpdateAllViews(kHintLayout);
    return;
  }
  doc.m_numStrings = oldStrings;
  doc.m_stringSpacing = oldSpacing;
  doc.m_positionWidth = oldWidth;
  doc.m_staveSpacing = oldStaves;
  // The attributes, fonts and tuning were taken: they must not be lost on
  // closing without a save prompt.
  if (FileHeldSettings(doc) != before) doc.SetModifiedFlag();
  // The new fonts and header texts still show at once.
  view.RepaintAll();
  // The view may have no shell, in which case the old layout is restored without a message.
  if (IShellCommands* shell = view.Shell()) shell->ShowError(kLayoutTooLongMessage);
}

void RunPreferences(CPlektrixView& view, QWidget* parent) {
  // The preview keeps the dialog's size: the zoom is the view's only.
  CPropertySheetPreferences sheet(view.BaseScale(), parent);
  FillPreferences(sheet, view);
  if (sheet.exec() == QDialog::Accepted) ApplyPreferences(sheet, view);
  // After OK and Cancel alike the keyboard goes back to the tablature.
  view.setFocus();
}
