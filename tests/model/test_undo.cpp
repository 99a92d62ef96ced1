// Undo records made by the document's editing operations, and taking them
// back: the five kinds, the record limit, refusals and stale records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDirFixture.h"
#include "model/PlektrixDoc.h"

namespace {

struct HintCounter : IDocObserver {
  int hints = 0;
  void OnUpdate(int) override { ++hints; }
};

// The whole song as text: per string, each note's fret, ghost flag, duration
// and effect tags. Equal dumps mean nothing visible differs.
std::string Dump(const CStave& song) {
  std::string out;
  for (const auto& s : song.m_strings) {
    out += std::to_string(s->m_number) + ":";
    for (const auto& n : s->m_notes) {
      out += " " + std::to_string(n->m_fret);
      if (n->m_ghost) out += "g";
      out += "/" + std::to_string(n->m_duration);
      for (const auto& e : n->m_effects) out += "[" + e->GetTag() + "]";
      if (n->m_string != s->m_number) out += "(wrong string " + std::to_string(n->m_string) + ")";
    }
    out += "\n";
  }
  return out;
}

class UndoTest : public DocumentTest {
 protected:
  CUndoBuffer& undo() { return doc->m_undo; }
  // Types the given frets on string 1 of positions 0.. through the end
  // position, so the song ends with one empty position; then forgets the
  // records this made.
  void Type(const std::vector<int>& frets) {
    for (std::size_t p = 0; p < frets.size(); ++p) {
      const int f = frets[p];
      if (f >= 10) doc->EnterFret(static_cast<int>(p), 1, f / 10, 4);
      doc->EnterFret(static_cast<int>(p), 1, f % 10, 4);
    }
    undo().Clear();
  }
  void GrowToPageLimit() {
    while (doc->GetPageCount() < kMaxPages) song().AppendPosition(4);
  }
  int Fret(int pos, int string = 1) const { return doc->m_song.GetFret(pos, string); }

};

TEST_F(UndoTest, TwoDigitsMakeTwoChangeRecordsUndoneOneByOne) {
  Type({5, 6});  // positions 0 and 1 fretted, 2 the empty end
  doc->EnterFret(1, 3, 1, 4);
  doc->EnterFret(1, 3, 2, 4);
  ASSERT_EQ(Fret(1, 3), 12);
  ASSERT_EQ(undo().GetCount(), 2);
  EXPECT_EQ(undo().Newest()->m_kind, kUndoChange);

  // Undo leaves the modified flag alone and tells no view.
  HintCounter hints;
  doc->AddObserver(&hints);
  doc->SetModifiedFlag(false);

  UndoResult r = undo().Undo(song());
  EXPECT_EQ(Fret(1, 3), 1);
  EXPECT_EQ(r.position, 1);
  EXPECT_EQ(r.string, 3);
  r = undo().Undo(song());
  EXPECT_EQ(Fret(1, 3), kFretEmpty);
  EXPECT_EQ(r.position, 1);
  EXPECT_FALSE(undo().CanUndo());
  EXPECT_EQ(song().GetPositionCount(), 3);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(hints.hints, 0);
  doc->RemoveObserver(&hints);
}

TEST_F(UndoTest, TypingOnTheEndPositionIsUndoneByRemovingIt) {
  Type({3});
  doc->EnterFret(1, 2, 7, 8);
  ASSERT_EQ(song().GetPositionCount(), 3);
  EXPECT_EQ(undo().Newest()->m_kind, kUndoInsertion);

  const UndoResult r = undo().Undo(song());
  // The typed position goes; the empty one appended after it is the new end.
  EXPECT_EQ(song().GetPositionCount(), 2);
  EXPECT_EQ(Fret(1, 2), kFretEmpty);
  EXPECT_EQ(song().GetDurationAt(1), 8);
  EXPECT_EQ(r.position, 1);
  EXPECT_EQ(r.string, 2);
}

TEST_F(UndoTest, TypingOnTheEndPositionAtThePageLimitIsUndoneAsAChange) {
  GrowToPageLimit();
  const int end = doc->GetEndPosition();
  const int count = song().GetPositionCount();
  doc->EnterFret(end, 1, 7, 4);
  ASSERT_EQ(song().GetPositionCount(), count);  // nothing appended
  ASSERT_EQ(Fret(end), 7);
  // Nothing was inserted, and the end position is never removed: only a
  // change record can take the typing back.
  EXPECT_EQ(undo().Newest()->m_kind, kUndoChange);

  const UndoResult r = undo().Undo(song());
  EXPECT_EQ(song().GetPositionCount(), count);
  EXPECT_EQ(Fret(end), kFretEmpty);
  EXPECT_EQ(r.position, end);
}

TEST_F(UndoTest, RemovalIsUndoneByInsertingTheSavedPositions) {
  Type({1, 2, 3});
  const std::string before = Dump(song());
  doc->RemovePositions(0, 1);
  ASSERT_EQ(song().GetPositionCount(), 2);
  EXPECT_EQ(undo().Newest()->m_kind, kUndoRemoval);

  const UndoResult r = undo().Undo(song());
  EXPECT_EQ(Dump(song()), before);
  EXPECT_EQ(r.position, 1);  // the last removed position
  EXPECT_EQ(r.string, -1);
}

TEST_F(UndoTest, UndoneRemovalThatIncludedTheEndPositionLeavesOneMore) {
  Type({1, 2, 3});
  song().NoteAt(3, 1)->m_fret = 9;  // a fretted end position
  doc->RemovePositions(1, 3);
  // 1 and 2 removed, the end position cleared.
  ASSERT_EQ(song().GetPositionCount(), 2);
  ASSERT_EQ(Fret(1), kFretEmpty);

  const UndoResult r = undo().Undo(song());
  // The saved 1..3 go back before the cleared end position.
  ASSERT_EQ(song().GetPositionCount(), 5);
  const int expected[] = {1, 2, 3, 9, kFretEmpty};
  for (int p = 0; p < 5; ++p) EXPECT_EQ(Fret(p), expected[p]) << "position " << p;
  EXPECT_EQ(r.position, 3);
}

TEST_F(UndoTest, RemovalOfThePreviousPosition) {
  Type({1, 2, 3});
  const std::string before = Dump(song());
  doc->RemovePreviousPosition(2);
  ASSERT_EQ(Fret(1), 3);
  EXPECT_EQ(undo().Newest()->m_kind, kUndoRemovePrevious);
  EXPECT_EQ(undo().Newest()->m_first, 1);

  UndoResult r = undo().Undo(song());
  EXPECT_EQ(Dump(song()), before);
  EXPECT_EQ(r.position, 1);

  // At position 0 the record saves nothing (position -1) and restores nothing;
  // the cursor still gets a position that exists.
  doc->RemovePreviousPosition(0);
  ASSERT_TRUE(undo().CanUndo());
  EXPECT_EQ(undo().Newest()->m_first, -1);
  for (const auto& s : undo().Newest()->m_strings) EXPECT_EQ(s->GetNoteCount(), 0);
  r = undo().Undo(song());
  EXPECT_EQ(Dump(song()), before);
  EXPECT_EQ(r.position, 0);
}

TEST_F(UndoTest, InsertedColumnIsUndoneInOneStep) {
  Type({1, 2});
  doc->EnterFret(1, 4, 5, 4);  // one record that must survive
  const std::string before = Dump(song());
  const int records = undo().GetCount();

  // The view inserts a bar in three steps.
  ASSERT_TRUE(doc->InsertPosition(1, kFretEmpty, 4));
  std::unique_ptr<CEffect> bar = std::make_unique<CSeparatorBar>();
  ASSERT_TRUE(doc->AddEffect(bar, 1, 2, true));
  song().MarkColumn(CSeparatorBar(), 1, 2);
  ASSERT_TRUE(song().IsColumnAt(1));
  ASSERT_EQ(undo().GetCount(), records + 2);
  EXPECT_EQ(undo().Newest()->m_kind, kUndoColumnInsertion);

  const UndoResult r = undo().Undo(song());
  EXPECT_EQ(Dump(song()), before);
  EXPECT_EQ(undo().GetCount(), records);  // the insertion record went unapplied
  EXPECT_EQ(r.position, 1);
  EXPECT_EQ(r.string, 2);

  // The record that was under the pair is the next one taken back.
  undo().Undo(song());
  EXPECT_EQ(Fret(1, 4), kFretEmpty);
  EXPECT_EQ(Fret(1), 2);
}

TEST_F(UndoTest, RemovedEffectsAndColumnsComeBack) {
  Type({1, 2});
  std::unique_ptr<CEffect> vib = std::make_unique<CVibrato>();
  ASSERT_TRUE(doc->AddEffect(vib, 0, 1, false));
  ASSERT_TRUE(doc->InsertPosition(1, kFretEmpty, 4));
  std::unique_ptr<CEffect> bar = std::make_unique<CSeparatorRepeatStart>(3);
  ASSERT_TRUE(doc->AddEffect(bar, 1, 3, true));
  song().MarkColumn(CSeparatorRepeatStart(3), 1, 3);
  undo().Clear();
  const std::string before = Dump(song());

  // Not found: nothing recorded.
  EXPECT_FALSE(doc->FindEffectOnString(0, 2, CVibrato()));
  EXPECT_FALSE(doc->FindEffectAtPosition(0, CTrill(), 1));
  EXPECT_FALSE(undo().CanUndo());

  // The view's removal of an effect: find (records), then remove.
  ASSERT_TRUE(doc->FindEffectOnString(0, 1, CVibrato()));
  doc->RemoveEffect(CVibrato(), 0, 1);
  // The view's removal of a column item, recorded with string -1.
  ASSERT_TRUE(doc->FindEffectAtPosition(1, CSeparatorRepeatStart(3), -1));
  doc->RemoveEffect(CSeparatorRepeatStart(3), 1, 3);
  ASSERT_FALSE(song().IsColumnAt(1));

  UndoResult r = undo().Undo(song());
  EXPECT_EQ(r.position, 1);
  EXPECT_EQ(r.string, -1);
  ASSERT_TRUE(song().IsColumnAt(1));
  EXPECT_EQ(song().NoteAt(1, 3)->GetRepeatCount(), 3);  // the value is copied too
  r = undo().Undo(song());
  EXPECT_EQ(r.string, 1);
  EXPECT_EQ(Dump(song()), before);
}

TEST_F(UndoTest, PastedRangeIsUndoneAsOneInsertion) {
  Type({1, 2, 3});
  song().CopyRangeTo(0, 1, doc->m_clipStave);
  const std::string before = Dump(song());
  // The view records the pasted range before pasting.
  undo().Save(song(), 1, 2, -1, kUndoInsertion);
  ASSERT_TRUE(doc->PasteAt(1));
  ASSERT_EQ(song().GetPositionCount(), 6);

  undo().Undo(song());
  EXPECT_EQ(Dump(song()), before);
}

TEST_F(UndoTest, OnlyTheNewest201ChangesCanBeUndone) {
  Type({0, 0});
  // History of fret codes of the note, after each of 205 changes.
  std::vector<int> history{Fret(0, 2)};
  for (int i = 0; i < 205; ++i) {
    doc->EnterFret(0, 2, i % 10, 4);
    history.push_back(Fret(0, 2));
  }
  ASSERT_EQ(undo().GetCount(), CUndoBuffer::kMaxRecords);
  for (int undone = 1; undone <= CUndoBuffer::kMaxRecords; ++undone) {
    ASSERT_TRUE(undo().CanUndo());
    undo().Undo(song());
    ASSERT_EQ(Fret(0, 2), history[205 - undone]) << "after " << undone << " undos";
  }
  EXPECT_FALSE(undo().CanUndo());
  EXPECT_EQ(Fret(0, 2), history[4]);
}

TEST_F(UndoTest, RefusedOperationsLeaveTheirRecord) {
  struct Case {
    const char* name;
    std::function<void(CPlektrixDoc&)> action;
    bool records;
  };
  auto add = [](CPlektrixDoc& d, std::unique_ptr<CEffect> e, int pos, int string) {
    EXPECT_FALSE(d.AddEffect(e, pos, string, false));
    EXPECT_NE(e, nullptr);  // refused: the caller keeps the effect
  };
  const Case cases[] = {
      {"fretted effect on an empty note", [&](CPlektrixDoc& d) { add(d, std::make_unique<CHammerOn>(), 0, 5); },
       true},
      {"fifth effect", [&](CPlektrixDoc& d) { add(d, std::make_unique<CVibrato>(), 0, 1); }, true},
      {"fret effect on a column", [&](CPlektrixDoc& d) { add(d, std::make_unique<CVibrato>(), 1, 1); }, false},
      {"clearing an empty note", [](CPlektrixDoc& d) { d.EnterFret(2, 3, kFretEmpty, 4); }, true},
      {"typing on a column", [](CPlektrixDoc& d) { d.EnterFret(1, 1, 5, 4); }, false},
  };
  Type({1, 0, 2});
  // Four effects on string 1 of position 0, a column at 1.
  std::vector<std::unique_ptr<CEffect>> four;
  four.push_back(std::make_unique<CHammerOn>());
  four.push_back(std::make_unique<CPalmMute>());
  four.push_back(std::make_unique<CComment>("intro"));
  four.push_back(std::make_unique<CTap>());
  for (auto& e : four) ASSERT_TRUE(doc->AddEffect(e, 0, 1, false));
  song().MarkColumn(CSeparatorBar(), 1, 1);
  undo().Clear();
  const std::string before = Dump(song());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.action(*doc);
    EXPECT_EQ(Dump(song()), before);
    EXPECT_EQ(undo().CanUndo(), c.records);
    if (!undo().CanUndo()) continue;
    undo().Undo(song());
    EXPECT_EQ(Dump(song()), before);
    EXPECT_FALSE(undo().CanUndo());
  }
}

