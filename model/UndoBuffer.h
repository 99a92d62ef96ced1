#pragma once
// Undo records, newest first, at most kMaxRecords. There is no redo.
#include <deque>
#include <memory>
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
};

struct UndoResult {
  int position = 0;
  int string = -1;  // -1: keep the cursor's string
};

class CUndoBuffer {
 public:
  static constexpr int kMaxRecords = 201;

  void Save(const CStave& song, int first, int last, int string, int kind);
  UndoResult Undo(CStave& song);  // requires CanUndo()
  void Clear();
  bool CanUndo() const { return !m_records.empty(); }
  int GetCount() const { return static_cast<int>(m_records.size()); }
  const CUndoRecord* Newest() const { return m_records.empty() ? nullptr : m_records.front().get(); }

 private:
  std::deque<std::unique_ptr<CUndoRecord>> m_records;  // front is the newest
};
