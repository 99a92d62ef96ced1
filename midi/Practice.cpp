/*
 * Turns an event list into the one to be played, in up to three passes whose order matters. The
 * effects pass reads the song's notes and measures them at the song's own tempo, so it comes
 * before the times are stretched; the count-in is stretched with the rest and so clicks at the
 * practice speed. EffectPlayer reads one list in order and appends to another, often with times
 * ahead of the event being read, then sorts the result and finds the loop point again. The wheel
 * position it keeps for each channel links one note's bend to the next.
 */
#include "midi/Practice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "midi/MidiOutput.h"
#include "model/PlektrixDoc.h"

namespace {

// Channels count from 0 here, so this is channel 10 of General MIDI, the percussion channel.
constexpr int kPercussionChannel = 9;
constexpr int kStringChannels = kStringCount;  // channels 0..6, string s on s - 1
constexpr std::int64_t kMs = 1'000'000;
constexpr int kRampSteps = 8;

// The channel is the low four bits of the status byte, which is the lowest byte of a packed
// message.
std::uint32_t OnChannel(std::uint32_t m, int channel) {
  return (m & ~0x0Fu) | static_cast<std::uint32_t>(channel & 0x0F);
}

// The wheel rests at 8192 and the value goes out as two 7-bit halves, low half first. With a range
// of 12, 2 semitones give 8192 + 1365 = 9557, sent as 85 and 74; anything beyond the range stops
// at its end.
std::uint32_t PitchBend(int channel, double semitones) {
  const double clamped = std::clamp(semitones / kBendRangeSemitones, -1.0, 1.0);
  const int value = std::clamp(8192 + static_cast<int>(std::lround(clamped * 8191)), 0, 16383);
  return midi::Pack(0xE0 | channel, value & 0x7F, value >> 7);
}

// Copying the source event keeps its position and string on the messages derived from it.
PlaybackEvent At(std::int64_t t, std::uint32_t message, const PlaybackEvent& from) {
  PlaybackEvent e = from;
  e.timeNs = t;
  e.kind = PlaybackEvent::kMessage;
  e.message = message;
  return e;
}

const CEffect* Find(const CNote& n, const char* tag) {
  for (const auto& e : n.m_effects)
    if (e->GetTag() == tag) return e.get();
  return nullptr;
}

// Serves one run: it keeps references to the list and the document, so both must outlive it.
class EffectPlayer {
 public:
  EffectPlayer(const CEventList& list, const CPlektrixDoc& doc) : m_in(list), m_doc(doc) {}
  CEventList Run();

 private:
  // Sends eight steps and ends exactly on b at from + length. The value a itself is not sent, so
  // the wheel must stand there already. A ramp from 0 to 2 semitones moves 0.25 at a time.
  void Ramp(std::int64_t from, std::int64_t length, int channel, double a, double b, const PlaybackEvent& src) {
    for (int k = 1; k <= kRampSteps; ++k)
      Add(At(from + length * k / kRampSteps, PitchBend(channel, a + (b - a) * k / kRampSteps), src));
    m_bend[static_cast<std::size_t>(channel)] = b;
  }
  void Add(const PlaybackEvent& e) { m_out.events.push_back(e); }
  void NoteOn(const PlaybackEvent& e, int tempo);
  // The key of the next note struck on the string after index i, or -1.
  int NextKeyOnString(std::size_t i, int string) const;

