#pragma once
// The timed list of everything a playback does: MIDI messages, the cursor
// moves that follow the music and the tempo in force. It is built from the
// document on the user-interface thread when a playback starts, so the
// playback worker never reads the document; MIDI and audio export are built
// from the same list, so what is heard is what is exported.
//
// A list covers one playback from its start. A looping playback (Play
// selection, or loop playback on) holds a lead-in and one loop body: after
// the last event the player goes back to loopIndex, loopEndNs - loopStartNs
// later. Later stages (practice speed, count-in, played effects) transform
// or extend the list; times are absolute and exact.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Stave.h"

class CPlektrixDoc;

struct PlaybackEvent {
  enum Kind : std::uint8_t {
    kMessage,     // a short message to send (midi::Pack)
    kCursorTo,    // put the cursor on position `value`, same string, and refresh
    kCursorNext,  // the "Next position" movement
    kTempo,       // the tempo in force from here, `value` beats per minute (not sent)
    kMuffled,     // a muffled note on `string` (open key in `value`); silent, not sent
  };
  std::int64_t timeNs = 0;
  Kind kind = kMessage;
  std::uint32_t message = 0;
  int value = 0;
  // The song position whose playing produced the event (-1: none).
  int position = -1;
  // The string (1..7) of a note's messages, 0 for the others.
  int string = 0;

  bool operator==(const PlaybackEvent& o) const {
    return timeNs == o.timeNs && kind == o.kind && message == o.message && value == o.value &&
           position == o.position && string == o.string;
  }
};

enum class PlayMode { Song, FromCursor, Selection };

// What a playback starts from: the command and the view's state at that time.
struct PlaybackStart {
  PlayMode mode = PlayMode::Song;
  int cursorPosition = 0;
  int cursorString = 1;
  int selFirst = 0;  // selection mode only, both included
  int selLast = 0;
  // Export plays the song once whatever the loop setting.
  bool allowLoop = true;
};

constexpr std::size_t kNoLoop = static_cast<std::size_t>(-1);

struct CEventList {
  std::vector<PlaybackEvent> events;
  // End of a playback that does not loop: the last position's time is over.
  std::int64_t endNs = 0;
  // The loop body is events[loopIndex..end); it starts at loopStartNs and
  // the next pass of it starts at loopEndNs.
  std::size_t loopIndex = kNoLoop;
  std::int64_t loopStartNs = 0;
  std::int64_t loopEndNs = 0;
  // The worker's end mark: selLast in selection mode, else the cursor.
  int endMark = 0;
  int cursorString = 1;

  bool Loops() const { return loopIndex != kNoLoop; }
};

// Open-string MIDI keys of the song's strings in list order (string 1 first):
// each string sounds lower than the one above it.
std::array<int, kStringCount> OpenStringPitches(const CStave& song);
// The key of one tuning name ("E", "C#", ...), 64 for "E" down to 53 for "F";
// -1 for a name outside the twelve.
int TuningNameKey(const std::string& name);

// A quarter (code 4) at 100 beats per minute: 150 ms. Exact, in nanoseconds.
std::int64_t PositionDurationNs(int durationCode, int tempo);

CEventList BuildEventList(const CPlektrixDoc& doc, const PlaybackStart& start);

// The opening and closing messages of every playback and preview.
void AppendSetupMessages(const CPlektrixDoc& doc, std::vector<std::uint32_t>& out);
void AppendResetMessages(std::vector<std::uint32_t>& out);
// The end of every playback: the reset messages, then, for each channel
// beyond the first that was used (played effects, count-in), the same three
// controllers, modulation off and the pitch wheel centred.
void AppendClosingMessages(std::bitset<16> usedChannels, std::vector<std::uint32_t>& out);
// The channels the messages of a list use.
std::bitset<16> UsedChannels(const CEventList& list);
