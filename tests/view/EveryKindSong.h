#pragma once
// A two-stave song holding each of the 28 effect kinds once, at every other
// position: ties and bends on upper and lower strings, column items across
// a column position, step labels with the 1252 fractions. Built through the
// model so the view and the conversion tests share it.
#include <memory>
#include <string>
#include <vector>

#include "model/PlektrixDoc.h"

inline std::vector<std::unique_ptr<CEffect>> OneOfEveryKind() {
  std::vector<std::unique_ptr<CEffect>> v;
  v.push_back(std::make_unique<CBend>("Full"));
  v.push_back(std::make_unique<CBendPreBend>("\xBD"));
  v.push_back(std::make_unique<CBendPreBendRelease>("\xBC"));
  v.push_back(std::make_unique<CBendHoldBend>());
  v.push_back(std::make_unique<CBendRelease>());
  v.push_back(std::make_unique<CHammerOn>());
  v.push_back(std::make_unique<CPullOff>());
  v.push_back(std::make_unique<CSlide>(0));
  v.push_back(std::make_unique<CLegatoSlide>(1));
  v.push_back(std::make_unique<CVibrato>());
  v.push_back(std::make_unique<CVibratoWide>());
  v.push_back(std::make_unique<CTrill>());
  v.push_back(std::make_unique<CHarmonicNatural>());
  v.push_back(std::make_unique<CHarmonicArtificial>());
  v.push_back(std::make_unique<CPalmMute>());
  v.push_back(std::make_unique<CTremolo>());
  v.push_back(std::make_unique<CDash>());
  v.push_back(std::make_unique<CDashEnd>());
  v.push_back(std::make_unique<CComment>("Solo \xBE time"));
  v.push_back(std::make_unique<CTempo>(96));
  v.push_back(std::make_unique<CPickSlide>());
  v.push_back(std::make_unique<CSeparatorBar>());
  v.push_back(std::make_unique<CSeparatorDoubleBar>());
  v.push_back(std::make_unique<CSeparatorRepeatStart>(3));
  v.push_back(std::make_unique<CSeparatorRepeatEnd>());
  v.push_back(std::make_unique<CTremoloDip>("-1"));
  v.push_back(std::make_unique<CTremoloDive>("-2"));
  v.push_back(std::make_unique<CTap>());
  return v;
}

// Puts one effect on the song at pos: column items across a column
// position, the rest on `string` with a fret when the kind needs one.
inline void PlaceEffect(CStave& song, std::unique_ptr<CEffect> e, int pos, int string) {
  if (e->GroupDigit() == '3') {
    // A column position holds the column fret on all seven strings.
    for (auto& str : song.m_strings) str->NoteAt(pos)->m_fret = kFretColumn;
    string = 1;
  } else if (e->NeedsFret()) {
    song.NoteAt(pos, string)->m_fret = pos % 13;
  }
  song.NoteAt(pos, string)->m_effects.push_back(std::move(e));
}

inline void FillWithEveryKind(CPlektrixDoc& doc) {
  doc.m_title = "Every Kind";
  doc.m_artist = "The Glyphs";
  doc.m_writtenBy = "Plektrix";
  doc.m_copyrightYear = "2026";
  CStave& song = doc.m_song;
  std::vector<std::unique_ptr<CEffect>> kinds = OneOfEveryKind();
  while (song.GetPositionCount() < static_cast<int>(kinds.size()) * 2 + 2) song.AppendPosition(4);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const int pos = static_cast<int>(i) * 2 + 1;
    PlaceEffect(song, std::move(kinds[i]), pos, static_cast<int>(i) % song.m_numStrings + 1);
  }
}
