/*
 * Runs playback for the view and carries settings between the song, the view and the MIDI
 * preferences dialog. Play builds an event list from the song, applies the practice options and
 * hands it to the engine, whose callbacks are queued back to this object's thread. Each queued
 * call carries the generation it was made in, and starting or stopping raises m_generation, so
 * late calls from an earlier playback do nothing. Every way of ending a playback goes through
 * BecomeIdle, which resets the view and the speed box.
 */
#include "app/PlaybackController.h"

#include <QApplication>
#include <QToolBar>
#include <algorithm>

#include "app/MainFrame.h"
#include "app/MidiPrefsDlg.h"
#include "app/PlektrixApp.h"
#include "app/UserSettings.h"
#include "midi/MidiPorts.h"
#include "midi/SongExport.h"
#include "view/PlektrixView.h"

namespace {

const char* const kNoDevice = "Failed to open MIDI device.";
const char* const kOpenError = "Error opening MIDI device.";

// Asked anew each time the preferences open; the position in this list is what the song keeps as
// its device number.
QStringList SystemDeviceNames() {
  QStringList names;
  for (const std::string& n : MidiDeviceNames()) names << QString::fromStdString(n);
  return names;
}

}  // namespace

CPlaybackController::CPlaybackController(CPlektrixApp& app)
    : m_app(app), m_connection(SystemOutputFactory(StoredSoundfont().toStdString())) {
  deviceNames = SystemDeviceNames;
  runDialog = [](CMidiPrefsDlg& dlg) { return dlg.exec() == QDialog::Accepted; };
}

CPlaybackController::~CPlaybackController() {
  // Outdates calls already queued, then waits, because the worker's callbacks hold this pointer
  // and must not outlive the object.
  ++m_generation;
  m_engine.StopAndWait();
}

void CPlaybackController::SetOutputFactory(MidiOutputFactory factory) {
  // The worker must have ended before the connection it plays through gets another factory.
  StopPlaybackAndWait();
  // Recorded before the move below, after which factory can no longer be tested. MidiPreferences
  // reads the flag so that a new soundfont does not displace a custom factory.
  m_customFactory = static_cast<bool>(factory);
  m_connection.SetFactory(factory ? std::move(factory) : SystemOutputFactory(StoredSoundfont().toStdString()));
}

CPlektrixDoc& CPlaybackController::Doc() const { return m_app.Doc(); }
CPlektrixView* CPlaybackController::View() const { return m_app.View(); }

void CPlaybackController::Play(PlayCommand command) {
  CPlektrixView* view = View();
  if (!view) return;
  if (!view->MidiAvailable()) {
    m_app.ShowError(kNoDevice);
    return;
  }
  // A running playback is ended first, so its flags are reset before the new ones are set; the
  // preview ends too, as it shares the connection.
  StopPlaybackAndWait();
  m_preview.End();

  PlaybackStart start;
  start.mode = command == PlayCommand::Song         ? PlayMode::Song
               : command == PlayCommand::FromCursor ? PlayMode::FromCursor
                                                    : PlayMode::Selection;
  start.cursorPosition = view->m_cursor.m_position;
  start.cursorString = view->m_cursor.m_string;
  const CPageLayout layout = view->Layout();
  // The range is read before Clear empties it, and this happens in all three modes, not just for
  // Play selection.
  if (view->m_selection.HasSelection()) {
    start.selFirst = view->m_selection.FirstPosition(layout);
    start.selLast = view->m_selection.LastPosition(layout);
    // Its highlight goes while the cursor follows the music.
    view->m_selection.Clear();
  } else if (start.mode == PlayMode::Selection) {
    // Nothing is selected, so there is nothing to play; whatever was playing has already been
    // stopped above.
    return;
  }
  // The engine gets its own finished list, so the worker does not read the song while it plays.
  CEventList list = BuildEventList(Doc(), start);
  if (!m_practice.IsPlain()) list = ApplyPractice(std::move(list), Doc(), m_practice);

  view->SetPlaying(true);
  if (m_speedBox) m_speedBox->setEnabled(false);
  view->m_playFromCursor = command == PlayCommand::FromCursor;
  view->m_playSelection = command == PlayCommand::Selection;
  view->m_redrawSelection = false;

  // The callbacks capture this number by value. If playback 5 is replaced by 6, a cursor move
  // still queued from 5 no longer matches and is dropped.
  const int generation = ++m_generation;
  CPlaybackEngine::Callbacks callbacks;
  callbacks.cursor = [this, generation](const PlaybackEvent& e) {
    // The callback comes from the worker, while the view belongs to the user-interface thread; the
    // queued call copies the event and keeps the order.
    QMetaObject::invokeMethod(
        this,
        [this, generation, e] {
          // Compared on delivery, not when queued, so events waiting in the queue at the moment of
          // a stop are caught as well.
          if (generation == m_generation) ApplyCursorEvent(e);
        },
        Qt::QueuedConnection);
  };
  callbacks.done = [this, generation](bool opened, const std::string& error) {
    const QString text = QString::fromStdString(error);
    QMetaObject::invokeMethod(
        this,
        [this, generation, opened, text] {
          if (generation == m_generation) Finished(opened, text);
        },
        Qt::QueuedConnection);
  };
  m_engine.Start(std::move(list), Doc().m_midiDevice, std::move(callbacks));
}

