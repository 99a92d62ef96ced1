#pragma once
// The largest song the editor lets one type, shared by the benchmarks: 28
// pages at position width 20 with 7 strings and a fret on every note.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "model/PlektrixDoc.h"

// Documents read the preferences: keep the benchmarks away from the user's.
struct BenchSandbox {
  std::filesystem::path dir;
  BenchSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plektrix-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    std::filesystem::current_path(dir);
  }
  ~BenchSandbox() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

inline BenchSandbox& TheBenchSandbox() {
  static BenchSandbox box;
  return box;
}

inline std::unique_ptr<CEffect> BenchEffect(int i) {
  switch (i % 8) {
    case 0: return std::make_unique<CBend>("Full");
    case 1: return std::make_unique<CHammerOn>();
    case 2: return std::make_unique<CSlide>(i % 2);
    case 3: return std::make_unique<CHarmonicNatural>();
    case 4: return std::make_unique<CComment>("Verse");
    case 5: return std::make_unique<CTempo>(120);
    case 6: return std::make_unique<CTap>();
    default: return std::make_unique<CVibrato>();
  }
}

struct MaximalSongOptions {
  bool twoDigitFrets = false;  // the most text to draw
  bool effects = false;        // an effect on every fourth note
  // Effects on every note instead: a bend, a slide or a hammer-on and a palm
  // mute on each, a comment on every tenth position, a bar line column on
  // every eighth.
  bool effectsEverywhere = false;
};

inline void AddEffectsEverywhere(CStave& song) {
  for (int p = 0; p + 1 < song.GetPositionCount(); ++p) {
    if (p % 8 == 7) {
      for (auto& str : song.m_strings) {
        str->NoteAt(p)->m_fret = kFretColumn;
        str->NoteAt(p)->m_effects.clear();
      }
      song.NoteAt(p, 1)->m_effects.push_back(std::make_unique<CSeparatorBar>());
      continue;
    }
    for (int s = 1; s <= kStringCount; ++s) {
      CNote* n = song.NoteAt(p, s);
      n->m_effects.clear();
      switch ((p + s) % 3) {
        case 0: n->m_effects.push_back(std::make_unique<CBend>("Full")); break;
        case 1: n->m_effects.push_back(std::make_unique<CSlide>(p % 2)); break;
        default: n->m_effects.push_back(std::make_unique<CHammerOn>()); break;
      }
      n->m_effects.push_back(std::make_unique<CPalmMute>());
    }
    if (p % 10 == 0) song.NoteAt(p, 1)->m_effects.push_back(std::make_unique<CComment>("Verse two"));
  }
}

// Eighth-note positions until one more would need a 29th page.
inline void FillToPageLimit(CPlektrixDoc& doc) {
  CStave& song = doc.m_song;
  for (;;) {
    song.AppendPosition(8);
    if (doc.GetPageCount() > kMaxPages) {
      song.RemovePreviousPosition(song.GetPositionCount());
      break;
    }
  }
}

inline std::unique_ptr<CPlektrixDoc> MakeMaximalSong(MaximalSongOptions options = {}) {
  TheBenchSandbox();
  auto doc = std::make_unique<CPlektrixDoc>();
  doc->m_numStrings = 7;
  doc->m_positionWidth = 20;
  doc->m_stringSpacing = 10;
  doc->m_staveSpacing = 80;
  doc->m_song.SetLayout(7, 10, 20, 80);
  doc->RecalcStavesPerPage();
  CStave& song = doc->m_song;
  FillToPageLimit(*doc);
  int i = 0;
  for (int p = 0; p < song.GetPositionCount(); ++p)
    for (int s = 1; s <= kStringCount; ++s, ++i) {
      CNote* n = song.NoteAt(p, s);
      n->m_fret = options.twoDigitFrets ? 10 + (p + s) % 15 : (p + s) % 25;
      if (options.effects && i % 4 == 0) n->m_effects.push_back(BenchEffect(i / 4));
    }
  if (options.effectsEverywhere) AddEffectsEverywhere(song);
  return doc;
}
