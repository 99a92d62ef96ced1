// The event list against the playing rules: pitches, durations, tempo,
// repeats, ringing, loops and what is silent.
#include <gtest/gtest.h>

#include "tests/midi/SongFixture.h"

namespace {

using midi::Controller;
using midi::NoteOff;
using midi::NoteOn;

TEST(Pitches, TuningNamesAndOpenStrings) {
  const std::pair<const char*, int> names[] = {{"E", 64}, {"D#", 63}, {"D", 62}, {"C#", 61}, {"C", 60}, {"B", 59},
                                               {"A#", 58}, {"A", 57}, {"G#", 56}, {"G", 55}, {"F#", 54}, {"F", 53},
                                               {"Bb", -1}, {"", -1}};
  for (auto [name, key] : names) EXPECT_EQ(TuningNameKey(name), key) << name;

  CStave song;
  song.Init(6, kMaxFret, true, 4);
  song.SetTuning({"E", "B", "G", "D", "A", "E", "A"});
  EXPECT_EQ(OpenStringPitches(song), (std::array<int, 7>{64, 59, 55, 50, 45, 40, 33}));
  // Each string below the one above it, however the names run.
  song.SetTuning({"D", "A", "F#", "D", "A", "D", "B"});
  EXPECT_EQ(OpenStringPitches(song), (std::array<int, 7>{62, 57, 54, 50, 45, 38, 35}));
}

class EventListTest : public SongTest {};

TEST_F(EventListTest, StartsWithControllersAndProgramThenNotesAtTheirKeys) {
  doc->m_midiPan = 30;
  doc->m_midiReverb = 40;
  doc->m_midiChorus = 5;
  doc->m_midiInstrument = 25;
  doc->m_midiVolume = 90;
  Note(4, 6, 3);
  EndMark();
  const auto msgs = MessagesOf(Build());
  ASSERT_GE(msgs.size(), 6u);
  EXPECT_EQ(msgs[0].message, Controller(10, 30));
  EXPECT_EQ(msgs[1].message, Controller(91, 40));
  EXPECT_EQ(msgs[2].message, Controller(93, 5));
  EXPECT_EQ(msgs[3].message, midi::Program(25));
  // Let notes ring is off: the notes still sounding go first.
  EXPECT_EQ(msgs[4].message, Controller(123, 0));
  EXPECT_EQ(msgs[5].message, NoteOn(43, 90));  // fret 3 on string 6
  // The note ends with the song: its quarter at tempo 100, then the empty
  // end position's.
  EXPECT_EQ(msgs.back(), (TimedMessage{300 * kMs, NoteOff(43)}));
}

TEST_F(EventListTest, DurationsAreExact) {
  struct Case {
    int code, tempo;
    std::int64_t ns;
  } cases[] = {{4, 100, 150'000'000}, {1, 100, 600'000'000}, {8, 120, 62'500'000}, {16, 400, 9'375'000},
               {16, 7, 535'714'286}};
  for (const Case& c : cases) EXPECT_EQ(PositionDurationNs(c.code, c.tempo), c.ns) << c.code << "@" << c.tempo;

  // A duration code read from a damaged file never divides by zero.
  EXPECT_EQ(PositionDurationNs(0, 100), 600'000'000);

  // 1000 eighths at 120 take exactly 62.5 s: no drift from rounding (the
  // end position adds its quarter).
  doc->m_midiTempo = 120;
  for (int i = 0; i < 1000; ++i) Note(8, 1, 0);
  EndMark();
  const CEventList list = Build();
  EXPECT_EQ(list.endNs, 62'625 * kMs);
  const auto ons = NoteOnsOf(list);
  ASSERT_EQ(ons.size(), 1000u);
  EXPECT_EQ(ons[1].first, 62'500'000);
  EXPECT_EQ(ons[999].first, 999 * 62'500'000LL);
}

TEST_F(EventListTest, TempoMarkersZeroFallsBackAndStaysAfterARepeat) {
  doc->m_midiTempo = 100;
  const int a = Note(4, 1, 0);
  Tempo(a, 200);  // 75 ms per quarter from here
  RepeatStart(2);
  Note(4, 1, 1);
  const int c = Note(4, 1, 2);
  Tempo(c, 0);    // 0: the default tempo, 150 ms
  const int d = Note(4, 1, 3);
  Tempo(d, 300);  // 50 ms
  RepeatEnd();
  Note(4, 1, 4);
  EndMark();
  const auto ons = NoteOnsOf(Build());
  std::vector<std::int64_t> gaps;
  for (std::size_t i = 1; i < ons.size(); ++i) gaps.push_back((ons[i].first - ons[i - 1].first) / kMs);
  // a 75, b 75 (200 in force), c 150 (0 falls back), d 50; second pass: b
  // keeps 300 from d, c falls back again, d 50; then the note after.
  ASSERT_EQ(ons.size(), 8u);
  EXPECT_EQ(gaps, (std::vector<std::int64_t>{75, 75, 150, 50, 50, 150, 50}));
  std::vector<int> keys;
  for (auto& on : ons) keys.push_back(on.second - 64);
  EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 3, 1, 2, 3, 4}));
}

