/*
 * Lets a test build a song in memory and turn it into the event list for playback. The helpers
 * append positions to a song that starts with none and return the index of the new one, which
 * Tempo, and Build as cursor or selection, can take. A test adds its positions, closes with
 * EndMark and then calls Build. MessagesOf and NoteOnsOf reduce the resulting list to plain values
 * that can be compared.
 */
#pragma once
// A document whose song the test writes position by position.
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "midi/EventList.h"
#include "midi/MidiOutput.h"
#include "model/Effect.h"
#include "model/PlektrixDoc.h"
#include "tests/model/TempDirFixture.h"

class SongTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    doc = std::make_unique<CPlektrixDoc>();
    doc->OnNewDocument();
    // Removing what a new document starts with makes the first helper call's position number 0.
    // Until then Last() is -1.
    doc->m_song.RemoveAllPositions();
  }
  void TearDown() override {
    doc.reset();
    TempDirTest::TearDown();
  }
  CStave& Song() { return doc->m_song; }
  int Last() { return Song().GetPositionCount() - 1; }

  // A position of duration code d with the given (string, fret) notes.
  int Chord(int d, std::initializer_list<std::pair<int, int>> notes) {
    Song().AppendPosition(d);
    // Strings count from 1. Chord(16, {{1, 3}, {2, 1}}) puts fret 3 on string 1 and fret 1 on
    // string 2; the others stay as AppendPosition made them.
    for (auto [string, fret] : notes) Song().NoteAt(Last(), string)->m_fret = fret;
    return Last();
  }
  int Note(int d, int string, int fret) { return Chord(d, {{string, fret}}); }
  int Empty(int d = 4) { return Chord(d, {}); }
  // A column position (separator) holding effect on string 1.
  int Column(std::unique_ptr<CEffect> effect) {
    Song().AppendPosition(4);
    for (int s = 1; s <= kStringCount; ++s) Song().NoteAt(Last(), s)->m_fret = kFretColumn;
    Song().NoteAt(Last(), 1)->AddEffect(effect);
    return Last();
  }
  int RepeatStart(int count) { return Column(std::make_unique<CSeparatorRepeatStart>(count)); }
  int RepeatEnd() { return Column(std::make_unique<CSeparatorRepeatEnd>()); }
  void Tempo(int pos, int tempo) {
    std::unique_ptr<CEffect> e = std::make_unique<CTempo>(tempo);
    Song().NoteAt(pos, 1)->AddEffect(e);
  }
  // The empty end position every song ends with.
  void EndMark() { Empty(4); }

  CEventList Build(PlayMode mode = PlayMode::Song, int cursor = 0, int selFirst = 0, int selLast = 0) {
    // The list reflects the document as it stands now, so the tempo and notes must be set
    // beforehand.
    PlaybackStart s;
    s.mode = mode;
    s.cursorPosition = cursor;
    s.selFirst = selFirst;
    s.selLast = selLast;
    return BuildEventList(*doc, s);
  }

  std::unique_ptr<CPlektrixDoc> doc;
};

struct TimedMessage {
  std::int64_t timeNs;
  std::uint32_t message;
  bool operator==(const TimedMessage& o) const { return timeNs == o.timeNs && message == o.message; }
};

inline std::vector<TimedMessage> MessagesOf(const CEventList& list) {
  std::vector<TimedMessage> out;
  for (const PlaybackEvent& e : list.events)
    if (e.kind == PlaybackEvent::kMessage) out.push_back({e.timeNs, e.message});
  return out;
}

// Times of the note-ons of the list, in order.
inline std::vector<std::pair<std::int64_t, int>> NoteOnsOf(const CEventList& list) {
  std::vector<std::pair<std::int64_t, int>> out;
  for (const PlaybackEvent& e : list.events)
    if (e.kind == PlaybackEvent::kMessage && midi::IsNoteOn(e.message)) out.push_back({e.timeNs, midi::Data1(e.message)});
  return out;
}

// Nanoseconds in a millisecond: 20 * kMs is 20,000,000 ns.
constexpr std::int64_t kMs = 1'000'000;