TEST_F(UndoTest, InsertionRefusedAtThePageLimitRecordsNothing) {
  GrowToPageLimit();
  EXPECT_FALSE(doc->InsertPosition(3, kFretEmpty, 4));
  EXPECT_FALSE(undo().CanUndo());
}

// Records whose positions no longer exist (the song shrank behind the
// buffer's back) change nothing and put the cursor on a real position.
TEST_F(UndoTest, StaleRecordsAreHarmless) {
  for (int kind = kUndoInsertion; kind <= kUndoColumnInsertion; ++kind) {
    SCOPED_TRACE(kind);
    song().RemoveAllPositions();
    song().AppendPosition(4);
    for (int i = 0; i < 7; ++i) song().AppendPosition(4);
    undo().Clear();
    undo().Save(song(), 6, 7, 2, kind);
    song().RemovePositions(1, 7);  // the end position stays, cleared
    ASSERT_EQ(song().GetPositionCount(), 2);
    const std::string before = Dump(song());

    const UndoResult r = undo().Undo(song());
    if (kind == kUndoRemoval || kind == kUndoRemovePrevious) {
      // Saved notes go back, at the end of the song.
      EXPECT_GT(song().GetPositionCount(), 2);
    } else {
      EXPECT_EQ(Dump(song()), before);
    }
    EXPECT_GE(r.position, 0);
    EXPECT_LT(r.position, song().GetPositionCount());
    EXPECT_FALSE(undo().CanUndo());
  }
  // Undo on an empty buffer (the view never offers it) is harmless too.
  const std::string before = Dump(song());
  undo().Undo(song());
  EXPECT_EQ(Dump(song()), before);
}

