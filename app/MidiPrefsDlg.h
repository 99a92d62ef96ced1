#pragma once
// "MIDI Preferences": output device, instrument, controller levels, default
// tempo and note duration, the three playback options and the soundfont of
// the built-in synthesizer. The owner fills the members, shows the dialog and
// reads them back after OK.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QSpinBox;

class CMidiPrefsDlg : public QDialog {
  Q_OBJECT

 public:
  CMidiPrefsDlg(const QStringList& devices, QWidget* parent = nullptr);

  // Duration code <-> list index ("Whole" .. "Sixteenth").
  static int DurationIndex(int code);
  static int DurationCode(int index);

  // Values in and out.
  int m_device = 0;
  int m_instrument = 0;
  int m_volume = 100;
  int m_pan = 64;
  int m_reverb = 50;
  int m_chorus = 0;
  int m_tempo = 100;
  bool m_playOnEntry = false;
  bool m_ringNotes = false;
  bool m_loopPlay = false;
  int m_durationIndex = 2;
  QString m_soundfont;  // "" the default one

  // Shows the controls' values from the members (done by showEvent too).
  void LoadControls();
  // OK: validates and stores the controls into the members; false (the
  // message shown) keeps the dialog open.
  bool StoreControls();
  // Shows a validation message; replaced by tests.
  std::function<void(const QString&)> showMessage;

  QComboBox* DeviceList() const { return m_deviceList; }
  QComboBox* InstrumentList() const { return m_instrumentList; }
  QComboBox* DurationList() const { return m_durationList; }
  QSpinBox* TempoEdit() const { return m_tempoEdit; }
  QSlider* VolumeSlider() const { return m_sliders[0]; }
  QCheckBox* PlayOnEntryBox() const { return m_playOnEntryBox; }
  QLineEdit* SoundfontEdit() const { return m_soundfontEdit; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QComboBox* m_deviceList = nullptr;
  QComboBox* m_instrumentList = nullptr;
  QComboBox* m_durationList = nullptr;
  QSlider* m_sliders[4] = {nullptr, nullptr, nullptr, nullptr};
  QSpinBox* m_tempoEdit = nullptr;
  QCheckBox* m_playOnEntryBox = nullptr;
  QCheckBox* m_ringBox = nullptr;
  QCheckBox* m_loopBox = nullptr;
  QLineEdit* m_soundfontEdit = nullptr;
  bool m_loaded = false;
};