TEST_F(EventListTest, RepeatsPlayTheirCountAndALoneRepeatEndIsIgnored) {
  RepeatEnd();  // nothing to go back to
  Note(4, 1, 0);
  RepeatStart(3);
  Note(4, 1, 1);
  Note(4, 1, 2);
  RepeatEnd();
  Note(4, 1, 3);
  EndMark();
  const CEventList list = Build();
  std::vector<int> keys;
  for (auto& on : NoteOnsOf(list)) keys.push_back(on.second - 64);
  EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 1, 2, 1, 2, 3}));
  // Each jump puts the cursor back on the position after the repeat start.
  int jumps = 0;
  for (const PlaybackEvent& e : list.events)
    if (e.kind == PlaybackEvent::kCursorTo && e.position >= 0) {
      EXPECT_EQ(e.value, 3);
      ++jumps;
    }
  EXPECT_EQ(jumps, 2);
  EXPECT_EQ(list.endNs, 9 * 150 * kMs);
  EXPECT_FALSE(list.Loops());
}

TEST_F(EventListTest, LetNotesRingDecidesWhenNotesAreSilenced) {
  Chord(4, {{1, 0}, {2, 1}, {3, 0}});
  Note(4, 1, 3);
  EndMark();
  auto allOffs = [](const CEventList& l) {
    int n = 0;
    for (const TimedMessage& m : MessagesOf(l)) n += m.message == Controller(123, 0);
    return n;
  };
  const CEventList off = Build();
  // One all-notes-off per sounding position, before its notes; the chord's
  // notes are silenced one by one before the next position.
  EXPECT_EQ(allOffs(off), 2);
  const auto msgs = MessagesOf(off);
  EXPECT_EQ(msgs[4].message, Controller(123, 0));
  EXPECT_EQ(msgs[5].message, NoteOn(64, 100));
  EXPECT_EQ(msgs[6].message, NoteOn(60, 100));
  EXPECT_EQ(msgs[7].message, NoteOn(55, 100));
  EXPECT_EQ(msgs[8], (TimedMessage{150 * kMs, NoteOff(55)}));

  doc->m_midiRingNotes = 1;
  const CEventList ring = Build();
  EXPECT_EQ(allOffs(ring), 0);
  // The chord rings on under the next note until the song ends.
  const auto r = MessagesOf(ring);
  int offsAtEnd = 0;
  for (const TimedMessage& m : r)
    if (midi::IsNoteOff(m.message)) {
      EXPECT_EQ(m.timeNs, 450 * kMs);
      ++offsAtEnd;
    }
  EXPECT_EQ(offsAtEnd, 4);
}

TEST_F(EventListTest, GhostNotesTakeTimeSilentlyMuffledAndColumnsTakeNone) {
  Note(4, 1, 5);
  Song().NoteAt(Last(), 1)->m_ghost = 1;
  Chord(4, {{1, kFretMuffled}, {2, kFretMuffled}, {3, kFretMuffled}, {4, kFretMuffled}, {5, kFretMuffled},
            {6, kFretMuffled}});
  Column(std::make_unique<CSeparatorBar>());
  Empty(8);
  Note(4, 1, 7);
  EndMark();
  const CEventList list = Build();
  const auto ons = NoteOnsOf(list);
  ASSERT_EQ(ons.size(), 1u);
  // ghost 150 + muffled 0 + bar 0 + empty eighth 75.
  EXPECT_EQ(ons[0], (std::pair<std::int64_t, int>{225 * kMs, 71}));
  // The cursor still walks over every position.
  int nexts = 0;
  for (const PlaybackEvent& e : list.events) nexts += e.kind == PlaybackEvent::kCursorNext;
  EXPECT_EQ(nexts, Last());
}

