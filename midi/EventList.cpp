#include "midi/EventList.h"

#include <bitset>
#include <cmath>

#include "midi/MidiOutput.h"
#include "model/PlektrixDoc.h"

namespace {

// A pass that takes no time at all still takes this long, so a loop over
// silent positions does not spin.
constexpr std::int64_t kEmptyPassNs = 50'000'000;
// Enough passes for the tempo and repeat state to settle into a cycle.
constexpr int kMaxLoopPasses = 16;
// A safety net against pathological repeat counts: the list stays bounded.
constexpr std::size_t kMaxEvents = 2'000'000;

// Everything the rest of a playback depends on at the moment a loop goes
// back to its start; two equal states play the same from there on.
struct LoopState {
  int tempo = 0;
  bool inRepeat = false;
  bool pendingJump = false;
  int passCount = 0;
  int resume = 0;
  int repeats = 1;
  std::bitset<128> sounding;

  bool operator==(const LoopState& o) const {
    return tempo == o.tempo && inRepeat == o.inRepeat && pendingJump == o.pendingJump &&
           passCount == o.passCount && resume == o.resume && repeats == o.repeats && sounding == o.sounding;
  }
};

struct LoopMark {
  LoopState state;
  std::size_t index;
  std::int64_t timeNs;
};

class Builder {
 public:
  Builder(const CPlektrixDoc& doc, const PlaybackStart& start) : m_doc(doc), m_start(start) {}

  CEventList Build();

 private:
  std::int64_t Now() const { return static_cast<std::int64_t>(std::llround(m_clockNs)); }
  void Emit(PlaybackEvent::Kind kind, std::uint32_t message, int value, int position, int string = 0) {
    PlaybackEvent e;
    e.timeNs = Now();
    e.kind = kind;
    e.message = message;
    e.value = value;
    e.position = position;
    e.string = string;
    m_list.events.push_back(e);
  }
  void Send(std::uint32_t message, int position, int string = 0) {
    Emit(PlaybackEvent::kMessage, message, 0, position, string);
  }
  void NoteOff(int key, int position) {
    Send(midi::NoteOff(key), position, m_string[static_cast<std::size_t>(key)]);
  }
  // Controller 123, preceded by a note-off for every key it silences so that
  // a port or a file reader that ignores the controller ends them too.
  void AllNotesOff(int position) {
    for (int key = 0; key < 128; ++key)
      if (m_state.sounding.test(static_cast<std::size_t>(key))) NoteOff(key, position);
    m_state.sounding.reset();
    Send(midi::Controller(midi::kCcAllNotesOff, 0), position);
  }
  void Strike(int key, int position, int string) {
    if (key < 0 || key > 127) return;
    // A key struck again while it sounds ends first, so every note-on has
    // its own note-off.
    if (m_state.sounding.test(static_cast<std::size_t>(key))) NoteOff(key, position);
    Send(midi::NoteOn(key, m_doc.m_midiVolume), position, string);
    m_state.sounding.set(static_cast<std::size_t>(key));
    m_string[static_cast<std::size_t>(key)] = string;
  }
  void SetTempo(int tempo, int position) {
    if (tempo != m_lastTempoEmitted) {
      Emit(PlaybackEvent::kTempo, 0, tempo, position);
      m_lastTempoEmitted = tempo;
    }
  }
  // Returns true when the playback goes on from the returned loop start.
  bool LoopBack(int target, int position);

