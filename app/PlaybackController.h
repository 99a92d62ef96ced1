#pragma once
// Binds the playback engine to the view: starts Play song, Play from cursor
// and Play selection, carries the worker's cursor moves to the
// user-interface thread (queued, in order), stops, previews typed notes,
// runs the MIDI preferences dialog and the MIDI and audio exports.
//
// Cursor requests of a playback that was stopped or replaced are dropped:
// each playback has its own generation number.
#include <QObject>
#include <QPointer>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "midi/MidiConnection.h"
#include "midi/NotePreview.h"
#include "midi/PlaybackEngine.h"
#include "midi/Practice.h"
#include "view/PlaybackCommands.h"

class CMidiPrefsDlg;
class QToolBar;
class CPlektrixApp;
class CPlektrixDoc;
class CPlektrixView;

class CPlaybackController : public QObject, public IPlaybackCommands {
  Q_OBJECT

 public:
  explicit CPlaybackController(CPlektrixApp& app);
  ~CPlaybackController() override;

  // IPlaybackCommands
  void Play(PlayCommand command) override;
  void Stop() override;
  void StopPlaybackAndWait() override;
  void PreviewEnteredNote() override;
  void MidiPreferences() override;
  void ExportMidi() override;
  void ExportAudio() override;
  int Speed() const override { return m_practice.speedPercent; }
  void SetSpeed(int percent) override;
  bool CountIn() const override { return m_practice.countIn; }
  void SetCountIn(bool on) override { m_practice.countIn = on; }
  bool PlayEffects() const override { return m_practice.playEffects; }
  void SetPlayEffects(bool on) override { m_practice.playEffects = on; }

  // Replaces the outputs (tests play to a recorder); null restores the
  // system's.
  void SetOutputFactory(MidiOutputFactory factory);
  // Replaces the device names the dialog lists.
  std::function<QStringList()> deviceNames;
  // Runs the dialog; true on OK. Tests answer in place of the user.
  std::function<bool(CMidiPrefsDlg&)> runDialog;

  bool IsRunning() const { return m_engine.IsRunning(); }
  // The speed spin box for a toolbar; it follows the speed both ways and is
  // disabled while a playback runs.
  QSpinBox* AddSpeedBox(QToolBar* bar);

 signals:
  void speedChanged(int percent);

 public:
  CNotePreview& Preview() { return m_preview; }

 private:
  CPlektrixDoc& Doc() const;
  CPlektrixView* View() const;
  void ApplyCursorEvent(const PlaybackEvent& e);
  void Finished(bool opened, const QString& error);
  // The view's flags back to idle.
  void BecomeIdle();

  CPlektrixApp& m_app;
  CMidiConnection m_connection;
  CPlaybackEngine m_engine{m_connection};
  CNotePreview m_preview{m_connection};
  std::atomic<int> m_generation{0};
  bool m_customFactory = false;
  PracticeOptions m_practice;
  QPointer<QSpinBox> m_speedBox;
};
