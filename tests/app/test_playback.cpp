// Playback in the application: the Play commands and the view's state, the
// cursor that follows, stopping when the document is replaced, device
// failures, the typed-note preview, the MIDI preferences and the exports.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include "AppFixture.h"
#include "app/MidiPrefsDlg.h"
#include "midi/InstrumentNames.h"
#include "midi/Practice.h"
#include "view/CommandIds.h"

namespace {

// Runs the application's playback, preview, MIDI preferences and export commands and checks the
// messages that reach a recorder, the view's state and the texts shown to the user. A test usually
// sets up notes and a tempo, triggers a command, waits, and then reads what was sent. Playing has
// two sides, the view's state and a worker that may run on after Stop, so a test must wait for
// both before it relies on a finished run. Dialogs and file questions are answered by functions or
// queued names set beforehand.
class PlaybackTest : public AppTest {
 protected:
  // Processes events until the playback has ended (or timeoutMs passed).
  bool WaitIdle(int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    // Both sides are checked because the view can be idle while the worker is still finishing.
    // qWait() keeps the event loop turning, so cursor steps are delivered during the wait.
    while ((View()->IsPlaying() || m_app->Playback()->IsRunning()) && t.elapsed() < timeoutMs)
      QTest::qWait(5);
    // Delivers what was posted just before the loop ended.
    QApplication::processEvents();
    return !View()->IsPlaying();
  }
  // Keeps the recorded order, so tests may index the result or look at its last entry.
  std::vector<std::uint32_t> Sent() const {
    std::vector<std::uint32_t> out;
    for (const RecordedMessage& m : m_recording->Messages()) out.push_back(m.message);
    return out;
  }
  // Tells only that the message occurs, not when or how often.
  static bool Has(const std::vector<std::uint32_t>& v, std::uint32_t m) {
    return std::find(v.begin(), v.end(), m) != v.end();
  }
};

TEST_F(PlaybackTest, PlaySongFollowsWithTheCursorAndEndsIdle) {
  // A beat lasts 60000 / 400 = 150 ms, which keeps the run short.
  Doc().m_midiTempo = 400;
  TypeNotes();  // three positions and the end position
  View()->UpdateCursorFlags();
  EXPECT_TRUE(View()->MidiAvailable());
  EXPECT_TRUE(View()->m_playOnEntry);
  // Starts from the far end, so the song must go back to position 0 by itself.
  Trigger(cmd::kLast);
  Trigger(cmd::kPlaySong);
  EXPECT_TRUE(View()->IsPlaying());
  // Refreshes the actions now instead of waiting for the idle update.
  Frame()->UpdateCommandStates();
  EXPECT_TRUE(Frame()->Action(cmd::kStop)->isEnabled());
  EXPECT_FALSE(Frame()->Action(cmd::kPlaySong)->isEnabled());
  EXPECT_FALSE(Frame()->Action(cmd::kFileOpen)->isEnabled());
  ASSERT_TRUE(WaitIdle());
  // Back to position 0 at the start, then one step per position.
  EXPECT_EQ(View()->m_cursor.m_position, 3);
  EXPECT_FALSE(View()->m_playFromCursor);
  const auto sent = Sent();
  // Open string 1 is 64 and open string 6 is 40, so frets 5 and 12 sound as 69 and 52.
  EXPECT_TRUE(Has(sent, midi::NoteOn(64 + 5, 100)));
  EXPECT_TRUE(Has(sent, midi::NoteOn(40 + 12, 100)));
  // Nothing may follow this controller message.
  EXPECT_EQ(sent.back(), midi::Controller(93, 0));
}

TEST_F(PlaybackTest, PlaySelectionLoopsUntilStop) {
  TypeNotes();
  Doc().m_midiTempo = 400;
  // Positions 1 and 2 selected.
  View()->m_cursor.m_position = 1;
  View()->m_cursor.m_column = 1;
  CTabSelection& sel = View()->m_selection;
  // The end is copied from the anchor and then moved two position widths to the right, which
  // covers positions 1 and 2. The asserts below confirm this hand-made geometry before it is used.
  sel.AnchorAtCursor(View()->Layout(), View()->m_cursor);
  sel.m_endPage = sel.m_anchorPage;
  sel.m_endSlot = sel.m_anchorSlot;
  sel.m_endX = sel.m_anchorX + 2 * Doc().m_positionWidth;
  ASSERT_EQ(sel.FirstPosition(View()->Layout()), 1);
  ASSERT_EQ(sel.LastPosition(View()->Layout()), 2);
  Trigger(cmd::kPlaySelection);
  EXPECT_TRUE(View()->m_playSelection);
  // The visible selection is dropped at the start, while the flag above keeps the mode.
  EXPECT_FALSE(View()->m_selection.HasSelection());
  // Three passes of the two positions at least: 7 (start) + 3 x 4 + 2.
  ASSERT_TRUE(m_recording->WaitForCount(21, 3000));
  QApplication::processEvents();
  const int pos = View()->m_cursor.m_position;
  // The loop is caught at an arbitrary moment, so either position is right.
  EXPECT_TRUE(pos == 1 || pos == 2) << pos;
  Trigger(cmd::kStop);
  // The view's flags change at once on Stop; the worker is waited for afterwards.
  EXPECT_FALSE(View()->IsPlaying());
  EXPECT_FALSE(View()->m_playSelection);
  ASSERT_TRUE(WaitIdle());
}

TEST_F(PlaybackTest, ReplacingTheDocumentStopsAndWaitsFirst) {
  Doc().m_midiTempo = 2;  // a whole note lasts 30 s
  Doc().EnterFret(0, 6, 3, 1);
  Trigger(cmd::kPlaySong);
  // Makes sure the worker is in the middle of the song before it is stopped.
  ASSERT_TRUE(m_recording->WaitForCount(6, 3000));
  Doc().SetModifiedFlag(false);
  QElapsedTimer t;
  t.start();
  Trigger(cmd::kStop);  // Stop first, then New at once: the worker may still run
  m_app->FileNew();
  // Far below the 30 s of the note, so the worker's wait must be broken off, not sat out.
  EXPECT_LT(t.elapsed(), 200);
  EXPECT_FALSE(m_app->Playback()->IsRunning());
  EXPECT_FALSE(View()->IsPlaying());
  const auto sent = Sent();
  // String 6 at fret 3 is 40 + 3 = 43; a note cut short must still be released.
  EXPECT_TRUE(Has(sent, midi::NoteOff(43)));
  // Cursor requests of the old song never reach the new one.
  QTest::qWait(20);
  // The wait above gives a late cursor request the chance to arrive and be noticed.
  EXPECT_EQ(View()->m_cursor.m_position, 0);
}

TEST_F(PlaybackTest, ADeviceThatFailsShowsBothLinesAndTheViewGoesOn) {
  TypeNotes();
  // Must be set before the command, which tries to open the device.
  m_recording->failOpen = true;
  Trigger(cmd::kPlaySong);
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(m_user->stops.size(), 1);
  // The first line is the general error, the second the recorder's own reason.
  EXPECT_EQ(m_user->stops[0], QStringLiteral("Error opening MIDI device.\nrecorder refused"));
  Frame()->UpdateCommandStates();
  EXPECT_TRUE(Frame()->Action(cmd::kPlaySong)->isEnabled());
}

TEST_F(PlaybackTest, TypedNoteSoundsAtOnceOnItsString) {
  Activate();
  Trigger(cmd::kNextString);
  Trigger(cmd::kNextString);  // string 3, open G = 55
  QTest::keyClick(View(), Qt::Key_7);
  ASSERT_TRUE(m_recording->WaitForCount(5, 2000));
  const auto sent = Sent();
  EXPECT_EQ(sent[0], midi::Program(0));
  // Fret 7 on the open G gives 55 + 7 = 62.
  EXPECT_EQ(sent[4], midi::NoteOn(62, 100));
  m_app->Playback()->Preview().End();
  // Needed before reading entry 5, so that the ending message has been recorded.
  m_app->Playback()->Preview().WaitIdle();
  // In MIDI a note-on with velocity 0 ends the note.
  EXPECT_EQ(Sent()[5], midi::NoteOn(62, 0));

  // Off in the preferences: typing is silent.
  m_recording->Clear();
  View()->m_playOnEntry = false;
  QTest::keyClick(View(), Qt::Key_5);
  QTest::qWait(20);
  // The short wait gives an unwanted sound time to show up.
  EXPECT_EQ(m_recording->Count(), 0u);
}

TEST_F(PlaybackTest, MidiPreferencesApplyOnOkOnly) {
  auto* pb = m_app->Playback();
  // Fixed names make the list independent of the machine's real devices.
  pb->deviceNames = [] { return QStringList{"Built-in synthesizer", "Port A", "Port B"}; };
  // The dialog shows such a code as its last entry, but the document keeps 3 after Cancel and gets
  // 16 only after OK.
  Doc().m_noteDuration = 3;  // not a valid code
  Doc().SetModifiedFlag(false);
  QStringList seenDevices;
  int shownDuration = -1;
  // Stands in for showing the dialog: it gets the filled controls, and its return value plays the
  // part of OK or Cancel.
  pb->runDialog = [&](CMidiPrefsDlg& dlg) {
    for (int i = 0; i < dlg.DeviceList()->count(); ++i) seenDevices << dlg.DeviceList()->itemText(i);
    shownDuration = dlg.DurationList()->currentIndex();
    EXPECT_EQ(dlg.InstrumentList()->count(), 128);
    EXPECT_EQ(dlg.InstrumentList()->itemText(0), QStringLiteral("Acoustic Grand Piano"));
    EXPECT_EQ(dlg.InstrumentList()->itemText(127), QStringLiteral("Gunshot"));
    dlg.DeviceList()->setCurrentIndex(2);
    dlg.InstrumentList()->setCurrentIndex(29);
    dlg.VolumeSlider()->setValue(77);
    dlg.TempoEdit()->setValue(180);
    dlg.PlayOnEntryBox()->setChecked(false);
    return false;  // Cancel
  };
  Trigger(cmd::kMidiPreferences);
  EXPECT_EQ(seenDevices, (QStringList{"Built-in synthesizer", "Port A", "Port B"}));
  EXPECT_EQ(shownDuration, 4);  // "Sixteenth"
  EXPECT_EQ(Doc().m_midiDevice, 0);
  EXPECT_EQ(Doc().m_midiVolume, 100);
  EXPECT_EQ(Doc().m_noteDuration, 3);
  EXPECT_TRUE(View()->m_playOnEntry);

  QStringList messages;
  pb->runDialog = [&](CMidiPrefsDlg& dlg) {
    dlg.showMessage = [&](const QString& m) { messages << m; };
    dlg.DeviceList()->setCurrentIndex(2);
    dlg.InstrumentList()->setCurrentIndex(29);
    dlg.VolumeSlider()->setValue(77);
    dlg.PlayOnEntryBox()->setChecked(false);
    // The control itself must be able to hold 401 and 1, since StoreControls() does the range
    // check.
    dlg.TempoEdit()->setValue(401);
    EXPECT_FALSE(dlg.StoreControls());  // stays open
    dlg.TempoEdit()->setValue(1);
    EXPECT_FALSE(dlg.StoreControls());
    dlg.TempoEdit()->setValue(400);
    // With 400 in the field the check passes, so this run ends as OK.
    return dlg.StoreControls();
  };
  Trigger(cmd::kMidiPreferences);
  EXPECT_EQ(messages, QStringList(2, QStringLiteral("Please enter an integer between 2 and 400.")));
  EXPECT_EQ(Doc().m_midiDevice, 2);
  EXPECT_EQ(Doc().m_midiInstrument, 29);
  EXPECT_EQ(Doc().m_midiVolume, 77);
  EXPECT_EQ(Doc().m_midiTempo, 400);
  EXPECT_EQ(Doc().m_noteDuration, 16);
  EXPECT_EQ(View()->m_curDuration, 16);
  EXPECT_FALSE(View()->m_playOnEntry);
  // The flag was cleared before the first run, and neither run may set it.
  EXPECT_FALSE(Doc().IsModified());
}

TEST(MidiPrefsDlg, DurationCodesAndSpellings) {
  // Codes outside the list, here 3 and 0, fall back to index 4.
  const std::pair<int, int> codes[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 4}, {3, 4}, {0, 4}};
  for (auto [code, index] : codes) EXPECT_EQ(CMidiPrefsDlg::DurationIndex(code), index) << code;
  const int expectedCodes[] = {1, 2, 4, 8, 16, 16};
  // Index 5 lies past the last entry and also gives 16.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(CMidiPrefsDlg::DurationCode(i), expectedCodes[i]);
  // Program numbers counted from 1, as the list is known.
  const std::pair<int, const char*> names[] = {
      {15, "Tubuler Bells"},     {32, "Guitar Harmonics"}, {45, "Tremelo Strings"}, {51, "Synth Strings 1"},
      {52, "Synth Strings 2"},   {56, "Orchestral Hit"},   {63, "Synth Brass 1"},   {64, "Synth Brass 2"},
      {73, "Picolo"},            {87, "Lead 7 (fiths)"},   {110, "Bag Pipe"},       {25, "Acoustic Guitar (nylon)"},
      {30, "Overdriven Guitar"}, {31, "Distortion Guitar"}};
  // The table counts from 1 and InstrumentName() from 0, so number 25 asks for 24. Names are
  // compared letter for letter.
  for (auto [number, name] : names) EXPECT_STREQ(InstrumentName(number - 1), name);
}

