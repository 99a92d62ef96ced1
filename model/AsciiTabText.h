#pragma once
// What the ASCII tablature writer and reader share: the letters of each
// effect kind, the words of the column items, and the cleaning of texts, so
// that what one writes the other reads back.
#include <cstring>
#include <string>

#include "model/Effect.h"

namespace asciitab::text {

// ---- the letters ------------------------------------------------------------

// What follows a fret for each effect kind written on the string line. The
// reader matches the longest text first. Kinds that carry a step label write
// it in parentheses after the letters.
struct Letter {
  const char* text;
  const char* tag;
  int direction;  // slides: 0 up, 1 down; -1 when not a slide
  bool label;     // a "(step)" follows
};

inline const Letter kLetters[] = {
    {"pbr", CBendPreBendRelease::kTag, -1, true},
    {"pb", CBendPreBend::kTag, -1, true},
    {"bh", CBendHoldBend::kTag, -1, false},
    {"b", CBend::kTag, -1, true},
    {"r", CBendRelease::kTag, -1, false},
    {"h", CHammerOn::kTag, -1, false},
    {"p", CPullOff::kTag, -1, false},
    {"s/", CLegatoSlide::kTag, 0, false},
    {"s\\", CLegatoSlide::kTag, 1, false},
    {"/", CSlide::kTag, 0, false},
    {"\\", CSlide::kTag, 1, false},
    {"~~", CVibratoWide::kTag, -1, false},
    {"~", CVibrato::kTag, -1, false},
    {"tr", CTrill::kTag, -1, false},
    {"NH", CHarmonicNatural::kTag, -1, false},
    {"AH", CHarmonicArtificial::kTag, -1, false},
    {"PM", CPalmMute::kTag, -1, false},
    {"TP", CTremolo::kTag, -1, false},
    {"T", CTap::kTag, -1, false},
    {"[", CDash::kTag, -1, false},
    {"]", CDashEnd::kTag, -1, false},
    // Read only: how other tabs often write a slide and a tap.
    {"s", CLegatoSlide::kTag, 0, false},
    {"t", CTap::kTag, -1, false},
};

// Column items: the same text on every string line.
struct ColumnWord {
  const char* text;
  const char* tag;
  bool label;
};

inline const ColumnWord kColumnWords[] = {
    {"||", CSeparatorDoubleBar::kTag, false}, {"|:", CSeparatorRepeatStart::kTag, false},
    {":|", CSeparatorRepeatEnd::kTag, false}, {"|", CSeparatorBar::kTag, false},
    {"PS", CPickSlide::kTag, false},          {"dive", CTremoloDive::kTag, true},
    {"dip", CTremoloDip::kTag, true},
};

constexpr const char* kTempoWord = "tempo=";
constexpr int kDefaultRepeatCount = 2;
constexpr std::size_t kMaxTextRows = 4;
constexpr int kMaxRepeatCount = 255;  // what the file keeps
constexpr int kMinTempo = 2, kMaxTempo = 400;
inline const char* const kDefaultBendStep = "Full";
inline const char* const kDefaultTremoloStep = "1";

inline std::string Trim(const std::string& text) {
  const std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

// A text may not break the line it stands on, nor hold what ends it; the
// reader trims what it reads, so the writer does too.
inline std::string Clean(const std::string& text, const char* forbidden) {
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7F || std::strchr(forbidden, c)) ? ' ' : c;
  }
  return Trim(out);
}

}  // namespace asciitab::text