  const CEventList& m_in;
  const CPlektrixDoc& m_doc;
  CEventList m_out;
  // Input event being handled; NoteOn looks ahead from here for the target of a legato slide.
  std::size_t m_index = 0;
  // Semitones at which the messages made so far leave each channel's wheel, 0 being the centre.
  std::array<double, 16> m_bend{};
};

// Gives the key as the list has it, before any change an effect on that later note would make.
int EffectPlayer::NextKeyOnString(std::size_t i, int string) const {
  for (std::size_t j = i + 1; j < m_in.events.size(); ++j) {
    const PlaybackEvent& e = m_in.events[j];
    if (e.kind == PlaybackEvent::kMessage && e.string == string && midi::IsNoteOn(e.message))
      return midi::Data1(e.message);
  }
  return -1;
}

// Appends the wheel position, the strike and then whatever the effects add during the note. The
// note-off stays with the list, so everything added has to fit between t and t + dur.
void EffectPlayer::NoteOn(const PlaybackEvent& e, int tempo) {
  const int channel = e.string - 1;
  const CNote* note = m_doc.m_song.NoteAt(e.position, e.string);
  int key = midi::Data1(e.message);
  int velocity = midi::Data2(e.message);
  if (!note) {
    Add(At(e.timeNs, midi::Pack(0x90 | channel, key, velocity), e));
    return;
  }
  const CNote& n = *note;
  const std::int64_t t = e.timeNs;
  const std::int64_t dur = PositionDurationNs(n.m_duration, tempo);
  auto& bend = m_bend[static_cast<std::size_t>(channel)];

  if (n.HasEffectTag(CHarmonicNatural::kTag) || n.HasEffectTag(CHarmonicArtificial::kTag)) key = std::min(127, key + 12);
  // Reductions multiply: a velocity of 100 becomes 45 here and 27 if the note is palm-muted too.
  // The floor of 1 matters because a note-on with velocity 0 counts as a note-off.
  if (n.HasEffectTag(CHammerOn::kTag) || n.HasEffectTag(CPullOff::kTag)) velocity = std::max(1, velocity * 45 / 100);
  const bool palmMute = n.HasEffectTag(CPalmMute::kTag);
  if (palmMute) velocity = std::max(1, velocity * 60 / 100);

  // Where the wheel stands when the note starts.
  const double held = bend;
  // A plain note starts unbent, which undoes whatever the previous note left on the channel; only
  // a hold or a release carries on from there. Later cases override earlier ones.
  double startBend = 0;
  if (n.HasEffectTag(CBendHoldBend::kTag) || n.HasEffectTag(CBendRelease::kTag)) startBend = held;
  // Bend texts count whole tones, the wheel semitones, hence the factor 2.
  if (const CEffect* pre = Find(n, CBendPreBend::kTag)) startBend = 2 * BendSteps(pre->GetTextValue());
  if (const CEffect* pre = Find(n, CBendPreBendRelease::kTag)) startBend = 2 * BendSteps(pre->GetTextValue());
  const CEffect* slide = Find(n, CSlide::kTag);
  if (slide && slide->GetNumberValue() == 0) startBend = -2;  // up into the note from below
  // Added before the note-on of the same instant; the stable sort keeps that order, so the note
  // does not start at the old pitch.
  if (startBend != bend) {
    Add(At(t, PitchBend(channel, startBend), e));
    bend = startBend;
  }
  Add(At(t, midi::Pack(0x90 | channel, key, velocity), e));

  // bend refers to the slot that Ramp updates, so a later ramp starting from bend continues where
  // this one ended.
  if (const CEffect* b = Find(n, CBend::kTag)) Ramp(t, dur / 2, channel, bend, 2 * BendSteps(b->GetTextValue()), e);
  if (n.HasEffectTag(CBendPreBendRelease::kTag) || n.HasEffectTag(CBendRelease::kTag)) Ramp(t, dur / 2, channel, bend, 0, e);
  if (slide && slide->GetNumberValue() == 0) Ramp(t, dur / 4, channel, -2, 0, e);
  // Takes the last quarter and stops 1 ns early, so that the next note's own wheel message comes
  // after it.
  if (slide && slide->GetNumberValue() == 1) Ramp(t + dur * 3 / 4, dur / 4 - 1, channel, 0, -2, e);
  if (n.HasEffectTag(CLegatoSlide::kTag)) {
    const int next = NextKeyOnString(m_index, e.string);
    // The glide fills the last 40 % of the note. From key 57 to 60 the wheel climbs 3 semitones.
    if (next >= 0) Ramp(t + dur * 6 / 10, dur * 4 / 10 - 1, channel, bend, bend + (next - key), e);
  }
  // Controller 1 is the modulation wheel. It returns to 0 just before the note ends, so the next
  // note on the string starts without vibrato.
  if (n.HasEffectTag(CVibrato::kTag) || n.HasEffectTag(CVibratoWide::kTag)) {
    Add(At(t, midi::Pack(0xB0 | channel, 1, n.HasEffectTag(CVibratoWide::kTag) ? 120 : 60), e));
    Add(At(t + dur - 1, midi::Pack(0xB0 | channel, 1, 0), e));
  }
  if (n.HasEffectTag(CTremolo::kTag)) {
    // Eight strokes to a note, but none closer than 30 ms. A 500 ms note is struck again every
    // 62.5 ms, seven times; one of 100 ms only at 30 and 60 ms, since a stroke needs more than
    // half a step left.
    const std::int64_t step = std::max<std::int64_t>(dur / 8, 30 * kMs);
    for (std::int64_t at = t + step; at + step / 2 < t + dur; at += step) {
      Add(At(at, midi::Pack(0x80 | channel, key, 0), e));
      Add(At(at, midi::Pack(0x90 | channel, key, std::max(1, velocity * 85 / 100)), e));
    }
  }
  if (palmMute && dur > 120 * kMs) Add(At(t + 120 * kMs, midi::Pack(0x80 | channel, key, 0), e));
  // The note-offs of the list name the key as struck; a harmonic sounds an
  // octave up, so its own note-off goes with it at the end of the note.
  if (key != midi::Data1(e.message)) Add(At(t + dur - 1, midi::Pack(0x80 | channel, key, 0), e));
}

// The copy keeps the list's end and loop times; only its events are made anew.
CEventList EffectPlayer::Run() {
  m_out = m_in;
  m_out.events.clear();
  PlaybackEvent origin;
  // Each string's channel bends a full octave either way.
  for (int ch = 0; ch < kStringChannels; ++ch) {
    const int cc = 0xB0 | ch;
    // Controllers 101 and 100 select the bend range parameter, 6 and 38 set it to 12 semitones and
    // 0 cents, and the closing pair of 127 deselects it so that later data entry cannot change it.
    for (auto [number, value] : {std::pair{101, 0}, {100, 0}, {6, kBendRangeSemitones}, {38, 0}, {101, 127}, {100, 127}})
      Add(At(0, midi::Pack(cc, number, value), origin));
  }
  int tempo = m_doc.m_midiTempo;
  std::size_t loopOut = kNoLoop;
  for (m_index = 0; m_index < m_in.events.size(); ++m_index) {
    // Added messages shift the indices, so the loop point is noted as the first output event made
    // from the loop's first input event.
    if (m_index == m_in.loopIndex) loopOut = m_out.events.size();
    const PlaybackEvent& e = m_in.events[m_index];
    switch (e.kind) {
      case PlaybackEvent::kTempo:
        // Notes read from here on are measured at this tempo.
        tempo = e.value;
        Add(e);
        break;
      case PlaybackEvent::kMuffled: {
        // A muted thud: short and quiet.
        const int channel = e.string - 1;
        Add(At(e.timeNs, midi::Pack(0x90 | channel, e.value, 30), e));
        Add(At(e.timeNs + 40 * kMs, midi::Pack(0x80 | channel, e.value, 0), e));
        break;
      }
      case PlaybackEvent::kMessage:
        if (e.string > 0 && midi::IsNoteOn(e.message)) {
          NoteOn(e, tempo);
        } else if (e.string > 0) {
          Add(At(e.timeNs, OnChannel(e.message, e.string - 1), e));
        } else if ((midi::Status(e.message) & 0x0F) == 0) {
          // Set-up and all-notes-off reach every string's channel.
          for (int ch = 0; ch < kStringChannels; ++ch) Add(At(e.timeNs, OnChannel(e.message, ch), e));
        } else {
          Add(e);
        }
        break;
      default:
        Add(e);
        break;
    }
  }
  // Added messages lie ahead of the ones being read: back into time order,
  // messages of one instant in the order they were made.
  std::vector<std::size_t> order(m_out.events.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting indices rather than events lets the loop point be recognised at its new place.
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return m_out.events[a].timeNs < m_out.events[b].timeNs; });
  std::vector<PlaybackEvent> sorted;
  sorted.reserve(order.size());
  std::size_t loopIndex = kNoLoop;
  for (std::size_t i : order) {
    if (i == loopOut) loopIndex = sorted.size();
    sorted.push_back(m_out.events[i]);
  }
  m_out.events = std::move(sorted);
  m_out.loopIndex = m_in.Loops() ? loopIndex : kNoLoop;
  return m_out;
}

