#pragma once
// A readable JSON picture of a whole document, for scripts and for checking
// files by eye. Text is converted from Windows-1252 to UTF-8.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CPlektrixDoc;

// Receives the dump piece by piece, in order.
using JsonSink = std::function<void(const char* data, std::size_t size)>;

// The dump as it is produced: memory stays small however long the song is.
void WriteDocumentJson(const CPlektrixDoc& doc, const JsonSink& sink);
// The whole dump in memory.
std::string DocumentToJson(const CPlektrixDoc& doc);
// The dump written to path as it is produced, through a temporary file that
// replaces path only once all of it is on the disk (as songs are saved).
bool WriteDocumentJsonFile(const CPlektrixDoc& doc, const std::string& path, std::string& error);

// s (already UTF-8) as a quoted JSON string.
std::string JsonQuote(std::string_view s);
void AppendJsonQuoted(std::string& out, std::string_view s);