  const CPlektrixDoc& m_doc;
  PlaybackStart m_start;
  CEventList m_list;
  LoopState m_state;
  long double m_clockNs = 0;
  int m_lastTempoEmitted = -1;
  std::vector<LoopMark> m_marks;
  // The string each sounding key was struck on.
  std::array<int, 128> m_string{};
};

bool Builder::LoopBack(int target, int position) {
  // A pass whose state was seen before repeats that pass for ever.
  for (const LoopMark& mark : m_marks) {
    if (mark.state == m_state) {
      m_list.loopIndex = mark.index;
      m_list.loopStartNs = mark.timeNs;
      m_list.loopEndNs = Now();
      return false;
    }
  }
  if (static_cast<int>(m_marks.size()) >= kMaxLoopPasses) {
    const LoopMark& last = m_marks.back();
    m_list.loopIndex = last.index;
    m_list.loopStartNs = last.timeNs;
    m_list.loopEndNs = Now();
    return false;
  }
  m_marks.push_back(LoopMark{m_state, m_list.events.size(), Now()});
  // The tempo is repeated at each pass start so that the loop body holds it.
  m_lastTempoEmitted = -1;
  if (m_state.tempo > 0) SetTempo(m_state.tempo, position);
  Emit(PlaybackEvent::kCursorTo, 0, target, position);
  AllNotesOff(position);
  return true;
}

CEventList Builder::Build() {
  const CStave& song = m_doc.m_song;
  const int count = song.GetPositionCount();
  const bool selection = m_start.mode == PlayMode::Selection;
  const bool loop = m_start.allowLoop && m_doc.m_midiLoopPlay != 0;
  const bool ring = m_doc.m_midiRingNotes != 0;
  const int numStrings = std::min<int>(m_doc.m_song.m_numStrings, kStringCount);
  const auto pitch = OpenStringPitches(song);

  m_list.cursorString = m_start.cursorString;
  m_list.endMark = selection ? m_start.selLast : m_start.cursorPosition;

  std::vector<std::uint32_t> setup;
  AppendSetupMessages(m_doc, setup);
  for (std::uint32_t m : setup) Send(m, -1);
  if (count <= 0) return m_list;

  int p = 0;
  int selFirst = std::clamp(m_start.selFirst, 0, count - 1);
  int selLast = std::clamp(m_start.selLast, selFirst, count - 1);
  switch (m_start.mode) {
    case PlayMode::FromCursor:
      p = std::clamp(m_start.cursorPosition, 0, count - 1);
      break;
    case PlayMode::Selection:
      p = selFirst;
      Emit(PlaybackEvent::kCursorTo, 0, p, -1);
      break;
    case PlayMode::Song:
      p = 0;
      Emit(PlaybackEvent::kCursorTo, 0, 0, -1);
      break;
  }
  int q = selFirst;

  while (m_list.events.size() < kMaxEvents) {
    bool sounded = false;
    bool started = false;
    bool jumped = false;
    bool finished = false;
    int d = 4;
    for (int i = 1; i <= numStrings; ++i) {
      const CNote* n = song.NoteAt(p, i);
      if (!n) continue;
      // A file may hold any number here; none may divide by zero.
      d = std::max<int>(1, n->m_duration);
      if (n->HasEffectTag(CTempo::kTag)) m_state.tempo = n->GetTempo();
      if (m_state.tempo <= 0) m_state.tempo = m_doc.m_midiTempo;
      SetTempo(m_state.tempo, p);
      if (n->HasEffectTag(CSeparatorRepeatStart::kTag)) {
        m_state.resume = p + 1 < count ? p + 1 : p;
        m_state.inRepeat = true;
        m_state.repeats = n->GetRepeatCount();
      } else if (n->HasEffectTag(CSeparatorRepeatEnd::kTag)) {
        if (m_state.inRepeat) {
          m_state.pendingJump = true;
          ++m_state.passCount;
        }
      } else {
        if (n->m_fret >= 0 && !n->m_ghost) {
          if (!started && !ring) AllNotesOff(p);
          started = true;
          Strike(pitch[static_cast<std::size_t>(i - 1)] + n->m_fret, p, i);
        } else if (n->m_fret == kFretMuffled) {
          Emit(PlaybackEvent::kMuffled, 0, pitch[static_cast<std::size_t>(i - 1)], p, i);
        }
        if (n->m_fret >= -1) sounded = true;
      }
    }
    if (sounded) m_clockNs += static_cast<long double>(60e9L) / (static_cast<long double>(d) * m_state.tempo);

    int g = p + 1;
    if (m_state.inRepeat && m_state.pendingJump) {
      m_state.pendingJump = false;
      if (m_state.passCount < m_state.repeats) {
        g = m_state.resume;
        Emit(PlaybackEvent::kCursorTo, 0, g, p);
        jumped = true;
      } else {
        m_state.passCount = 0;
        m_state.inRepeat = false;
      }
    } else if (selection && (q == selLast || g >= count)) {
      if (selFirst == selLast && !sounded) m_clockNs += kEmptyPassNs;
      g = selFirst;
      q = selFirst;
      if (!LoopBack(g, p)) break;
      jumped = true;
    } else if (g >= count) {
      if (loop) {
        if (p == m_list.endMark && !sounded) m_clockNs += kEmptyPassNs;
        g = 0;
        if (!LoopBack(g, p)) break;
        jumped = true;
      } else {
        finished = true;
      }
    } else if (selection) {
      ++q;
    }
    if (finished) break;
    if (!jumped) Emit(PlaybackEvent::kCursorNext, 0, g, p);
    p = g;
  }
  m_list.endNs = Now();
  if (!m_list.Loops()) {
    // The last notes end with the song.
    for (int key = 0; key < 128; ++key)
      if (m_state.sounding.test(static_cast<std::size_t>(key))) NoteOff(key, -1);
  }
  return m_list;
}

}  // namespace