TEST_F(UndoTest, RecordsAreDeepCopies) {
  Type({4});
  std::unique_ptr<CEffect> bend = std::make_unique<CBend>("full");
  ASSERT_TRUE(doc->AddEffect(bend, 0, 1, false));
  undo().Clear();
  doc->EnterFret(0, 1, kFretEmpty, 4);  // clearing deletes the bend
  ASSERT_TRUE(song().NoteAt(0, 1)->m_effects.empty());

  undo().Undo(song());
  const CNote* n = song().NoteAt(0, 1);
  EXPECT_EQ(n->m_fret, 4);
  ASSERT_EQ(n->m_effects.size(), 1u);
  EXPECT_EQ(n->m_effects[0]->GetTextValue(), "full");
}


// --- Redo ---------------------------------------------------------------------

// Each kind of change, made the way its command makes it; Undo takes back
// every record it made, Redo repeats them in order, and both leave the song
// exactly as it was at that point, again and again.
TEST_F(UndoTest, RedoRepeatsEveryKindOfChangeExactly) {
  const struct {
    const char* name;
    std::function<void(CPlektrixDoc&)> change;
  } cases[] = {
      {"typing on the end position", [](CPlektrixDoc& d) { d.EnterFret(d.GetEndPosition(), 2, 7, 8); }},
      {"typing two digits", [](CPlektrixDoc& d) { d.EnterFret(1, 3, 1, 4), d.EnterFret(1, 3, 2, 4); }},
      {"clearing a note with an effect",
       [](CPlektrixDoc& d) {
         std::unique_ptr<CEffect> bend = std::make_unique<CBend>("full");
         d.AddEffect(bend, 0, 1, false);
         d.EnterFret(0, 1, kFretEmpty, 4);
       }},
      {"inserting a repeat start",
       [](CPlektrixDoc& d) {
         d.InsertPosition(2, kFretEmpty, 4);
         std::unique_ptr<CEffect> bar = std::make_unique<CSeparatorRepeatStart>(3);
         d.AddEffect(bar, 2, 2, true);
         d.m_song.MarkColumn(CSeparatorRepeatStart(3), 2, 2);
       }},
      {"removing positions through the end", [](CPlektrixDoc& d) { d.RemovePositions(1, d.GetEndPosition()); }},
      {"removing the previous position", [](CPlektrixDoc& d) { d.RemovePreviousPosition(2); }},
      {"removing before position 0", [](CPlektrixDoc& d) { d.RemovePreviousPosition(0); }},
      {"pasting",
       [](CPlektrixDoc& d) {
         d.m_song.CopyRangeTo(0, 1, d.m_clipStave);
         d.m_undo.Save(d.m_song, 1, 2, 1, kUndoInsertion);
         d.PasteAt(1);
       }},
      {"removing a column item",
       [](CPlektrixDoc& d) {
         d.FindEffectAtPosition(3, CSeparatorBar(), -1);
         d.RemoveEffect(CSeparatorBar(), 3, 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc->OnNewDocument());
    Type({5, 6, 7, 0});
    // A bar at position 3.
    doc->InsertPosition(3, kFretEmpty, 4);
    std::unique_ptr<CEffect> bar = std::make_unique<CSeparatorBar>();
    ASSERT_TRUE(doc->AddEffect(bar, 3, 1, true));
    song().MarkColumn(CSeparatorBar(), 3, 1);
    doc->EnterFret(0, 4, 3, 4);       // an older change that stays put
    const int older = undo().GetCount();

    c.change(*doc);
    const std::string after = Dump(song());
    const int made = undo().GetCount() - older;
    ASSERT_GT(made, 0);

    std::string undoneState;
    for (int round = 0; round < 2; ++round) {
      std::vector<UndoResult> undone;
      while (undo().GetCount() > older) undone.push_back(undo().Undo(song()));
      // Undo's own rules may leave the song a little different from before
      // (a removal through the end position comes back one longer); it is
      // the same state every time.
      if (round == 0) undoneState = Dump(song());
      EXPECT_EQ(Dump(song()), undoneState);
      ASSERT_TRUE(undo().CanRedo());
      doc->SetModifiedFlag(false);
      for (auto it = undone.rbegin(); it != undone.rend(); ++it) {
        ASSERT_TRUE(undo().CanRedo());
        const UndoResult r = doc->Redo();
        // The cursor goes where the Undo of the same step put it, if that
        // position still exists.
        EXPECT_EQ(r.position, std::min(it->position, song().GetPositionCount() - 1));
        EXPECT_EQ(r.string, it->string);
      }
      EXPECT_FALSE(undo().CanRedo());
      EXPECT_EQ(Dump(song()), after);
      EXPECT_TRUE(doc->IsModified());
      // The records are back, so the next round undoes them again.
      EXPECT_EQ(undo().GetCount(), older + made);
    }
    // The older change is still there to take back after them.
    while (undo().GetCount() > older) undo().Undo(song());
    undo().Undo(song());
    EXPECT_EQ(Fret(0, 4), kFretEmpty);
  }
}

TEST_F(UndoTest, AnyNewChangeDropsTheRedoList) {
  const struct {
    const char* name;
    std::function<void(CPlektrixDoc&)> change;
  } cases[] = {
      {"a new record", [](CPlektrixDoc& d) { d.EnterFret(0, 2, 4, 4); }},
      {"a change without a record", [](CPlektrixDoc& d) { d.ToggleGhostNote(1, 1); }},
      {"the view marking the song modified", [](CPlektrixDoc& d) { d.SetModifiedFlag(); }},
      {"a cleared buffer", [](CPlektrixDoc& d) { d.m_undo.Clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Type({1, 2, 3});
    doc->EnterFret(1, 1, 8, 4);
    undo().Undo(song());
    ASSERT_TRUE(undo().CanRedo());
    c.change(*doc);
    EXPECT_FALSE(undo().CanRedo());
  }
  // Saving or clearing the modified flag is no change of the song.
  doc->EnterFret(1, 1, 8, 4);
  undo().Undo(song());
  doc->SetModifiedFlag(false);
  EXPECT_TRUE(undo().CanRedo());
}

TEST_F(UndoTest, AllOf201RecordsCanBeUndoneAndRedone) {
  Type({0, 0});
  std::vector<std::string> states{Dump(song())};
  for (int i = 0; i < 205; ++i) {
    doc->EnterFret(0, 2, i % 10, 4);
    states.push_back(Dump(song()));
  }
  const int n = CUndoBuffer::kMaxRecords;
  for (int i = 0; i < n; ++i) undo().Undo(song());
  EXPECT_FALSE(undo().CanUndo());
  EXPECT_EQ(undo().GetRedoCount(), n);
  for (int i = 1; i <= n; ++i) {
    doc->Redo();
    ASSERT_EQ(Dump(song()), states[205 - n + i]) << "after " << i << " redos";
  }
  EXPECT_FALSE(undo().CanRedo());
  EXPECT_EQ(undo().GetCount(), n);
}

TEST_F(UndoTest, RecordsCarryTheNameOfTheirCommandThroughUndoAndRedo) {
  Type({1, 2});
  doc->EnterFret(0, 2, 5, 4);
  undo().LabelSince(undo().SaveCount() - 1, "typing");
  // A bar makes two records; both get the name, an older one keeps its own.
  const std::uint64_t mark = undo().SaveCount();
  doc->InsertPosition(1, kFretEmpty, 4);
  std::unique_ptr<CEffect> bar = std::make_unique<CSeparatorBar>();
  doc->AddEffect(bar, 1, 2, true);
  undo().LabelSince(mark, "bar");
  undo().LabelSince(mark - 1, "not this");
  EXPECT_EQ(undo().UndoLabel(), "bar");
  EXPECT_EQ(undo().RedoLabel(), "");

  undo().Undo(song());
  EXPECT_EQ(undo().UndoLabel(), "typing");
  EXPECT_EQ(undo().RedoLabel(), "bar");
  undo().Undo(song());
  EXPECT_EQ(undo().UndoLabel(), "");
  EXPECT_EQ(undo().RedoLabel(), "typing");
  doc->Redo();
  doc->Redo();
  EXPECT_EQ(undo().UndoLabel(), "bar");
  EXPECT_EQ(undo().RedoLabel(), "");
}

}  // namespace
