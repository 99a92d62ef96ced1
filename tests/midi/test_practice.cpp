// Practice playback: speed, count-in and played effects, as transformations
// of the event list; off, the list is the song's own.
#include <gtest/gtest.h>

#include "midi/Practice.h"
#include "tests/midi/SongFixture.h"

namespace {

class PracticeTest : public SongTest {
 protected:
  CEventList Practice(PracticeOptions o, PlayMode mode = PlayMode::Song) {
    return ApplyPractice(Build(mode), *doc, o);
  }
  template <typename E>
  void Effect(int pos, int string, E effect) {
    std::unique_ptr<CEffect> e = std::make_unique<E>(std::move(effect));
    ASSERT_TRUE(Song().NoteAt(pos, string)->AddEffect(e));
  }
  static std::vector<TimedMessage> On(const CEventList& l, int status, int data1 = -1) {
    std::vector<TimedMessage> out;
    for (const TimedMessage& m : MessagesOf(l))
      if (midi::Status(m.message) == status && (data1 < 0 || midi::Data1(m.message) == data1)) out.push_back(m);
    return out;
  }
};

TEST(Practice, BendTexts) {
  const std::pair<const char*, double> cases[] = {{"\xBC", 0.25}, {"\xBD", 0.5},  {"\xBE", 0.75}, {"Full", 1},
                                                  {"1 \xBD", 1.5}, {"2", 2},      {"2 \xBE", 2.75}, {"1 1/2", 1.5},
                                                  {"\xC2\xBD", 0.5}, {"", 0}};
  for (auto [text, steps] : cases) EXPECT_DOUBLE_EQ(BendSteps(text), steps) << text;
}

TEST_F(PracticeTest, OffLeavesTheListAsItIs) {
  Note(4, 1, 0);
  Effect(0, 1, CVibrato());
  EndMark();
  EXPECT_EQ(Practice(PracticeOptions{}).events, Build().events);
}

TEST_F(PracticeTest, SpeedScalesEveryTimeAndCountInAddsABarOfClicks) {
  Note(4, 1, 0);
  Note(4, 1, 2);
  EndMark();
  PracticeOptions slow;
  slow.speedPercent = 50;
  const CEventList half = Practice(slow);
  EXPECT_EQ(NoteOnsOf(half)[1].first, 300 * kMs);
  EXPECT_EQ(half.endNs, 900 * kMs);
  // The song's tempo is untouched: only times change.
  EXPECT_EQ(MessagesOf(half).size(), MessagesOf(Build()).size());

  PracticeOptions count;
  count.countIn = true;
  const CEventList c = Practice(count);
  const auto clicks = On(c, 0x99);
  ASSERT_EQ(clicks.size(), 4u);
  EXPECT_EQ(midi::Data1(clicks[0].message), kCountInAccentKey);
  EXPECT_EQ(clicks[3].timeNs, 3 * 600 * kMs);  // beats of the starting tempo, 100
  EXPECT_EQ(On(c, 0x89).size(), 4u);
  // The set-up comes first; the song follows a bar later.
  EXPECT_EQ(MessagesOf(c)[0].message, midi::Controller(10, 64));
  EXPECT_EQ(NoteOnsOf(c)[4].first, 2400 * kMs);

  count.speedPercent = 150;
  EXPECT_EQ(On(Practice(count), 0x99)[1].timeNs, 400 * kMs);
}

TEST_F(PracticeTest, CountInKeepsALoopBehindIt) {
  Note(4, 1, 0);
  EndMark();
  PracticeOptions count;
  count.countIn = true;
  const CEventList plain = Build(PlayMode::Selection, 0, 0, 0);
  const CEventList c = Practice(count, PlayMode::Selection);
  ASSERT_TRUE(c.Loops());
  EXPECT_EQ(c.loopStartNs, plain.loopStartNs + 2400 * kMs);
  EXPECT_EQ(c.loopEndNs - c.loopStartNs, plain.loopEndNs - plain.loopStartNs);
  EXPECT_EQ(c.events[c.loopIndex], (PlaybackEvent{plain.events[plain.loopIndex].timeNs + 2400 * kMs,
                                                  plain.events[plain.loopIndex].kind, 0,
                                                  plain.events[plain.loopIndex].value,
                                                  plain.events[plain.loopIndex].position, 0}));
}

TEST_F(PracticeTest, PlayedEffectsOnEachStringsChannel) {
  PracticeOptions fx;
  fx.playEffects = true;
  const int bend = Note(4, 3, 7);  // G string, key 62
  Effect(bend, 3, CBend("Full"));
  const int harm = Note(4, 1, 12);
  Effect(harm, 1, CHarmonicNatural());
  const int pm = Note(4, 6, 0);
  Effect(pm, 6, CPalmMute());
  const int ho = Note(4, 6, 2);
  Effect(ho, 6, CHammerOn());
  const int vib = Note(4, 2, 5);
  Effect(vib, 2, CVibratoWide());
  const int trem = Note(4, 4, 0);
  Effect(trem, 4, CTremolo());
  Chord(4, {{5, kFretMuffled}});
  EndMark();
  const CEventList l = Practice(fx);

  // The bend: string 3 on channel 3 (status nibble 2), a whole tone up by
  // half the quarter, the wheel back at the centre for the next note there.
  const auto bends = On(l, 0xE2);
  ASSERT_GE(bends.size(), 8u);
  const auto top = bends[7];
  EXPECT_EQ(top.timeNs, 75 * kMs);
  EXPECT_EQ(midi::Data1(top.message) | (midi::Data2(top.message) << 7), 8192 + 1365);  // 2 of 12 semitones
  EXPECT_EQ(On(l, 0x92, 62).front().timeNs, 0);
  // The harmonic an octave up on channel 1.
  EXPECT_EQ(On(l, 0x90, 64 + 24).size(), 1u);
  // Palm muting: quieter and ended after 120 ms; the hammer-on without a
  // full attack.
  const auto low = On(l, 0x95, 40);
  ASSERT_EQ(low.size(), 1u);
  EXPECT_EQ(midi::Data2(low[0].message), 60);
  EXPECT_EQ(On(l, 0x85, 40).front().timeNs, 300 * kMs + 120 * kMs);
  EXPECT_EQ(midi::Data2(On(l, 0x95, 42).front().message), 45);
  // Wide vibrato as modulation for the note's length.
  const auto mod = On(l, 0xB1, 1);
  ASSERT_EQ(mod.size(), 2u);
  EXPECT_EQ(midi::Data2(mod[0].message), 120);
  EXPECT_EQ(midi::Data2(mod[1].message), 0);
  // Tremolo picking: the open D struck again and again within its quarter.
  EXPECT_GE(On(l, 0x93, 50).size(), 4u);
  // The muffled note: a short quiet thud on string 5.
  const auto thud = On(l, 0x94, 45);
  ASSERT_EQ(thud.size(), 1u);
  EXPECT_EQ(midi::Data2(thud[0].message), 30);
  // Messages in time order, every channel's set-up made.
  const auto all = MessagesOf(l);
  for (std::size_t i = 1; i < all.size(); ++i) ASSERT_LE(all[i - 1].timeNs, all[i].timeNs) << i;
  for (int ch = 0; ch < 7; ++ch) EXPECT_EQ(On(l, 0xC0 | ch).size(), 1u) << ch;
}

}  // namespace
