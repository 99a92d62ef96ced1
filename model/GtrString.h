#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Note.h"

class CArchive;

// The twelve names a string's tuning takes, by semitone above C.
inline constexpr const char* kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// The semitone above C of a tuning name, or -1 when name is none of them.
inline int NoteNameSemitone(const std::string& name) {
  for (int i = 0; i < 12; ++i)
    if (name == kNoteNames[i]) return i;
  return -1;
}

// One string of the song: its tuning and one note per position.
class CGtrString {
 public:
  static constexpr const char* kClassName = "CGtrString";
  static constexpr int kSchema = 0;

  CGtrString() = default;
  CGtrString(int number, bool withNote, int duration);
  CGtrString(const CGtrString&) = delete;
  CGtrString& operator=(const CGtrString&) = delete;

  int GetNoteCount() const { return static_cast<int>(m_notes.size()); }
  CNote* NoteAt(int index);  // nullptr outside the string
  const CNote* NoteAt(int index) const;

  bool RemovePositions(int first, int last);
  bool RemovePreviousPosition(int pos);
  void ClearAll();
  void ReplaceNote(int index, const CNote& note);
  void CopyRangeTo(int first, int last, CGtrString& dest) const;
  bool InsertCopiesInto(int pos, CGtrString& dest) const;
  void AppendPosition(int duration);
  void InsertPosition(int pos, int fret, bool after, int duration);

  void Serialize(CArchive& ar);

  std::int32_t m_number = 0;
  std::string m_noteName;
  std::vector<std::unique_ptr<CNote>> m_notes;
};
