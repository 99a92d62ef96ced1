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

// ---- reading: text into lines -----------------------------------------------

struct Line {
  int number = 0;    // 1-based
  std::string text;  // Windows-1252, one byte per column
};

std::vector<Line> SplitLines(std::string_view utf8) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  const std::string text = cp1252::FromUtf8(utf8);
  std::vector<Line> lines;
  std::size_t start = 0;
  int number = 1;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    // Tabs are expanded so that columns line up as an editor shows them.
    std::string expanded;
    for (char c : l) {
      if (c == '\t')
        expanded.resize((expanded.size() / 8 + 1) * 8, ' ');
      else
        expanded += c;
    }
    lines.push_back({number++, std::move(expanded)});
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

bool IsNoteLetter(char c) { return (c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g'); }

// The tuning name "E", "C#", "Eb" in any case as the song writes it, or ""
// when name is not one.
std::string NormalizeNoteName(const std::string& name) {
  static const int kNatural[] = {0, 2, 4, 5, 7, 9, 11};  // C D E F G A B
  if (name.empty() || name.size() > 2 || !IsNoteLetter(name[0])) return {};
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  int semitone = kNatural[(letter - 'A' + 5) % 7];
  if (name.size() == 2) {
    if (name[1] == '#')
      semitone += 1;
    else if (name[1] == 'b')
      semitone += 11;
    else
      return {};
  }
  return kNoteNames[semitone % 12];
}

// Where the stave of a tab line starts (the column of its first "|"), or -1
// when the line is not one: an optional string name, then "|", then at least
// two dashes.
int StaveStart(const std::string& l) {
  const std::size_t bar = l.find('|');
  if (bar == std::string::npos) return -1;
  std::string name;
  for (std::size_t i = 0; i < bar; ++i)
    if (l[i] != ' ') name += l[i];
  if (!name.empty() && NormalizeNoteName(name).empty()) return -1;
  if (std::count(l.begin() + static_cast<std::ptrdiff_t>(bar), l.end(), '-') < 2) return -1;
  return static_cast<int>(bar);
}

std::string LineName(const std::string& l, int staveStart) {
  std::string name;
  for (int i = 0; i < staveStart; ++i)
    if (l[static_cast<std::size_t>(i)] != ' ') name += l[static_cast<std::size_t>(i)];
  return NormalizeNoteName(name);
}

// ---- reading: one string line into items ------------------------------------

struct Item {
  int string = 0;  // 0-based line of the block
  int start = 0, end = 0;  // columns, inclusive
  bool column = false;
  int fret = kFretEmpty;
  bool ghost = false;
  std::vector<std::unique_ptr<CEffect>> effects;  // a column item holds its one item here
};

std::unique_ptr<CEffect> MakeEffect(const std::string& tag, int direction, const std::string& label) {
  const EffectClassInfo* info = FindEffectClassByTag(tag);
  if (!info) return nullptr;
  if (tag == CBend::kTag) return std::make_unique<CBend>(label.empty() ? kDefaultBendStep : label);
  if (tag == CBendPreBend::kTag) return std::make_unique<CBendPreBend>(label.empty() ? kDefaultBendStep : label);
  if (tag == CBendPreBendRelease::kTag)
    return std::make_unique<CBendPreBendRelease>(label.empty() ? kDefaultBendStep : label);
  if (tag == CTremoloDip::kTag) return std::make_unique<CTremoloDip>(label.empty() ? kDefaultTremoloStep : label);
  if (tag == CTremoloDive::kTag) return std::make_unique<CTremoloDive>(label.empty() ? kDefaultTremoloStep : label);
  if (tag == CSlide::kTag) return std::make_unique<CSlide>(direction);
  if (tag == CLegatoSlide::kTag) return std::make_unique<CLegatoSlide>(direction);
  if (tag == CSeparatorRepeatStart::kTag) return std::make_unique<CSeparatorRepeatStart>(kDefaultRepeatCount);
  return info->create();  // the kinds without a value
}

bool StartsWith(const std::string& l, std::size_t i, const char* text) {
  return l.compare(i, std::strlen(text), text) == 0;
}

// A "(step)" at i: its text, and i moved past it. Nothing when there is none.
std::string ReadLabel(const std::string& l, std::size_t& i) {
  if (i >= l.size() || l[i] != '(') return {};
  const std::size_t close = l.find(')', i);
  if (close == std::string::npos) return {};
  const std::string label = l.substr(i + 1, close - i - 1);
  i = close + 1;
  return Clean(label, "()");
}

class LineReader {
 public:
  LineReader(const Line& line, int string, int staveStart, std::vector<Warning>& warnings)
      : m_l(line.text), m_number(line.number), m_string(string), m_warnings(warnings) {
    m_i = static_cast<std::size_t>(staveStart) + 1;
    // "|:" at the stave start is a repeat start there; a plain "|" only
    // opens the stave.
    if (m_i < m_l.size() && m_l[m_i] == ':') m_i = static_cast<std::size_t>(staveStart);
  }

  // Every item of the line, in column order.
  std::vector<Item> Read() {
    std::vector<Item> items;
    while (m_i < m_l.size()) {
      const char c = m_l[m_i];
      if (c == '-') {
        ++m_i;
        continue;
      }
      if (c == ' ') {
        // The tab ends at a space; what some tabs put after it ("x3",
        // "let ring") is no note.
        const std::string rest = Trim(m_l.substr(m_i));
        if (!rest.empty()) Warn("cannot read \"" + cp1252::ToUtf8(rest) + "\"");
        break;
      }
      Item item;
      item.string = m_string;
      item.start = static_cast<int>(m_i);
      if (ReadNote(item) || ReadColumn(item) || ReadStandalone(item)) {
        item.end = static_cast<int>(m_i) - 1;
        // What was reported and left nothing stands for no position either.
        if (item.column || item.fret != kFretEmpty || !item.effects.empty()) items.push_back(std::move(item));
      } else {
        SkipUnreadable();
      }
    }
    return items;
  }

  // The last dash of the tab part (after Read).
  int LastDash() const {
    const std::size_t d = m_i == 0 ? std::string::npos : m_l.find_last_of('-', m_i - 1);
    return d == std::string::npos ? -1 : static_cast<int>(d);
  }

 private:
  void Warn(const std::string& message) { m_warnings.push_back({m_number, message}); }

  bool ReadDigits(int& fret) {
    const std::size_t from = m_i;
    while (m_i < m_l.size() && std::isdigit(static_cast<unsigned char>(m_l[m_i]))) ++m_i;
    const std::string digits = m_l.substr(from, m_i - from);
    if (digits.size() > 2 || std::stoi(digits) > kMaxFret) {
      Warn("cannot read fret \"" + digits + "\" (frets go from 0 to 24)");
      fret = kFretEmpty;
      return false;
    }
    fret = std::stoi(digits);
    return true;
  }

  bool ReadNote(Item& item) {
    const char c = m_l[m_i];
    bool ok = true;
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ok = ReadDigits(item.fret);
    } else if (c == '(' && m_i + 1 < m_l.size() && std::isdigit(static_cast<unsigned char>(m_l[m_i + 1]))) {
      ++m_i;
      ok = ReadDigits(item.fret);
      if (m_i < m_l.size() && m_l[m_i] == ')') ++m_i;
      item.ghost = true;
    } else if (c == 'x' || c == 'X') {
      ++m_i;
      item.fret = kFretMuffled;
    } else {
      return false;
    }
    ReadLetters(item);
    if (!ok) {
      // Reported; the letters that followed go with it.
      item.fret = kFretEmpty;
      item.effects.clear();
    }
    return true;
  }

  // Effect letters after a fret (or on their own, for the kinds that may
  // stand on an empty note).
  void ReadLetters(Item& item) {
    for (;;) {
      const Letter* found = nullptr;
      for (const Letter& l : kLetters)
        if (StartsWith(m_l, m_i, l.text)) {
          found = &l;
          break;
        }
      if (!found) return;
      m_i += std::strlen(found->text);
      const std::string label = found->label ? ReadLabel(m_l, m_i) : std::string();
      if (auto e = MakeEffect(found->tag, found->direction < 0 ? 0 : found->direction, label))
        item.effects.push_back(std::move(e));
    }
  }

  bool ReadColumn(Item& item) {
    for (const ColumnWord& w : kColumnWords) {
      if (!StartsWith(m_l, m_i, w.text)) continue;
      m_i += std::strlen(w.text);
      // "||:" and ":||" are the repeat signs as well.
      if (std::strcmp(w.tag, CSeparatorDoubleBar::kTag) == 0 && m_i < m_l.size() && m_l[m_i] == ':') {
        ++m_i;
        item.effects.push_back(MakeEffect(CSeparatorRepeatStart::kTag, 0, {}));
      } else if (std::strcmp(w.tag, CSeparatorRepeatEnd::kTag) == 0 && m_i < m_l.size() && m_l[m_i] == '|') {
        ++m_i;
        item.effects.push_back(MakeEffect(w.tag, 0, {}));
      } else {
        const std::string label = w.label ? ReadLabel(m_l, m_i) : std::string();
        item.effects.push_back(MakeEffect(w.tag, 0, label));
      }
      item.column = true;
      return true;
    }
    return false;
  }

  bool ReadStandalone(Item& item) {
    const std::size_t from = m_i;
    ReadLetters(item);
    if (m_i == from) return false;
    for (auto it = item.effects.begin(); it != item.effects.end();) {
      if ((*it)->NeedsFret()) {
        Warn("\"" + cp1252::ToUtf8(m_l.substr(from, m_i - from)) + "\" needs a fret before it");
        it = item.effects.erase(it);
      } else {
        ++it;
      }
    }
    return true;
  }

  void SkipUnreadable() {
    const std::size_t from = m_i;
    while (m_i < m_l.size() && m_l[m_i] != '-' && m_l[m_i] != ' ' && m_l[m_i] != '|' &&
           !std::isdigit(static_cast<unsigned char>(m_l[m_i])))
      ++m_i;
    if (m_i == from) ++m_i;
    Warn("cannot read \"" + cp1252::ToUtf8(m_l.substr(from, m_i - from)) + "\"");
  }

  const std::string& m_l;
  int m_number;
  int m_string;
  std::vector<Warning>& m_warnings;
  std::size_t m_i = 0;
};

// ---- reading: blocks into positions -----------------------------------------

// One position of the song being read.
struct Position {
  bool column = false;
  std::unique_ptr<CEffect> item;  // the column item
  int itemString = 1;
  int fret[kStringCount] = {kFretEmpty, kFretEmpty, kFretEmpty, kFretEmpty, kFretEmpty, kFretEmpty, kFretEmpty};
  bool ghost[kStringCount] = {};
  std::vector<std::unique_ptr<CEffect>> effects[kStringCount];
};

struct Song {
  int numStrings = 0;
  std::vector<std::string> names;  // "" where a line had none
  std::vector<Position> positions;
  std::vector<std::pair<std::string, std::string>> header;  // key (lower case), value
  std::vector<std::pair<std::size_t, int>> blocks;          // first position, first line
};

// Empty positions between two columns: the writer puts 2 dashes between
// cells and each empty position adds 3; other tabs space notes about so.
int EmptiesInGap(int gap) { return gap > 2 ? (gap - 2) / 3 : 0; }

// Empty positions after column prevEnd, each where the writer puts one, so
// that a text above can still find it.
void AddEmpties(Song& song, int count, int prevEnd, std::vector<std::pair<int, std::size_t>>& starts) {
  for (int k = 0; k < count; ++k) {
    starts.emplace_back(prevEnd + 3 + 3 * k, song.positions.size());
    song.positions.emplace_back();
  }
}

// The number between prefix and suffix that word is made of, or -1.
int Number(const std::string& word, const char* prefix, const char* suffix) {
  const std::size_t a = std::strlen(prefix), b = std::strlen(suffix);
  if (word.size() <= a + b || word.size() > a + b + 3 || word.compare(0, a, prefix) != 0 ||
      word.compare(word.size() - b, b, suffix) != 0)
    return -1;
  const std::string digits = word.substr(a, word.size() - a - b);
  return digits.find_first_not_of("0123456789") == std::string::npos ? std::stoi(digits) : -1;
}

// The text line above a block: repeat counts, tempo markers and comments,
// each belonging to the last position that starts at or left of it.
void ReadAnnotations(const Line& line, const std::vector<std::pair<int, std::size_t>>& starts, Song& song) {
  const std::string& l = line.text;
  auto target = [&](std::size_t col) -> Position* {
    Position* p = nullptr;
    for (const auto& [start, index] : starts)
      if (static_cast<std::size_t>(start) <= col) p = &song.positions[index];
    return p;
  };
  std::size_t i = 0;
  while (i < l.size()) {
    if (l[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t from = i;
    std::string word;
    if (l[i] == '"') {
      const std::size_t close = l.find('"', i + 1);
      if (close == std::string::npos) break;
      word = l.substr(i, close - i + 1);
      i = close + 1;
    } else {
      while (i < l.size() && l[i] != ' ') word += l[i++];
    }
    Position* p = target(from);
    if (!p) continue;
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
      if (const std::string text = Clean(word.substr(1, word.size() - 2), ""); !text.empty())
        p->effects[0].push_back(std::make_unique<CComment>(text));
    } else if (const int count = Number(word, "", "x"); count >= 1 && count <= kMaxRepeatCount) {
      if (p->item && p->item->GetTag() == CSeparatorRepeatStart::kTag)
        p->item = std::make_unique<CSeparatorRepeatStart>(count);
    } else if (const int tempo = Number(word, kTempoWord, ""); tempo >= kMinTempo && tempo <= kMaxTempo) {
      p->effects[0].push_back(std::make_unique<CTempo>(tempo));
    }
    // Anything else there (chord names, lyrics) is not tablature.
  }
}

void ReadBlock(const std::vector<Line>& lines, std::size_t first, std::size_t count, Song& song,
               std::vector<Warning>& warnings) {
  std::vector<Item> items;
  int staveStart = 0;
  int lastDash = -1;
  for (std::size_t k = 0; k < count; ++k) {
    const Line& line = lines[first + k];
    const int start = StaveStart(line.text);
    if (k == 0) staveStart = start;
    if (song.names.size() < count) song.names.push_back(LineName(line.text, start));
    LineReader reader(line, static_cast<int>(k), start, warnings);
    std::vector<Item> more = reader.Read();
    lastDash = std::max(lastDash, reader.LastDash());
    for (Item& i : more) items.push_back(std::move(i));
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });

  // Items that overlap in columns make one position; a second item of the
  // same string, or a column item meeting notes, starts the next.
  std::vector<std::pair<int, std::size_t>> starts;  // column, position index
  int prevEnd = staveStart;
  std::size_t i = 0;
  while (i < items.size()) {
    const int start = items[i].start;
    int end = items[i].end;
    const bool column = items[i].column;
    std::vector<Item*> members{&items[i]};
    std::size_t j = i + 1;
    for (; j < items.size() && items[j].start <= end && items[j].column == column; ++j) {
      const bool taken = std::any_of(members.begin(), members.end(),
                                     [&](const Item* m) { return m->string == items[j].string; });
      if (taken) break;
      members.push_back(&items[j]);
      end = std::max(end, items[j].end);
    }
    AddEmpties(song, EmptiesInGap(start - prevEnd - 1), prevEnd, starts);
    starts.emplace_back(start, song.positions.size());
    Position& p = song.positions.emplace_back();
    p.column = column;
    for (Item* m : members) {
      if (column) {
        if (!p.item) {
          p.item = std::move(m->effects.front());
          p.itemString = m->string + 1;
        }
        continue;
      }
      p.fret[m->string] = m->fret;
      p.ghost[m->string] = m->ghost;
      p.effects[m->string] = std::move(m->effects);
    }
    prevEnd = end;
    i = j;
  }
  AddEmpties(song, EmptiesInGap(lastDash - prevEnd), prevEnd, starts);

  // The text rows right above the block (chord names and lyrics there are
  // passed over).
  for (std::size_t k = first, rows = 0; k > 0 && rows < kMaxTextRows; --k, ++rows) {
    const Line& above = lines[k - 1];
    if (above.text.find_first_not_of(' ') == std::string::npos || StaveStart(above.text) >= 0) break;
    ReadAnnotations(above, starts, song);
  }
}

void ReadHeaderLine(const std::string& l, Song& song) {
  const std::size_t colon = l.find(':');
  if (colon == std::string::npos) return;
  std::string key;
  for (std::size_t i = 0; i < colon; ++i) key += static_cast<char>(std::tolower(static_cast<unsigned char>(l[i])));
  key = Trim(key);
  if (!key.empty()) song.header.emplace_back(key, Clean(l.substr(colon + 1), ""));
}

// Whole text into a staged song; false when it holds no tab block.
bool Parse(const std::vector<Line>& lines, Song& song, std::vector<Warning>& warnings) {
  bool seenBlock = false;
  for (std::size_t i = 0; i < lines.size();) {
    if (StaveStart(lines[i].text) < 0) {
      if (!seenBlock) ReadHeaderLine(lines[i].text, song);
      ++i;
      continue;
    }
    std::size_t n = 0;
    while (i + n < lines.size() && StaveStart(lines[i + n].text) >= 0) ++n;
    const int count = static_cast<int>(n);
    if (count < 4 || count > kStringCount) {
      warnings.push_back({lines[i].number, "cannot read a block of " + std::to_string(count) +
                                               " string lines (a block has 4 to 7)"});
    } else if (song.numStrings != 0 && count != song.numStrings) {
      warnings.push_back({lines[i].number, "cannot read a block of " + std::to_string(count) +
                                               " string lines in a song of " + std::to_string(song.numStrings)});
    } else {
      song.numStrings = count;
      song.blocks.emplace_back(song.positions.size(), lines[i].number);
      ReadBlock(lines, i, n, song, warnings);
      seenBlock = true;
    }
    i += n;
  }
  return seenBlock;
}

void StoreHeader(const Song& song, CPlektrixDoc& doc) {
  for (const auto& [key, value] : song.header) {
    if (key == "title") doc.m_title = value;
    if (key == "artist") doc.m_artist = value;
    if (key == "album") doc.m_album = value;
    if (key == "written by" || key == "music by") doc.m_writtenBy = value;
    if (key == "transcribed by" || key == "tabbed by") doc.m_transcribedBy = value;
    if (key == "copyright" && value.size() <= 4 &&
        value.find_first_not_of("0123456789") == std::string::npos)
      doc.m_copyrightYear = value;
  }
  if (!doc.m_transcribedBy.empty()) doc.m_transcriberEditable = 0;
}

void StoreTuning(const Song& song, CPlektrixDoc& doc) {
  Tuning tuning = doc.m_song.GetTuning();
  bool named = false;
  for (int s = 0; s < song.numStrings; ++s)
    if (!song.names[static_cast<std::size_t>(s)].empty()) {
      tuning[static_cast<std::size_t>(s)] = song.names[static_cast<std::size_t>(s)];
      named = true;
    }
  if (!named) return;
  for (int s = 0; s < kStringCount; ++s)
    if (tuning[static_cast<std::size_t>(s)] != CPlektrixDoc::kDefaultTuning[s]) doc.m_customTuning = 1;
  doc.m_song.SetTuning(tuning);
}

// Positions into the document's song, before its end position, up to the
// page limit. Returns how many did not fit.
std::size_t StorePositions(Song& song, CPlektrixDoc& doc) {
  CStave& stave = doc.m_song;
  const int perStave = doc.GetPositionsPerStave();
  const int duration = doc.m_noteDuration;
  std::size_t stored = 0;
  for (Position& p : song.positions) {
    const int count = stave.GetPositionCount() + 1;
    if (pagerules::PageCount(perStave, count, doc.m_stavesPerPage) > kMaxPages) break;
    const int pos = stave.GetPositionCount() - 1;
    stave.InsertPosition(pos, kFretEmpty, false, duration);
    ++stored;
    if (p.column && p.item) {
      for (int s = 1; s <= kStringCount; ++s) stave.NoteAt(pos, s)->m_fret = kFretColumn;
      stave.NoteAt(pos, p.itemString)->m_effects.push_back(std::move(p.item));
      // A comment may stand on a bar as well.
      for (auto& e : p.effects[0])
        if (e->GetTag() == CComment::kTag) stave.NoteAt(pos, 1)->AddEffect(e);
      continue;
    }
    for (int s = 0; s < song.numStrings; ++s) {
      CNote* note = stave.NoteAt(pos, s + 1);
      note->m_fret = p.fret[s];
      note->m_ghost = p.ghost[s] && note->IsFretted() ? 1 : 0;
      for (auto& e : p.effects[s]) note->AddEffect(e);  // refused ones (a fifth, a fret missing) are dropped
    }
  }
  return song.positions.size() - stored;
}

}  // namespace

