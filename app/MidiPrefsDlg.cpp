/*
 * Builds the preferences form in the constructor and moves values between its controls and the
 * public members. LoadControls copies the members into the controls, and StoreControls copies them
 * back once the tempo has been checked. OK reaches StoreControls through accept, which closes the
 * dialog only when it succeeds; Cancel leaves the members as the owner filled them. Showing the
 * dialog loads the controls only if LoadControls has not run yet.
 */
#include "app/MidiPrefsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "midi/InstrumentNames.h"

namespace {

constexpr int kTempoMin = 2;
constexpr int kTempoMax = 400;

// The arrows keep to 2..400, but up to three digits may be typed so that a
// value outside the range meets the validation message on OK.
class CTempoSpin : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  // The spin box's own range is 0..999, so the step clamps for itself: down from a typed 999 gives
  // 400, up from 0 gives 2.
  void stepBy(int steps) override { setValue(std::clamp(value() + steps, kTempoMin, kTempoMax)); }

 protected:
  // Compares with 2 and 400 instead of the spin box's range, so a typed 999 still offers the down
  // arrow and a typed 0 the up arrow.
  StepEnabled stepEnabled() const override {
    StepEnabled e = StepNone;
    if (value() < kTempoMax) e |= StepUpEnabled;
    if (value() > kTempoMin) e |= StepDownEnabled;
    return e;
  }
};

}  // namespace

CMidiPrefsDlg::CMidiPrefsDlg(const QStringList& devices, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("MIDI Preferences"));
  showMessage = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Plektrix"), text); };

  auto* setup = new QGroupBox(QStringLiteral("MIDI device setup"));
  auto* setupForm = new QFormLayout(setup);
  m_deviceList = new QComboBox;
  m_deviceList->addItems(devices);
  setupForm->addRow(QStringLiteral("Device:"), m_deviceList);
  m_instrumentList = new QComboBox;
  // The list index is the instrument number itself, so the items must stay in number order.
  for (int i = 0; i < kInstrumentCount; ++i) m_instrumentList->addItem(QString::fromLatin1(InstrumentName(i)));
  m_instrumentList->setMaxVisibleItems(16);
  setupForm->addRow(QStringLiteral("Instrument:"), m_instrumentList);
  m_durationList = new QComboBox;
  // The order must match DurationIndex and DurationCode, which translate by position.
  m_durationList->addItems({QStringLiteral("Whole"), QStringLiteral("Half"), QStringLiteral("Quater"),
                            QStringLiteral("Eighth"), QStringLiteral("Sixteenth")});
  setupForm->addRow(QStringLiteral("Default note duration:"), m_durationList);
  auto* soundfontRow = new QHBoxLayout;
  m_soundfontEdit = new QLineEdit;
  m_soundfontEdit->setPlaceholderText(QStringLiteral("General MIDI soundfont of the system"));
  m_soundfontEdit->setMinimumWidth(260);
  auto* browse = new QPushButton(QStringLiteral("Browse..."));
  soundfontRow->addWidget(m_soundfontEdit, 1);
  soundfontRow->addWidget(browse);
  setupForm->addRow(QStringLiteral("Soundfont:"), soundfontRow);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Soundfont"), m_soundfontEdit->text(),
                                                      QStringLiteral("Soundfonts (*.sf2 *.sf3);;All files (*)"));
    // A cancelled file dialog returns an empty path; the field then keeps its text.
    if (!path.isEmpty()) m_soundfontEdit->setText(path);
  });

  auto* options = new QGroupBox(QStringLiteral("Playback options"));
  auto* optionsForm = new QFormLayout(options);
  // This order is repeated in LoadControls, StoreControls and VolumeSlider; change them together.
  const char* const labels[4] = {"Volume:", "Panning:", "Reverb:", "Chorus:"};
  for (int i = 0; i < 4; ++i) {
    m_sliders[i] = new QSlider(Qt::Horizontal);
    // A MIDI controller value has seven bits, hence 0..127.
    m_sliders[i]->setRange(0, 127);
    m_sliders[i]->setPageStep(16);
    optionsForm->addRow(QString::fromLatin1(labels[i]), m_sliders[i]);
  }
  m_tempoEdit = new CTempoSpin;
  m_tempoEdit->setRange(0, 999);  // three characters
  optionsForm->addRow(QStringLiteral("Default tempo:"), m_tempoEdit);
  m_playOnEntryBox = new QCheckBox(QStringLiteral("Play notes when entered"));
  m_ringBox = new QCheckBox(QStringLiteral("Let notes ring"));
  m_loopBox = new QCheckBox(QStringLiteral("Loop playback"));
  optionsForm->addRow(m_playOnEntryBox);
  optionsForm->addRow(m_ringBox);
  optionsForm->addRow(m_loopBox);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // accept is virtual, so this connection runs the override below and its validation.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Installing the layout on the dialog gives it ownership of the group boxes and buttons, which
  // were created without a parent.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(setup);
  layout->addWidget(options);
  layout->addWidget(buttons);
}