// The first tempo event sets the pace of the clicks, or defaultTempo if there is none. The bar has
// four beats whatever the song's metre.
CEventList AddCountIn(CEventList list, int defaultTempo) {
  int tempo = defaultTempo;
  for (const PlaybackEvent& e : list.events)
    if (e.kind == PlaybackEvent::kTempo) {
      tempo = e.value;
      break;
    }
  const std::int64_t beat = PositionDurationNs(1, std::max(1, tempo));
  const std::int64_t bar = 4 * beat;
  // The set-up messages at the very start stay first.
  std::size_t k = 0;
  while (k < list.events.size() && list.events[k].kind == PlaybackEvent::kMessage && list.events[k].timeNs == 0 &&
         list.events[k].position < 0 && list.events[k].string == 0)
    ++k;
  std::vector<PlaybackEvent> clicks;
  for (int i = 0; i < 4; ++i) {
    PlaybackEvent on;
    on.timeNs = i * beat;
    on.message = midi::Pack(0x90 | kPercussionChannel, i == 0 ? kCountInAccentKey : kCountInKey, i == 0 ? 110 : 90);
    PlaybackEvent off = on;
    // A click lasts at most half a beat, so even the last one ends before the shifted song begins
    // and the list stays in time order.
    off.timeNs += std::min<std::int64_t>(beat / 2, 100 * kMs);
    off.message = midi::Pack(0x80 | kPercussionChannel, midi::Data1(on.message), 0);
    clicks.push_back(on);
    clicks.push_back(off);
  }
  for (std::size_t i = k; i < list.events.size(); ++i) list.events[i].timeNs += bar;
  list.events.insert(list.events.begin() + static_cast<std::ptrdiff_t>(k), clicks.begin(), clicks.end());
  if (list.Loops()) {
    // Eight events were inserted, an on and an off for each click. This expects the loop point to
    // lie behind the set-up messages.
    list.loopIndex += clicks.size();
    list.loopStartNs += bar;
    list.loopEndNs += bar;
  }
  list.endNs += bar;
  return list;
}

