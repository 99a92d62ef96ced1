// The 28 effect kinds: tags, marker flags, values, copies.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/Note.h"

namespace {

// Walks the table by index, so a row checks the entry at the same position: reordering
// EffectClasses() fails here even if each entry is still right. Both lookups are compared by
// address, so they must return the table's own entry rather than an equal copy.
TEST(Effects, EveryKindHasItsTagAndMarkerFlag) {
  struct Row {
    const char* name;
    const char* tag;
    bool marker;
  } rows[] = {
      {"CBend", "10B", false},          {"CBendPreBend", "10BPB", false},
      {"CBendPreBendRelease", "10BPBR", false}, {"CBendHoldBend", "00BHB", true},
      {"CBendRelease", "00BR", true},   {"CHammerOn", "10HO", false},
      {"CPullOff", "10PO", false},      {"CSlide", "00SL", false},
      {"CLegatoSlide", "10SLL", false}, {"CVibrato", "10V", false},
      {"CVibratoWide", "10VW", false},  {"CTrill", "10TR", false},
      {"CHarmonicNatural", "11HN", false}, {"CHarmonicArtificial", "11HA", false},
      {"CPalmMute", "11PM", false},     {"CTremolo", "11TREM", false},
      {"CDash", "01DSH", true},         {"CDashEnd", "01DSHE", true},
      {"CComment", "02COM", true},      {"CTempo", "02TEMPO", true},
      {"CPickSlide", "03PSL", true},    {"CSeparatorBar", "03SEPB", true},
      {"CSeparatorDoubleBar", "03SEPDB", true}, {"CSeparatorRepeatStart", "03SEPRS", true},
      {"CSeparatorRepeatEnd", "03SEPRE", true}, {"CTremoloDip", "03TREMDIP", true},
      {"CTremoloDive", "03TREMDIVE", true}, {"CTap", "14T", false},
  };
  // A kind added without a row here, or a row without a kind, stops the build, so the loop can
  // index both tables with one counter.
  static_assert(sizeof(rows) / sizeof(rows[0]) == kEffectClassCount);
  std::set<std::string> tags;
  for (int i = 0; i < kEffectClassCount; ++i) {
    const EffectClassInfo& info = EffectClasses()[i];
    EXPECT_STREQ(info.name, rows[i].name);
    EXPECT_STREQ(info.tag, rows[i].tag);
    EXPECT_EQ(FindEffectClassByName(rows[i].name), &info);
    EXPECT_EQ(FindEffectClassByTag(rows[i].tag), &info);
    std::unique_ptr<CEffect> e = info.create();
    EXPECT_STREQ(e->ClassName(), rows[i].name);
    // ClassMarker() holds from construction for each kind, while the per-object IsMarker() is
    // checked below just for kinds without a value.
    EXPECT_EQ(e->ClassMarker(), rows[i].marker) << rows[i].name;
    // A default-constructed kind with a value waits for loading to get its tag.
    if (e->GetValueKind() == CEffect::ValueKind::None) {
      EXPECT_EQ(e->GetTag(), rows[i].tag);
      EXPECT_EQ(e->IsMarker(), rows[i].marker);
    } else {
      EXPECT_EQ(e->GetTag(), "");
    }
    tags.insert(rows[i].tag);
  }
  // The set drops duplicates, so a size equal to the class count proves that no two kinds share a
  // tag.
  EXPECT_EQ(tags.size(), static_cast<std::size_t>(kEffectClassCount));
  EXPECT_EQ(FindEffectClassByName("CEffect"), nullptr);
  EXPECT_EQ(FindEffectClassByTag("10b"), nullptr);  // tags compare exactly
}

// Unlike the default constructors, constructors given a value must leave the tag set at once, with
// no loading step. CSlide also shows that the leading "00" does not decide the marker flag: "00SL"
// is no marker, though "00BR" in the table above is one.
TEST(Effects, ValueConstructorsSetTagMarkerAndValue) {
  CBend bend("Full");
  EXPECT_EQ(bend.GetTag(), "10B");
  EXPECT_EQ(bend.m_text, "Full");
  CSlide slide(1);
  EXPECT_EQ(slide.GetTag(), "00SL");
  EXPECT_FALSE(slide.IsMarker());
  EXPECT_TRUE(slide.IsStandalone());
  CTempo tempo(180);
  EXPECT_TRUE(tempo.IsMarker());
  EXPECT_EQ(tempo.GetNumberValue(), 180);
  CSeparatorRepeatStart rs(3);
  EXPECT_EQ(rs.GroupDigit(), '3');
  EXPECT_EQ(rs.m_count, 3);
  // GetTag hands out a copy.
  std::string t = bend.GetTag();
  t[0] = 'X';
  EXPECT_EQ(bend.GetTag(), "10B");
}

// A copied note must own its effects. The loop demands equal class, tag and marker flag at each
// index but different addresses, so the order is kept and no effect is shared between the notes.
TEST(Effects, CopiedNoteKeepsKindsValuesAndOrder) {
  CNote n(7, 2, 8);
  n.m_ghost = 1;
  std::unique_ptr<CEffect> es[] = {std::make_unique<CComment>("Intro \xBC\xBD\xBE"), std::make_unique<CTap>(),
                                   std::make_unique<CLegatoSlide>(1), std::make_unique<CPalmMute>()};
  // The ASSERT stops the test if an effect is refused, before the checks below index m_effects.
  for (auto& e : es) ASSERT_TRUE(n.AddEffect(e));
  CNote copy(n);
  EXPECT_EQ(copy.m_fret, 7);
  EXPECT_EQ(copy.m_string, 2);
  EXPECT_EQ(copy.m_ghost, 1);
  EXPECT_EQ(copy.m_duration, 8);
  ASSERT_EQ(copy.m_effects.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NE(copy.m_effects[i].get(), n.m_effects[i].get());
    EXPECT_STREQ(copy.m_effects[i]->ClassName(), n.m_effects[i]->ClassName());
    EXPECT_EQ(copy.m_effects[i]->GetTag(), n.m_effects[i]->GetTag());
    EXPECT_EQ(copy.m_effects[i]->IsMarker(), n.m_effects[i]->IsMarker());
  }
  // The bytes above 0x7F must come through the copy unchanged, with no conversion of the text.
  EXPECT_EQ(copy.m_effects[0]->GetTextValue(), "Intro \xBC\xBD\xBE");
  EXPECT_EQ(copy.m_effects[2]->GetNumberValue(), 1);

  // GetTempo() and GetRepeatCount() take their results from marker effects, so the copied note
  // gives 140 and 4. A note with no such marker gives 0 for the tempo but 1 for the repeat count.
  CNote markers(kFretEmpty, 1, 4);
  std::unique_ptr<CEffect> ms[] = {std::make_unique<CTempo>(140), std::make_unique<CSeparatorRepeatStart>(4)};
  for (auto& e : ms) ASSERT_TRUE(markers.AddEffect(e));
  CNote copy2(markers);
  EXPECT_EQ(copy2.GetTempo(), 140);
  EXPECT_EQ(copy2.GetRepeatCount(), 4);
  EXPECT_EQ(CNote(5, 1, 4).GetTempo(), 0);
  EXPECT_EQ(CNote(5, 1, 4).GetRepeatCount(), 1);
}

}  // namespace