TEST_F(PlaybackTest, ExportCommandsWriteTheFilesTheUserNames) {
  TypeNotes();
  // Each export takes one queued name. This one has no extension, and the file is expected with
  // .mid added.
  m_user->fileNames.push_back(File(QStringLiteral("riff")));
  Trigger(cmd::kExportMidi);
  QFile mid(File(QStringLiteral("riff.mid")));
  ASSERT_TRUE(mid.open(QIODevice::ReadOnly));
  // A standard MIDI file begins with these four bytes.
  EXPECT_TRUE(mid.read(4) == "MThd");
  EXPECT_EQ(m_user->saveSuggestions.back(), QStringLiteral("Untitled.mid"));

  // An unwritable place is reported, not ignored.
  m_user->fileNames.push_back(File(QStringLiteral("no/such/dir/riff.mid")));
  Trigger(cmd::kExportMidi);
  EXPECT_EQ(m_user->stops.size(), 1);
  // The message names the file as typed, accents and all.
  const QString accented = File(QString::fromUtf8("no/such/Caf\xc3\xa9.mid"));
  m_user->fileNames.push_back(accented);
  Trigger(cmd::kExportMidi);
  // The message from the earlier failure is still in the list, so this one is the second.
  ASSERT_EQ(m_user->stops.size(), 2);
  EXPECT_TRUE(m_user->stops[1].startsWith(accented)) << m_user->stops[1].toStdString();
}

