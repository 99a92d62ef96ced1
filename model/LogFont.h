#pragma once
// The font description a document keeps, laid out like the Windows LOGFONT
// whose fields the file and the preferences refer to. Only face name, height,
// weight and italic carry meaning; the view forces the rest.
#include <cstdint>
#include <string>

struct LogFont {
  std::int32_t lfHeight = 0;  // negative: character height in logical units
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;  // 400 normal, 700 bold
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  std::string lfFaceName;  // Windows-1252, at most kMaxFaceName characters

  static constexpr std::size_t kMaxFaceName = 31;

  static LogFont Make(const char* face, int height, int weight, bool italic) {
    LogFont f;
    f.lfFaceName = face;
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfItalic = italic ? 1 : 0;
    return f;
  }

  bool operator==(const LogFont& o) const {
    return lfHeight == o.lfHeight && lfWidth == o.lfWidth && lfEscapement == o.lfEscapement &&
           lfOrientation == o.lfOrientation && lfWeight == o.lfWeight && lfItalic == o.lfItalic &&
           lfUnderline == o.lfUnderline && lfStrikeOut == o.lfStrikeOut && lfCharSet == o.lfCharSet &&
           lfOutPrecision == o.lfOutPrecision && lfClipPrecision == o.lfClipPrecision &&
           lfQuality == o.lfQuality && lfPitchAndFamily == o.lfPitchAndFamily && lfFaceName == o.lfFaceName;
  }
  bool operator!=(const LogFont& o) const { return !(*this == o); }
};