void CPlaybackController::ApplyCursorEvent(const PlaybackEvent& e) {
  CPlektrixView* view = View();
  if (!view) return;
  if (e.kind == PlaybackEvent::kCursorTo) {
    view->m_cursor.m_position = e.value;
    view->OnUpdate(kHintLayout);
  } else if (e.kind == PlaybackEvent::kCursorNext) {
    view->OnNext();
  }
}

void CPlaybackController::Finished(bool opened, const QString& error) {
  // The view returns to idle before the error message appears, so it is not left in its playing
  // state behind the message.
  BecomeIdle();
  if (!opened) {
    QString text = QString::fromLatin1(kOpenError);
    if (!error.isEmpty()) text += QLatin1Char('\n') + error;
    m_app.ShowError(text.toUtf8().constData());
  }
}

void CPlaybackController::BecomeIdle() {
  CPlektrixView* view = View();
  if (!view) return;
  view->m_playFromCursor = false;
  view->m_playSelection = false;
  if (view->IsPlaying()) view->SetPlaying(false);
  if (m_speedBox) m_speedBox->setEnabled(true);
  view->UpdateCursorFlags();
  view->m_redrawSelection = true;
}

// Returns without waiting for the worker; use StopPlaybackAndWait where the song or the outputs
// are about to change.
void CPlaybackController::Stop() {
  // The worker ends within moments; nothing it still asks for is done.
  ++m_generation;
  m_engine.Stop();
  // The done callback now carries an old generation and will not reach Finished, so the reset has
  // to happen here.
  BecomeIdle();
}

void CPlaybackController::StopPlaybackAndWait() {
  ++m_generation;
  // Taken before the wait, after which the engine no longer counts as running. The view's flag
  // covers a worker that has ended while its done call is still queued.
  const bool wasPlaying = m_engine.IsRunning() || (View() && View()->IsPlaying());
  m_engine.StopAndWait();
  if (wasPlaying) BecomeIdle();
}

QSpinBox* CPlaybackController::AddSpeedBox(QToolBar* bar) {
  auto* box = new QSpinBox(bar);
  box->setObjectName(QStringLiteral("speed"));
  box->setRange(kMinSpeedPercent, kMaxSpeedPercent);
  box->setSingleStep(kSpeedStep);
  box->setSuffix(QStringLiteral(" %"));
  box->setValue(m_practice.speedPercent);
  box->setToolTip(QStringLiteral("Speed"));
  box->setStatusTip(QStringLiteral("Play slower or faster, the song's tempo unchanged"));
  // Only a click gives the box the keyboard, so tabbing does not move the focus into it.
  box->setFocusPolicy(Qt::ClickFocus);
  bar->addSeparator();
  bar->addWidget(box);
  connect(box, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { SetSpeed(v); });
  connect(this, &CPlaybackController::speedChanged, box, [box](int v) {
    // Without the blocker, showing the new speed would emit valueChanged and call SetSpeed again.
    const QSignalBlocker block(box);
    box->setValue(v);
  });
  // A guarded pointer: it turns null when the toolbar deletes the box, hence the null checks
  // before its use.
  m_speedBox = box;
  return box;
}

void CPlaybackController::SetSpeed(int percent) {
  // Integer division rounds down to a whole step before clamping; with a step of 5, 93 would
  // become 90.
  percent = std::clamp(percent / kSpeedStep * kSpeedStep, kMinSpeedPercent, kMaxSpeedPercent);
  if (percent == m_practice.speedPercent) return;
  m_practice.speedPercent = percent;
  emit speedChanged(percent);
}