// percent must not be 0. At 50 a time of 1 s becomes 2 s; rounding never swaps two events.
void Scale(CEventList& list, int percent) {
  auto scale = [percent](std::int64_t t) {
    return static_cast<std::int64_t>(std::llround(static_cast<long double>(t) * 100 / percent));
  };
  for (PlaybackEvent& e : list.events) e.timeNs = scale(e.timeNs);
  list.endNs = scale(list.endNs);
  list.loopStartNs = scale(list.loopStartNs);
  list.loopEndNs = scale(list.loopEndNs);
}

}  // namespace

// Reads a whole number, then a fraction: "1 1/2" gives 1 + 0.5 = 1.5. An unknown rest adds
// nothing.
double BendSteps(const std::string& text) {
  if (text == "Full") return 1;
  double steps = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') steps = steps * 10 + (text[i++] - '0');
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string rest = text.substr(i);
  // Windows-1252 as the song keeps it, UTF-8, or written out.
  if (rest == "\xBC" || rest == "\xC2\xBC" || rest == "1/4") steps += 0.25;
  if (rest == "\xBD" || rest == "\xC2\xBD" || rest == "1/2") steps += 0.5;
  if (rest == "\xBE" || rest == "\xC2\xBE" || rest == "3/4") steps += 0.75;
  return steps;
}

CEventList ApplyPractice(CEventList list, const CPlektrixDoc& doc, const PracticeOptions& options) {
  if (options.playEffects) list = EffectPlayer(list, doc).Run();
  if (options.countIn) list = AddCountIn(std::move(list), doc.m_midiTempo);
  // Out-of-range speeds are pulled to the nearest limit, so 400 plays at 150.
  const int speed = std::clamp(options.speedPercent, kMinSpeedPercent, kMaxSpeedPercent);
  if (speed != 100) Scale(list, speed);
  return list;
}
