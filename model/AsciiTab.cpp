/*
 * Turns a song's positions into lines of dashes, frets and bars, or a whole song with its header
 * into text or a file. WriteSong and WriteRange pick the positions, WritePositions cuts them into
 * staves, and WriteStave builds one stave from the tokens and texts of each position. Everything
 * is assembled in Windows-1252, where one byte is one column, so string sizes serve as column
 * numbers; the conversion to UTF-8 must therefore stay the last step.
 */
#include "model/AsciiTab.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "model/AsciiTabText.h"
#include "model/Cp1252.h"
#include "model/DocumentFile.h"
#include "model/PageRules.h"
#include "model/PlektrixDoc.h"

namespace asciitab {
namespace {

using namespace text;

// ---- writing ----------------------------------------------------------------

std::string NoteToken(const CNote& note) {
  std::string t;
  if (note.IsFretted())
    t = note.m_ghost ? "(" + std::to_string(note.m_fret) + ")" : std::to_string(note.m_fret);
  else if (note.m_fret == kFretMuffled)
    t = "x";
  for (const auto& e : note.m_effects) {
    const std::string tag = e->GetTag();
    for (const Letter& l : kLetters) {
      // A table direction below 0 fits any value; 0 or 1 must match whether the effect's number is
      // zero or not. The first fitting entry wins, so table order matters.
      if (tag != l.tag || (l.direction >= 0 && l.direction != (e->GetNumberValue() ? 1 : 0))) continue;
      t += l.text;
      if (l.label) t += "(" + Clean(e->GetTextValue(), "()") + ")";
      break;
    }
  }
  return t;
}

// The first effect of group '3' on any string, or null. All kStringCount strings are searched,
// even those the document doesn't use. The pointer stays owned by the note.
const CEffect* ColumnItem(const CStave& song, int pos) {
  for (int s = 1; s <= kStringCount; ++s)
    if (const CNote* n = song.NoteAt(pos, s))
      for (const auto& e : n->m_effects)
        if (e->GroupDigit() == '3') return e.get();
  return nullptr;
}

std::string ColumnToken(const CEffect& item) {
  const std::string tag = item.GetTag();
  for (const ColumnWord& w : kColumnWords)
    if (tag == w.tag) return std::string(w.text) + (w.label ? "(" + Clean(item.GetTextValue(), "()") + ")" : "");
  // A tag missing from the table still yields a plain bar, so the column never vanishes from the
  // stave.
  return "|";
}

// Texts of the line above the stave for one position.
std::vector<std::string> Annotations(const CStave& song, int pos, int numStrings) {
  std::vector<std::string> out;
  if (const CEffect* item = ColumnItem(song, pos))
    if (item->GetTag() == CSeparatorRepeatStart::kTag) out.push_back(std::to_string(item->GetNumberValue()) + "x");
  for (int s = 1; s <= numStrings; ++s) {
    const CNote* n = song.NoteAt(pos, s);
    if (!n) continue;
    for (const auto& e : n->m_effects) {
      if (e->GetTag() == CTempo::kTag) out.push_back(kTempoWord + std::to_string(e->GetNumberValue()));
      if (e->GetTag() == CComment::kTag) {
        std::string text = Clean(e->GetTextValue(), "");
        std::replace(text.begin(), text.end(), '"', '\'');  // the quotes delimit it
        if (!text.empty()) out.push_back("\"" + text + "\"");
      }
    }
  }
  return out;
}

// Missing notes count as empty, but an effect on an empty fret makes the position worth writing.
bool IsEmptyPosition(const CStave& song, int pos) {
  for (int s = 1; s <= kStringCount; ++s) {
    const CNote* n = song.NoteAt(pos, s);
    if (n && (n->m_fret != kFretEmpty || !n->m_effects.empty())) return false;
  }
  return true;
}

// The tuning names as the lines start: the top string in lower case, as most
// tabs write it, all padded to one width.
std::vector<std::string> LineNames(const CPlektrixDoc& doc) {
  const int n = doc.m_numStrings;
  std::vector<std::string> names;
  // Starting at 1 keeps at least one column before the "|" even when no string has a name.
  std::size_t width = 1;
  for (int s = 1; s <= n; ++s) {
    const CGtrString* str = doc.m_song.GetString(s);
    std::string name = str ? Clean(str->m_noteName, "|") : std::string();
    if (s == 1)
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    width = std::max(width, name.size());
    names.push_back(name);
  }
  for (std::string& name : names) name.resize(width, ' ');
  return names;
}

void WriteStave(const CPlektrixDoc& doc, int first, int last, const std::vector<std::string>& names,
                std::string& out) {
  const CStave& song = doc.m_song;
  const int n = doc.m_numStrings;
  std::vector<std::string> lines;
  for (const std::string& name : names) lines.push_back(name + "|");
  // Texts above the stave start exactly at their position's column; one
  // that would run into another goes a row higher.
  std::vector<std::string> above;
  bool lastIsColumn = false;
  for (int p = first; p <= last; ++p) {
    std::vector<std::string> tokens(static_cast<std::size_t>(n));
    const CEffect* item = song.IsColumnAt(p) ? ColumnItem(song, p) : nullptr;
    std::size_t width = 1;
    for (int s = 1; s <= n; ++s) {
      const CNote* note = song.NoteAt(p, s);
      std::string& t = tokens[static_cast<std::size_t>(s - 1)];
      t = item ? ColumnToken(*item) : (note ? NoteToken(*note) : std::string());
      width = std::max(width, t.size());
    }
    // Where this position's token will begin, taken before the lines grow: after "e|" that is 2 +
    // 2 = 4, and after a one-character token there, 5 + 2 = 7.
    const std::size_t column = lines[0].size() + 2;
    for (int s = 0; s < n; ++s) {
      std::string& t = tokens[static_cast<std::size_t>(s)];
      // Padding to the widest token keeps the strings aligned: "10" beside "3" becomes "--10" and
      // "--3-".
      t.resize(width, '-');
      lines[static_cast<std::size_t>(s)] += "--" + t;
    }
    for (const std::string& a : Annotations(song, p, n)) {
      // The strict comparison leaves at least one space between texts. "3x" at column 4 ends at
      // size 6, so a text for column 7 still fits; a longer one there forces a new row.
      auto row = std::find_if(above.begin(), above.end(), [column](const std::string& r) { return r.size() < column; });
      if (row == above.end()) row = above.emplace(above.end());
      row->resize(column, ' ');
      *row += a;
    }
    lastIsColumn = item != nullptr;
  }
  // A stave that ends in a column item closes with that item instead of trailing dashes.
  if (!lastIsColumn)
    for (std::string& l : lines) l += "--";
  // Row 0 fills first and belongs directly above the strings, hence the reverse order.
  for (auto row = above.rbegin(); row != above.rend(); ++row) out += *row + "\n";
  for (const std::string& l : lines) out += l + "\n";
}

void WritePositions(const CPlektrixDoc& doc, int first, int last, std::string& out) {
  // At least 1, since the stave arithmetic below divides by it.
  const int perStave = std::max(1, doc.GetPositionsPerStave());
  const std::vector<std::string> names = LineNames(doc);
  bool firstStave = true;
  for (int start = first; start <= last;) {
    // Breaks fall on the song's own stave borders, not on multiples counted from first. With 20
    // positions per stave, a range starting at 25 ends its first block at (25 / 20 + 1) * 20 - 1 =
    // 39.
    const int end = std::min(last, (start / perStave + 1) * perStave - 1);
    if (!firstStave) out += "\n";
    WriteStave(doc, start, end, names, out);
    firstStave = false;
    start = end + 1;
  }
}

}  // namespace

std::string WriteRange(const CPlektrixDoc& doc, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, doc.m_song.GetPositionCount() - 1);
  std::string out;
  // WriteStave reads lines[0], so a document without strings must not get that far.
  if (first <= last && doc.m_numStrings > 0) WritePositions(doc, first, last, out);
  return cp1252::ToUtf8(out);
}