TEST_F(EventListTest, DamagedDurationsAndTemposStillPlay) {
  Note(4, 1, 0);
  Song().NoteAt(0, 1)->m_duration = 0;  // as a damaged file may hold on every string
  for (int s = 2; s <= kStringCount; ++s) Song().NoteAt(0, s)->m_duration = 0;
  Note(4, 1, 1);
  Tempo(1, -5);  // falls back like 0
  EndMark();
  const auto ons = NoteOnsOf(Build());
  ASSERT_EQ(ons.size(), 2u);
  EXPECT_EQ(ons[1].first, 600 * kMs);
  EXPECT_EQ(Build().endNs, 900 * kMs);
}

TEST_F(EventListTest, CursorFollowsFromTheStartOfEachMode) {
  for (int i = 0; i < 4; ++i) Note(4, 1, i);
  EndMark();
  const CEventList song = Build(PlayMode::Song, 2);
  ASSERT_EQ(song.events[4].kind, PlaybackEvent::kCursorTo);
  EXPECT_EQ(song.events[4].value, 0);
  EXPECT_EQ(NoteOnsOf(song).size(), 4u);

  const CEventList fromCursor = Build(PlayMode::FromCursor, 2);
  for (const PlaybackEvent& e : fromCursor.events) EXPECT_NE(e.kind, PlaybackEvent::kCursorTo);
  EXPECT_EQ(NoteOnsOf(fromCursor).front().second, 66);
  EXPECT_EQ(fromCursor.endMark, 2);
  EXPECT_EQ(fromCursor.endNs, 3 * 150 * kMs);
}

TEST_F(EventListTest, SelectionLoopsForEverWithAPauseWhenSilent) {
  Note(4, 1, 0);
  Note(4, 1, 1);
  Note(4, 1, 2);
  Column(std::make_unique<CSeparatorBar>());
  EndMark();
  const CEventList sel = Build(PlayMode::Selection, 0, 1, 2);
  ASSERT_TRUE(sel.Loops());
  EXPECT_EQ(sel.loopEndNs - sel.loopStartNs, 300 * kMs);
  // The loop body starts by putting the cursor on the first selected place
  // and silencing what sounds.
  EXPECT_EQ(sel.events[sel.loopIndex].kind, PlaybackEvent::kTempo);
  EXPECT_EQ(sel.events[sel.loopIndex + 1].kind, PlaybackEvent::kCursorTo);
  EXPECT_EQ(sel.events[sel.loopIndex + 1].value, 1);
  EXPECT_EQ(sel.endMark, 2);

  // A single column position takes no time; each pass pauses 50 ms.
  const CEventList column = Build(PlayMode::Selection, 0, 3, 3);
  ASSERT_TRUE(column.Loops());
  EXPECT_EQ(column.loopEndNs - column.loopStartNs, 50 * kMs);
  EXPECT_TRUE(NoteOnsOf(column).empty());
}

TEST_F(EventListTest, LoopPlaybackStartsAgainAtTheFirstPosition) {
  doc->m_midiLoopPlay = 1;
  Note(4, 1, 0);
  const int b = Note(4, 1, 1);
  Tempo(b, 200);
  EndMark();
  const CEventList list = Build(PlayMode::FromCursor, 1);
  ASSERT_TRUE(list.Loops());
  // Lead-in: b and the end position at 200; the loop passes keep 200 for
  // position 0 too.
  EXPECT_EQ(list.loopStartNs, 150 * kMs);
  EXPECT_EQ(list.loopEndNs - list.loopStartNs, 225 * kMs);
  const auto ons = NoteOnsOf(list);
  EXPECT_EQ(ons, (std::vector<std::pair<std::int64_t, int>>{{0, 65}, {150 * kMs, 64}, {225 * kMs, 65}}));

  // Export plays once whatever the setting.
  PlaybackStart once;
  once.allowLoop = false;
  EXPECT_FALSE(BuildEventList(*doc, once).Loops());
}

}  // namespace