// Code 8 gives index 3; any code other than 1, 2, 4 and 8 falls to index 4, the sixteenth.
int CMidiPrefsDlg::DurationIndex(int code) {
  switch (code) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return 4;
  }
}

// Index 2 gives code 4; index 4 and anything outside the list, such as -1 for no choice, give 16.
int CMidiPrefsDlg::DurationCode(int index) {
  static const int kCodes[4] = {1, 2, 4, 8};
  return index >= 0 && index < 4 ? kCodes[index] : 16;
}

void CMidiPrefsDlg::LoadControls() {
  m_loaded = true;
  // A stored device 3 with two devices listed selects index 1. The inner max keeps the upper bound
  // from becoming -1 on an empty list, as clamp needs low <= high.
  m_deviceList->setCurrentIndex(std::clamp(m_device, 0, std::max(0, m_deviceList->count() - 1)));
  m_instrumentList->setCurrentIndex(std::clamp(m_instrument, 0, kInstrumentCount - 1));
  const int values[4] = {m_volume, m_pan, m_reverb, m_chorus};
  for (int i = 0; i < 4; ++i) m_sliders[i]->setValue(values[i]);
  m_tempoEdit->setValue(m_tempo);
  m_playOnEntryBox->setChecked(m_playOnEntry);
  m_ringBox->setChecked(m_ringNotes);
  m_loopBox->setChecked(m_loopPlay);
  m_durationList->setCurrentIndex(std::clamp(m_durationIndex, 0, 4));
  m_soundfontEdit->setText(m_soundfont);
}

bool CMidiPrefsDlg::StoreControls() {
  bool ok = false;
  // Parses the text as typed; an empty field leaves ok false and is refused like 401.
  const int tempo = m_tempoEdit->cleanText().toInt(&ok);
  if (!ok || tempo < kTempoMin || tempo > kTempoMax) {
    showMessage(QStringLiteral("Please enter an integer between %1 and %2.").arg(kTempoMin).arg(kTempoMax));
    m_tempoEdit->setFocus();
    m_tempoEdit->selectAll();
    return false;
  }
  // Members are written only from here on, so a refused tempo changes none of them.
  m_volume = m_sliders[0]->value();
  m_pan = m_sliders[1]->value();
  m_reverb = m_sliders[2]->value();
  m_chorus = m_sliders[3]->value();
  m_device = m_deviceList->currentIndex();
  m_instrument = m_instrumentList->currentIndex();
  m_tempo = tempo;
  m_playOnEntry = m_playOnEntryBox->isChecked();
  m_ringNotes = m_ringBox->isChecked();
  m_loopPlay = m_loopBox->isChecked();
  m_durationIndex = m_durationList->currentIndex();
  // A field of blanks becomes "", which means the default soundfont.
  m_soundfont = m_soundfontEdit->text().trimmed();
  return true;
}

void CMidiPrefsDlg::accept() {
  if (StoreControls()) QDialog::accept();
}

void CMidiPrefsDlg::showEvent(QShowEvent* event) {
  // Once loaded, showing the dialog again must not overwrite what the user has edited.
  if (!m_loaded) LoadControls();
  QDialog::showEvent(event);
}
