// The Windows-1252 <-> UTF-8 table every text passes through at the UI and
// export boundary.
#include <gtest/gtest.h>

#include <string>

#include "model/Cp1252.h"

namespace {

TEST(Cp1252, EveryByteSurvivesTheTripThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = cp1252::ToUtf8(one);
    EXPECT_EQ(cp1252::FromUtf8(utf8), one) << "byte " << b;
    EXPECT_EQ(cp1252::FromUnicode(cp1252::ToUnicode(static_cast<unsigned char>(b))), b) << "byte " << b;
  }
}

TEST(Cp1252, BytesMapToTheirCodePoints) {
  struct Case {
    unsigned char byte;
    char32_t code;
    const char* utf8;
  };
  const Case cases[] = {
      {0x00, 0x0000, "\0"},           {0x41, 0x0041, "A"},
      {0x7F, 0x007F, "\x7F"},         {0x80, 0x20AC, "\xE2\x82\xAC"},
      {0x81, 0x0081, "\xC2\x81"},     {0x8A, 0x0160, "\xC5\xA0"},
      {0x8D, 0x008D, "\xC2\x8D"},     {0x8F, 0x008F, "\xC2\x8F"},
      {0x90, 0x0090, "\xC2\x90"},     {0x92, 0x2019, "\xE2\x80\x99"},
      {0x99, 0x2122, "\xE2\x84\xA2"}, {0x9D, 0x009D, "\xC2\x9D"},
      {0x9F, 0x0178, "\xC5\xB8"},     {0xA0, 0x00A0, "\xC2\xA0"},
      {0xBC, 0x00BC, "\xC2\xBC"},     {0xBD, 0x00BD, "\xC2\xBD"},
      {0xBE, 0x00BE, "\xC2\xBE"},     {0xE9, 0x00E9, "\xC3\xA9"},
      {0xFF, 0x00FF, "\xC3\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp1252::ToUnicode(c.byte), c.code) << int(c.byte);
    const std::string expected = c.byte == 0 ? std::string(1, '\0') : std::string(c.utf8);
    EXPECT_EQ(cp1252::ToUtf8(std::string(1, static_cast<char>(c.byte))), expected) << int(c.byte);
  }
}

TEST(Cp1252, Utf8TheCodePageLacksOrThatIsBrokenBecomesQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* expected;
  };
  const Case cases[] = {
      {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80"},  // valid text converts
      {"\xC4\x80", "?"},                             // U+0100: not in the code page
      {"\xE4\xB8\xAD!", "?!"},                       // a CJK character
      {"\xF0\x9F\x98\x80", "?"},                     // outside the BMP
      {"\x80", "?"},                                 // lone continuation byte
      {"\xE2\x82", "?"},                             // sequence cut short at the end
      {"\xE2\x82" "A", "?A"},                        // cut short before ASCII
      {"\xC0\xAF", "??"},                            // overlong '/'
      {"\xE0\x80\xAF", "???"},                       // overlong three-byte form
      {"\xED\xA0\x80", "???"},                       // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", "????"},                  // above U+10FFFF
      {"\xFF" "a", "?a"},                            // never a UTF-8 byte
  };
  for (const Case& c : cases) EXPECT_EQ(cp1252::FromUtf8(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(cp1252::FromUnicode(0x0100), -1);
  EXPECT_EQ(cp1252::FromUnicode(0x20AC), 0x80);
}

}  // namespace