TEST_F(PlaybackTest, PracticeSettingsAreCommandsAndApplyToTheNextPlayback) {
  auto* pb = m_app->Playback();
  auto* box = Frame()->findChild<QSpinBox*>(QStringLiteral("speed"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->value(), 100);
  Frame()->UpdateCommandStates();
  // The speed is already 100, so there is nothing to reset.
  EXPECT_FALSE(Frame()->Action(cmd::kSpeedNormal)->isEnabled());
  Trigger(cmd::kSpeedFaster);
  EXPECT_EQ(pb->Speed(), 105);
  EXPECT_EQ(box->value(), 105);
  // Box and playback follow each other: the command above moved the box, and here the box sets the
  // speed.
  box->setValue(50);
  EXPECT_EQ(pb->Speed(), 50);
  Frame()->UpdateCommandStates();
  // 50 is the lowest speed, so Slower is refused.
  EXPECT_FALSE(Frame()->Action(cmd::kSpeedSlower)->isEnabled());
  Trigger(cmd::kSpeedNormal);
  EXPECT_EQ(box->value(), 100);

  EXPECT_FALSE(Frame()->Action(cmd::kCountIn)->isChecked());
  Trigger(cmd::kCountIn);
  Frame()->UpdateCommandStates();
  EXPECT_TRUE(Frame()->Action(cmd::kCountIn)->isChecked());
  Doc().m_midiTempo = 400;  // four clicks of 150 ms
  TypeNotes();
  Trigger(cmd::kPlaySong);
  EXPECT_FALSE(box->isEnabled());
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(box->isEnabled());
  const auto sent = Sent();
  // Three of the four clicks carry velocity 90. Status 0x99 is a note-on on channel 10.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), midi::Pack(0x99, kCountInKey, 90)), 3);

  // The exports follow "Play effects" only: the strings' own channels.
  Trigger(cmd::kPlayEffects);
  m_user->fileNames.push_back(File(QStringLiteral("fx.mid")));
  Trigger(cmd::kExportMidi);
  QFile mid(File(QStringLiteral("fx.mid")));
  ASSERT_TRUE(mid.open(QIODevice::ReadOnly));
  const QByteArray bytes = mid.readAll();
  // The length is given because the second byte is zero and would otherwise end the string. C5 is
  // a program change on the sixth channel.
  EXPECT_TRUE(bytes.contains(QByteArray("\xC5\x00", 2)));  // program change on string 6's channel
}

}  // namespace