std::string WriteSong(const CPlektrixDoc& doc) {
  std::string out;
  const std::pair<const char*, const std::string*> header[] = {
      {"Title", &doc.m_title},
      {"Artist", &doc.m_artist},
      {"Album", &doc.m_album},
      {"Written by", &doc.m_writtenBy},
      {"Transcribed by", &doc.m_transcribedBy},
      {"Copyright", &doc.m_copyrightYear},
  };
  for (const auto& [key, value] : header)
    if (const std::string text = Clean(*value, ""); !text.empty()) out += std::string(key) + ": " + text + "\n";
  // The import reads text rows above a block until a blank line, so this one keeps the header out
  // of them.
  if (!out.empty()) out += "\n";
  int last = doc.m_song.GetPositionCount() - 1;
  // Drops a single position at most; a song of one empty position ends up at -1 and takes the
  // empty-stave branch.
  if (last >= 0 && IsEmptyPosition(doc.m_song, last)) --last;
  if (doc.m_numStrings <= 0) return cp1252::ToUtf8(out);
  if (last >= 0) {
    WritePositions(doc, 0, last, out);
  } else {
    // An empty song still gets a stave, so the text stays a tab.
    for (const std::string& name : LineNames(doc)) out += name + "|--\n";
  }
  return cp1252::ToUtf8(out);
}

bool WriteFile(const CPlektrixDoc& doc, const std::string& path, std::string& error) {
  const std::string text = WriteSong(doc);
  return WriteFileAtomically(path, text.data(), text.size(), error);
}

std::string FormatWarning(const Warning& w) { return "line " + std::to_string(w.line) + ": " + w.message; }

}  // namespace asciitab
