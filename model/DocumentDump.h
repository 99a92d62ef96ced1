#pragma once
// A readable JSON picture of a whole document, for scripts and for checking
// files by eye. Text is converted from Windows-1252 to UTF-8.
#include <string>
#include <string_view>

class CPlektrixDoc;

std::string DocumentToJson(const CPlektrixDoc& doc);

// s (already UTF-8) as a quoted JSON string.
std::string JsonQuote(std::string_view s);
