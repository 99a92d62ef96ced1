// The playback worker and the note preview against the recorder: order and
// times of what reaches the output, stopping, and device failures.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "midi/NotePreview.h"
#include "midi/PlaybackEngine.h"
#include "midi/RecorderOutput.h"
#include "tests/midi/SongFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

class EngineTest : public SongTest {
 protected:
  // The factory opens a recorder for device 0 and nothing for any other index. The recorders share
  // one CRecording, which the fixture also holds, so a test can read it after an output is gone.
  EngineTest()
      : recording(std::make_shared<CRecording>()),
        connection([this](int index) -> std::unique_ptr<IMidiOutput> {
          if (index != 0) return nullptr;
          return std::make_unique<CRecorderOutput>(recording);
        }) {}

  // Plays list to the end (or until stopAfterMs) and returns what arrived.
  struct Outcome {
    bool opened = false;
    std::string error;
    std::vector<PlaybackEvent> cursor;
  };
  Outcome PlayToEnd(const CEventList& list, int device = 0) {
    Outcome out;
    std::promise<void> done;
    CPlaybackEngine::Callbacks cb;
    cb.cursor = [&out](const PlaybackEvent& e) { out.cursor.push_back(e); };
    // These callbacks hold references to out and done, so StopAndWait must finish before this
    // function returns. The done callback may run once per Start: a second set_value would throw.
    cb.done = [&](bool opened, const std::string& error) {
      out.opened = opened;
      out.error = error;
      done.set_value();
    };
    engine.Start(list, device, cb);
    // EXPECT, because ASSERT cannot be used in a function that returns a value, and because
    // StopAndWait has to run even after a timeout.
    EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    engine.StopAndWait();
    return out;
  }

  std::shared_ptr<CRecording> recording;
  CMidiConnection connection;
  // Declared after connection, which it refers to, so it is destroyed first.
  CPlaybackEngine engine{connection};
};