bool Import(CPlektrixDoc& doc, std::string_view utf8, std::vector<Warning>& warnings, std::string& error) {
  const std::vector<Line> lines = SplitLines(utf8);
  Song song;
  std::vector<Warning> found;
  if (!Parse(lines, song, found)) {
    error = kMsgNoTabBlock;
    return false;
  }
  doc.OnNewDocument();
  doc.m_numStrings = song.numStrings;
  doc.m_song.SetLayout(song.numStrings, doc.m_stringSpacing, doc.m_positionWidth, doc.m_staveSpacing);
  doc.RecalcStavesPerPage();
  StoreHeader(song, doc);
  StoreTuning(song, doc);
  const std::size_t left = StorePositions(song, doc);
  if (left > 0) {
    // Reported at the block where the song became full.
    const std::size_t firstLeft = song.positions.size() - left;
    int line = song.blocks.front().second;
    for (const auto& [position, number] : song.blocks)
      if (position <= firstLeft) line = number;
    found.push_back({line, "the song is full at " + std::to_string(kMaxPages) + " pages; " +
                               (left == 1 ? std::string("the last position is") : std::to_string(left) +
                                                                                        " positions are") +
                               " left out"});
  }
  std::stable_sort(found.begin(), found.end(), [](const Warning& a, const Warning& b) { return a.line < b.line; });
  warnings.insert(warnings.end(), found.begin(), found.end());
  doc.SetModifiedFlag(true);
  doc.UpdateAllViews(kHintLoaded);
  return true;
}

bool ImportFile(CPlektrixDoc& doc, const std::string& path, std::vector<Warning>& warnings, std::string& error) {
  std::vector<std::uint8_t> data;
  if (!ReadWholeFile(path, data, error)) return false;
  return Import(doc, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), warnings, error);
}

}  // namespace asciitab
