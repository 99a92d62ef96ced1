#pragma once
// The model keeps all text in Windows-1252, as the song files store it. This
// is the one place where it meets Unicode: the UI and the exports convert
// through these functions and nowhere else.
#include <string>
#include <string_view>

namespace cp1252 {

// The Unicode code point of a Windows-1252 byte. Every byte has one: the five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 controls of the same value, so no byte is ever lost.
char32_t ToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int FromUnicode(char32_t codePoint);

// Whole strings. Decoding UTF-8 turns every character the code page lacks,
// and every malformed sequence, into one '?'.
std::string ToUtf8(std::string_view text1252);
std::string FromUtf8(std::string_view utf8);

}  // namespace cp1252
