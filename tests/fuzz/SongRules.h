/*
 * Tests a whole document against fixed rules and ends the process at the first one that is broken.
 * CheckSong goes from the document's settings to the strings, then position by position to the
 * notes and their effects, and passes each result with a short text to Check. The order matters:
 * the string count and the equal note counts are checked before the loops that index by them.
 */
#pragma once
// The rules every song in memory must satisfy, checked by the fuzz targets
// after a reader accepted their input.
#include <cstdio>
#include <cstdlib>

#include "model/PlektrixDoc.h"

namespace fuzzrules {

inline void Check(bool ok, const char* what) {
  // Aborting makes the fuzzer record the input as a crash, and unlike assert it also works in
  // builds with NDEBUG.
  if (ok) return;
  std::fprintf(stderr, "fuzz: broken rule: %s\n", what);
  std::abort();
}

inline bool IsDuration(int d) { return d == 1 || d == 2 || d == 4 || d == 8 || d == 16; }

inline void CheckSong(const CPlektrixDoc& doc) {
  const CStave& song = doc.m_song;
  Check(song.m_strings.size() == static_cast<std::size_t>(kStringCount), "seven strings");
  // Seven strings exist even when fewer are in use: a four-string song still has strings 5 to 7 in
  // the list, checked like the others.
  Check(doc.m_numStrings >= 4 && doc.m_numStrings <= 7, "strings in use");
  Check(song.m_numStrings == doc.m_numStrings, "song and document agree on strings in use");
  Check(doc.m_positionWidth >= 20 && doc.m_positionWidth <= 70, "position width");
  Check(doc.m_stringSpacing >= 8 && doc.m_stringSpacing <= 20, "string spacing");
  Check(doc.m_staveSpacing >= 80 && doc.m_staveSpacing <= 100, "stave spacing");
  Check(doc.m_stavesPerPage >= 1, "staves per page");
  Check(doc.m_midiTempo >= 2 && doc.m_midiTempo <= 400, "tempo");
  Check(doc.GetPageCount() >= 1, "page count");
  for (const LogFont* f : {&doc.m_tabFont, &doc.m_titleFont, &doc.m_artistFont, &doc.m_attributesFont})
    Check(f->lfFaceName.size() <= LogFont::kMaxFaceName, "face name length");

  const int positions = song.GetPositionCount();
  Check(positions >= 1, "at least one position");
  for (int i = 0; i < kStringCount; ++i) {
    const CGtrString& s = *song.m_strings[static_cast<std::size_t>(i)];
    Check(s.m_number == i + 1, "string numbers in list order");
    Check(s.GetNoteCount() == positions, "equal note counts");
  }
  for (int p = 0; p < positions; ++p) {
    const bool column = song.IsColumnAt(p);
    const int duration = song.GetDurationAt(p);
    Check(IsDuration(duration), "duration code");
    for (int s = 1; s <= kStringCount; ++s) {
      const CNote& n = *song.NoteAt(p, s);
      // Tests both directions: a column position has kFretColumn on every string, and any other
      // position has it on none.
      Check((n.m_fret == kFretColumn) == column, "whole column positions");
      Check(n.m_fret >= kFretColumn && n.m_fret <= kMaxFret, "fret code");
      Check(n.m_string == s, "note knows its string");
      Check(n.m_duration == duration, "one duration per position");
      Check(n.m_effects.size() <= static_cast<std::size_t>(kMaxEffectsPerNote), "four effects at most");
      for (std::size_t a = 0; a < n.m_effects.size(); ++a) {
        const CEffect& e = *n.m_effects[a];
        Check(e.GetTag() == e.ClassTag(), "tag set from the class");
        Check(e.IsMarker() == e.ClassMarker(), "marker flag set from the class");
        if (e.GetValueKind() == CEffect::ValueKind::Tempo)
          Check(e.GetNumberValue() >= 2 && e.GetNumberValue() <= 400, "tempo marker");
        // Starting at a + 1 compares a pair once and no effect with itself; four effects take 3 +
        // 2 + 1 = 6 comparisons.
        for (std::size_t b = a + 1; b < n.m_effects.size(); ++b)
          Check(e.GroupDigit() != n.m_effects[b]->GroupDigit(), "one effect per group");
      }
    }
  }
}

}  // namespace fuzzrules