int TuningNameKey(const std::string& name) {
  const int semitone = NoteNameSemitone(name);
  // E (semitone 4) is 64, the names below it down to F a semitone each.
  return semitone < 0 ? -1 : 64 - (4 - semitone + 12) % 12;
}

std::array<int, kStringCount> OpenStringPitches(const CStave& song) {
  std::array<int, kStringCount> keys{};
  for (int i = 0; i < kStringCount; ++i) {
    const CGtrString* s = song.GetString(i + 1);
    int key = s ? TuningNameKey(s->m_noteName) : -1;
    // Names the tuning page never offers sound as E.
    if (key < 0) key = 64;
    if (i > 0)
      while (key > keys[static_cast<std::size_t>(i - 1)]) key -= 12;
    keys[static_cast<std::size_t>(i)] = key;
  }
  return keys;
}

std::int64_t PositionDurationNs(int durationCode, int tempo) {
  durationCode = std::max(1, durationCode);
  tempo = std::max(1, tempo);
  return static_cast<std::int64_t>(std::llround(60e9L / (static_cast<long double>(durationCode) * tempo)));
}

void AppendSetupMessages(const CPlektrixDoc& doc, std::vector<std::uint32_t>& out) {
  out.push_back(midi::Controller(midi::kCcPan, doc.m_midiPan));
  out.push_back(midi::Controller(midi::kCcReverb, doc.m_midiReverb));
  out.push_back(midi::Controller(midi::kCcChorus, doc.m_midiChorus));
  out.push_back(midi::Program(doc.m_midiInstrument));
}

void AppendResetMessages(std::vector<std::uint32_t>& out) {
  out.push_back(midi::Controller(midi::kCcPan, 0));
  out.push_back(midi::Controller(midi::kCcReverb, 0));
  out.push_back(midi::Controller(midi::kCcChorus, 0));
}

void AppendClosingMessages(std::bitset<16> usedChannels, std::vector<std::uint32_t>& out) {
  AppendResetMessages(out);
  for (int channel = 1; channel < 16; ++channel) {
    if (!usedChannels.test(static_cast<std::size_t>(channel))) continue;
    const int cc = 0xB0 | channel;
    out.push_back(midi::Pack(cc, midi::kCcPan, 0));
    out.push_back(midi::Pack(cc, midi::kCcReverb, 0));
    out.push_back(midi::Pack(cc, midi::kCcChorus, 0));
    out.push_back(midi::Pack(cc, 1, 0));
    out.push_back(midi::Pack(0xE0 | channel, 0, 64));
  }
}

std::bitset<16> UsedChannels(const CEventList& list) {
  std::bitset<16> used;
  for (const PlaybackEvent& e : list.events)
    if (e.kind == PlaybackEvent::kMessage) used.set(static_cast<std::size_t>(midi::Status(e.message) & 0x0F));
  return used;
}

CEventList BuildEventList(const CPlektrixDoc& doc, const PlaybackStart& start) { return Builder(doc, start).Build(); }
