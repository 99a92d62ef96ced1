#pragma once
// ASCII tablature, the plain-text form guitarists trade on the web:
//
//   Title: Song
//
//          3x               "Verse"
//   e|--|:--0--3h--5--|--
//   B|--|:--1--------3-|--
//   ...
//
// One block of lines per stave, one line per string in use, each starting
// with the string's tuning name and "|". Frets stand in columns; bar lines,
// double bars ("||"), repeat starts ("|:") and ends (":|") are columns of
// their own. Effects follow the fret as letters (h p b r / \ ~ x PM NH AH T
// and a few rarer ones, see the table in AsciiTab.cpp); bend and tremolo-bar
// steps follow in parentheses, "7b(Full)"; a ghost note is "(7)". Repeat
// counts, tempo markers and comments stand on a text line above the block.
//
// Text leaves and enters as UTF-8; the song's Windows-1252 is converted here.
#include <string>
#include <string_view>
#include <vector>

class CPlektrixDoc;

namespace asciitab {

// The whole song: the header lines (title, artist, album, writer,
// transcriber, copyright; the empty ones left out), a blank line, then every
// stave as the song lays it out, staves separated by blank lines. An empty
// end position is not written.
std::string WriteSong(const CPlektrixDoc& doc);
// The same, into a file through a safe save; a file error goes to error.
bool WriteFile(const CPlektrixDoc& doc, const std::string& path, std::string& error);

// Positions first..last of the song (clamped to the song; nothing when the
// range is empty), broken into staves as the song lays them out, without the
// header. For the system clipboard.
std::string WriteRange(const CPlektrixDoc& doc, int first, int last);

struct Warning {
  int line = 0;         // 1-based line of the text
  std::string message;  // UTF-8
};

// Messages of a refused import.
constexpr const char* kMsgNoTabBlock =
    "No tablature found: the text holds no block of 4 to 7 lines that start with a string name and \"|\".";

// Reads an ASCII tab. Parts it cannot read become no notes and are listed in
// warnings with their line numbers. Refuses text without a single tab block
// (error says so, doc is untouched). On success doc is set up as a new
// document (the preferences), then holds the song read; it is left modified
// and hint 5 is sent.
bool Import(CPlektrixDoc& doc, std::string_view utf8, std::vector<Warning>& warnings, std::string& error);

// Reads a file whole and imports it; a file error goes to error.
bool ImportFile(CPlektrixDoc& doc, const std::string& path, std::vector<Warning>& warnings, std::string& error);

// "line 12: ..." for showing or printing.
std::string FormatWarning(const Warning& w);

}  // namespace asciitab