TEST_F(EngineTest, SendsTheListAtItsTimesThenSilencesAndResets) {
  // Tempo 400 keeps the run short. Going by the 30 s whole note at tempo 2 in the next test, a
  // whole note takes 150 ms here, and 1/16 + 1/16 + 1/8 makes 37.5 ms.
  doc->m_midiTempo = 400;
  Note(16, 1, 0);
  Chord(16, {{1, 3}, {2, 1}});
  Note(8, 2, 0);
  EndMark();
  const CEventList list = Build();
  const Outcome out = PlayToEnd(list);
  EXPECT_TRUE(out.opened);

  std::vector<std::uint32_t> expected;
  for (const TimedMessage& m : MessagesOf(list)) expected.push_back(m.message);
  AppendResetMessages(expected);
  const auto got = recording->Messages();
  std::vector<std::uint32_t> gotMessages;
  for (const RecordedMessage& r : got) gotMessages.push_back(r.message);
  EXPECT_EQ(gotMessages, expected);

  // Each message no earlier than its deadline and not much later.
  const auto want = MessagesOf(list);
  const std::int64_t t0 = got.front().timeNs;
  for (std::size_t i = 0; i < want.size(); ++i) {
    // Times are relative to the arrival of the first message, which may itself be late. If it
    // comes 0.1 ms late and the next one on time, that one seems 0.1 ms early, so 0.2 ms of slack
    // is allowed.
    EXPECT_GE(got[i].timeNs - t0 + 200'000, want[i].timeNs) << i;
    EXPECT_LT(got[i].timeNs - t0, want[i].timeNs + 20 * kMs) << i;
  }
  // The cursor moves arrive in the list's order.
  ASSERT_FALSE(out.cursor.empty());
  EXPECT_EQ(out.cursor.front().kind, PlaybackEvent::kCursorTo);
  EXPECT_EQ(out.cursor.size(), 1u + static_cast<std::size_t>(Last()));
}

TEST_F(EngineTest, StopEndsAWholeNoteAtTempoTwoAtOnce) {
  doc->m_midiTempo = 2;  // a whole note lasts 30 s
  Note(1, 6, 3);
  EndMark();
  std::promise<std::int64_t> done;
  CPlaybackEngine::Callbacks cb;
  // The time is taken inside the callback, so a delay in waking the test thread does not count
  // towards the 20 ms.
  cb.done = [&done](bool, const std::string&) { done.set_value(NowNs()); };
  engine.Start(Build(), 0, cb);
  ASSERT_TRUE(recording->WaitForCount(6, 5000));
  ASSERT_TRUE(engine.IsRunning());
  const std::int64_t stopAt = NowNs();
  engine.Stop();
  auto f = done.get_future();
  // ASSERT, because f.get() below would block for good if the callback had not run.
  ASSERT_EQ(f.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_LT(f.get() - stopAt, 20 * kMs);
  engine.StopAndWait();
  EXPECT_FALSE(engine.IsRunning());
  // The sounding note ends, then the closing controllers.
  const auto got = recording->Messages();
  ASSERT_EQ(got.size(), 10u);
  // Six messages arrived before the stop, so the last four are its own. Key 43 is fret 3 on string
  // 6, whose open E is 40.
  EXPECT_EQ(got[6].message, midi::NoteOff(43));
  EXPECT_EQ(got[7].message, midi::Controller(10, 0));
  EXPECT_EQ(got[8].message, midi::Controller(91, 0));
  EXPECT_EQ(got[9].message, midi::Controller(93, 0));
}

TEST_F(EngineTest, StopAndWaitDuringALoopingSelection) {
  Note(16, 1, 0);
  EndMark();
  std::atomic<int> cursorMoves{0};
  CPlaybackEngine::Callbacks cb;
  cb.cursor = [&cursorMoves](const PlaybackEvent&) { ++cursorMoves; };
  engine.Start(Build(PlayMode::Selection, 0, 0, 0), 0, cb);
  // Three passes of 37.5 ms, at least.
  ASSERT_TRUE(recording->WaitForCount(4 + 3 * 3, 5000));
  const auto t = Clock::now();
  engine.StopAndWait();
  EXPECT_LT(Clock::now() - t, std::chrono::milliseconds(20));
  EXPECT_GE(cursorMoves.load(), 3);
  EXPECT_FALSE(engine.IsRunning());
}

TEST_F(EngineTest, ADeviceThatDoesNotOpenReportsWhy) {
  Note(4, 1, 0);
  EndMark();
  recording->failOpen = true;
  Outcome out = PlayToEnd(Build());
  EXPECT_FALSE(out.opened);
  EXPECT_EQ(out.error, "recorder refused");
  out = PlayToEnd(Build(), 3);  // no such device
  EXPECT_FALSE(out.opened);
  EXPECT_NE(out.error.find("does not exist"), std::string::npos);
  EXPECT_EQ(recording->Count(), 0u);
}

TEST_F(EngineTest, PreviewSoundsAtOnceAndANewNoteEndsThePrevious) {
  CNotePreview preview(connection);
  PreviewRequest r;
  r.setup = {midi::Program(0)};
  r.key = 64;
  r.holdMs = 10'000;
  preview.Play(r);
  ASSERT_TRUE(recording->WaitForCount(2, 2000));
  // The first note would sound for 10 s, so its end in the list below comes from the second Play
  // and not from its own time running out.
  r.key = 67;
  r.holdMs = 20;
  preview.Play(r);
  preview.WaitIdle();
  std::vector<std::uint32_t> got;
  for (const RecordedMessage& m : recording->Messages()) got.push_back(m.message);
  const std::vector<std::uint32_t> expected = {
      midi::Program(0), midi::NoteOn(64, 100),   midi::NoteOn(64, 0),      midi::Controller(10, 0),
      midi::Controller(91, 0), midi::Controller(93, 0), midi::Program(0), midi::NoteOn(67, 100),
      midi::NoteOn(67, 0),     midi::Controller(10, 0), midi::Controller(91, 0), midi::Controller(93, 0)};
  EXPECT_EQ(got, expected);
  // An empty place sounds nothing but still sets up the device.
  recording->Clear();
  r.key = -1;
  preview.Play(r);
  preview.WaitIdle();
  // The four messages are the program change and the three closing controllers, with no note-on or
  // note-off.
  EXPECT_EQ(recording->Count(), 4u);
}

}  // namespace
