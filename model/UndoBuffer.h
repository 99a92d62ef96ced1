#pragma once
// Undo records, newest first, at most kMaxRecords, and the redo steps that
// taking them back leaves behind. A new record empties the redo list.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "model/GtrString.h"

class CStave;

enum UndoKind {
  kUndoInsertion = 0,
  kUndoChange = 1,
  kUndoRemoval = 2,
  kUndoRemovePrevious = 3,
  kUndoColumnInsertion = 4,
};

class CUndoRecord {
 public:
  std::vector<std::unique_ptr<CGtrString>> m_strings;  // copies; empty for kind 0
  int m_first = 0;
  int m_last = 0;
  int m_kind = kUndoInsertion;
  int m_string = -1;
  // What the change was, for the menus ("paste" gives "Undo paste"); empty
  // when nobody named it.
  std::string m_label;
};

struct UndoResult {
  int position = 0;
  int string = -1;  // -1: keep the cursor's string
};

// What one Undo changed, so that Redo can put it back: on every string the
// notes that stood at m_at before the Undo, and how many notes the Undo left
// in their place. The records the Undo took go back onto the undo list.
class CRedoStep {
 public:
  struct Slice {
    int at = 0;      // where on the string
    int undone = 0;  // notes the Undo left there, to be replaced
    std::vector<std::unique_ptr<CNote>> before;  // the notes that stood there
  };
  std::vector<Slice> m_slices;                          // one per string, in list order
  std::vector<std::unique_ptr<CUndoRecord>> m_records;  // newest first
  UndoResult m_result;
};

class CUndoBuffer {
 public:
  static constexpr int kMaxRecords = 201;

  void Save(const CStave& song, int first, int last, int string, int kind);
  UndoResult Undo(CStave& song);  // requires CanUndo()
  // Repeats the change the newest Undo took back; the cursor goes where that
  // Undo put it. Requires CanRedo().
  UndoResult Redo(CStave& song);
  void Clear();
  void ClearRedo() { m_redo.clear(); }
  bool CanUndo() const { return !m_records.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  int GetCount() const { return static_cast<int>(m_records.size()); }
  int GetRedoCount() const { return static_cast<int>(m_redo.size()); }
  const CUndoRecord* Newest() const { return m_records.empty() ? nullptr : m_records.front().get(); }

  // Names the change made by a command: every unnamed record saved since
  // SaveCount() returned mark gets label.
  std::uint64_t SaveCount() const { return m_saves; }
  void LabelSince(std::uint64_t mark, const std::string& label);
  std::string UndoLabel() const { return m_records.empty() ? std::string() : m_records.front()->m_label; }
  std::string RedoLabel() const;

 private:
  std::deque<std::unique_ptr<CUndoRecord>> m_records;  // front is the newest
  std::deque<std::unique_ptr<CRedoStep>> m_redo;       // front is the newest
  std::uint64_t m_saves = 0;
};