void CPlaybackController::PreviewEnteredNote() {
  CPlektrixView* view = View();
  if (!view) return;
  const CPlektrixDoc& doc = Doc();
  const int s = view->m_cursor.m_string;
  const int p = view->m_cursor.m_position;
  const CNote* note = doc.m_song.NoteAt(p, s);
  if (!note || s < 1 || s > kStringCount) return;
  PreviewRequest r;
  r.device = doc.m_midiDevice;
  r.setup.push_back(midi::Program(doc.m_midiInstrument));
  r.setup.push_back(midi::Controller(midi::kCcPan, doc.m_midiPan));
  r.setup.push_back(midi::Controller(midi::kCcReverb, doc.m_midiReverb));
  r.setup.push_back(midi::Controller(midi::kCcChorus, doc.m_midiChorus));
  // Strings count from 1 and the pitches from 0. Fret 3 gives the open string's pitch plus 3; a
  // negative fret has no pitch and sends -1.
  r.key = note->m_fret >= 0 ? OpenStringPitches(doc.m_song)[static_cast<std::size_t>(s - 1)] + note->m_fret : -1;
  r.velocity = doc.m_midiVolume;
  // Slightly shorter on each further string: 501 for string 1, 500 for string 2.
  r.holdMs = 501 - (s - 1);
  m_preview.Play(std::move(r));
}

void CPlaybackController::MidiPreferences() {
  CPlektrixView* view = View();
  if (!view) return;
  CPlektrixDoc& doc = Doc();
  CMidiPrefsDlg dlg(deviceNames(), m_app.Frame());
  dlg.m_device = doc.m_midiDevice;
  dlg.m_instrument = doc.m_midiInstrument;
  dlg.m_volume = doc.m_midiVolume;
  dlg.m_pan = doc.m_midiPan;
  dlg.m_reverb = doc.m_midiReverb;
  dlg.m_chorus = doc.m_midiChorus;
  dlg.m_tempo = doc.m_midiTempo;
  dlg.m_playOnEntry = view->m_playOnEntry;
  dlg.m_ringNotes = doc.m_midiRingNotes != 0;
  dlg.m_loopPlay = doc.m_midiLoopPlay != 0;
  dlg.m_durationIndex = CMidiPrefsDlg::DurationIndex(doc.m_noteDuration);
  dlg.m_soundfont = StoredSoundfont();
  // Loaded here because runDialog may be replaced by one that never shows the dialog, and OK reads
  // the controls.
  dlg.LoadControls();
  // Cancel returns before anything is copied back to the song, the view or the settings.
  if (!runDialog(dlg)) return;

  doc.m_midiDevice = dlg.m_device;
  doc.m_midiInstrument = dlg.m_instrument;
  view->m_playOnEntry = dlg.m_playOnEntry;
  doc.m_midiVolume = dlg.m_volume;
  doc.m_midiPan = dlg.m_pan;
  doc.m_midiReverb = dlg.m_reverb;
  doc.m_midiChorus = dlg.m_chorus;
  doc.m_midiTempo = dlg.m_tempo;
  doc.m_midiRingNotes = dlg.m_ringNotes ? 1 : 0;
  doc.m_midiLoopPlay = dlg.m_loopPlay ? 1 : 0;
  // The dialog holds a list index and the song a code, so index 3 is stored as 8. The view's
  // current duration follows it.
  doc.m_noteDuration = CMidiPrefsDlg::DurationCode(dlg.m_durationIndex);
  view->m_curDuration = doc.m_noteDuration;
  // The soundfont is a user setting, not part of the song; the outputs are replaced only when it
  // has changed.
  if (dlg.m_soundfont != StoredSoundfont()) {
    StoreSoundfont(dlg.m_soundfont);
    // The synthesizer loads the new soundfont when it is next used.
    if (!m_customFactory) m_connection.SetFactory(SystemOutputFactory(dlg.m_soundfont.toStdString()));
  }
}

void CPlaybackController::ExportMidi() {
  m_app.ExportTo(QStringLiteral(".mid"), QStringLiteral("MIDI files (*.mid *.midi)"),
                 [this](const std::string& path, std::string& error) {
                   // Of the practice options only the effects choice is passed on; speed and
                   // count-in do not reach the file.
                   return ExportMidiFile(Doc(), path, error, m_practice.playEffects);
                 });
}

void CPlaybackController::ExportAudio() {
  m_app.ExportTo(QStringLiteral(".wav"), QStringLiteral("WAV audio files (*.wav)"),
                 [this](const std::string& path, std::string& error) {
                   QApplication::setOverrideCursor(Qt::WaitCursor);
                   const bool ok =
                       ExportAudioFile(Doc(), path, StoredSoundfont().toStdString(), error, m_practice.playEffects);
                   // Restored before returning, because ExportTo shows its error message after
                   // this writer ends and the wait cursor would still be up.
                   QApplication::restoreOverrideCursor();
                   return ok;
                 });
}
