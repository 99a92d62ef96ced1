#pragma once
// Practice playback: transformations of an event list, all off by default so
// that playback stays exactly as the song plays it.
//  - speed 50..150 %: every time scaled, the song's tempo markers untouched;
//  - count-in: one bar of four clicks on the percussion channel first;
//  - played effects: each string on its own channel (1..7) so that bends
//    and glides move only their string; bends, releases and pre-bends as
//    pitch bends of their step, slides as glides, hammer-ons and pull-offs
//    without a new attack, vibrato as modulation, harmonics an octave up,
//    palm muting and muffled notes short and quiet, tremolo picking as
//    repeated notes.
#include "midi/EventList.h"

class CPlektrixDoc;

struct PracticeOptions {
  int speedPercent = 100;  // 50..150
  bool countIn = false;
  bool playEffects = false;

  bool IsPlain() const { return speedPercent == 100 && !countIn && !playEffects; }
};

constexpr int kMinSpeedPercent = 50;
constexpr int kMaxSpeedPercent = 150;
constexpr int kSpeedStep = 5;

// The percussion keys of the count-in: the first beat accented.
constexpr int kCountInAccentKey = 76;  // hi wood block
constexpr int kCountInKey = 77;        // low wood block

// Pitch-wheel range set on every string channel, in semitones.
constexpr int kBendRangeSemitones = 12;

// Steps of a bend text as the bend dialog writes them ("Full", "1/2",
// "1 1/2", "2"): whole tones; 0 for a text it cannot read.
double BendSteps(const std::string& text);

CEventList ApplyPractice(CEventList list, const CPlektrixDoc& doc, const PracticeOptions& options);
