// Writes the fuzzer's seed files with our own writer:
//   make_fuzz_corpus DIR
// default.plkt (a new document), every-effect.plkt (each of the 28 kinds
// and every value kind), long-strings.plkt (texts in the longer prefix form).
#include <cstdio>
#include <memory>
#include <string>

#include "model/PlektrixDoc.h"

namespace {

std::unique_ptr<CEffect> WithValue(const EffectClassInfo& info, int k) {
  // Kinds that get a chosen text or number are listed here, and the rest fall through to their
  // plain factory. The \xBC, \xBD and \xBE bytes put characters outside ASCII into the seeds.
  const std::string name = info.name;
  if (name == "CBend") return std::make_unique<CBend>("Full");
  if (name == "CBendPreBend") return std::make_unique<CBendPreBend>("1/2");
  if (name == "CBendPreBendRelease") return std::make_unique<CBendPreBendRelease>("\xBC");
  if (name == "CComment") return std::make_unique<CComment>("Intro \xBD\xBE");
  if (name == "CTremoloDip") return std::make_unique<CTremoloDip>("-1");
  if (name == "CTremoloDive") return std::make_unique<CTremoloDive>("-2");
  if (name == "CSlide") return std::make_unique<CSlide>(k % 2);
  if (name == "CLegatoSlide") return std::make_unique<CLegatoSlide>(1);
  if (name == "CTempo") return std::make_unique<CTempo>(140);
  if (name == "CSeparatorRepeatStart") return std::make_unique<CSeparatorRepeatStart>(3);
  return info.create();
}

void EveryEffect(CPlektrixDoc& doc) {
  doc.m_title = "Every effect";
  doc.m_transcribedBy = "Seed";
  CStave& s = doc.m_song;
  const int durations[] = {1, 2, 4, 8, 16};
  for (int k = 0; k < kEffectClassCount; ++k) {
    s.AppendPosition(durations[k % 5]);
    // The position just appended is the last and stays empty as the song's end, so the effect goes
    // on the one before it. On a song of one position, the first pass makes two and writes to
    // position 0. The duration given on pass k therefore belongs to the position that pass k + 1
    // fills.
    const int pos = s.GetPositionCount() - 2;
    // Strings 1 to 6 in turn: k = 5 gives 6 and k = 6 starts again at 1.
    const int string = k % 6 + 1;
    std::unique_ptr<CEffect> e = WithValue(EffectClasses()[k], k);
    if (e->GroupDigit() == '3') {
      for (auto& str : s.m_strings) str->NoteAt(pos)->m_fret = kFretColumn;
    } else if (e->NeedsFret()) {
      // Frets stay within 0 to 24: k = 4 gives 28 % 25 = 3.
      s.NoteAt(pos, string)->m_fret = (k * 7) % 25;
    }
    s.NoteAt(pos, string)->m_effects.push_back(std::move(e));
  }
  s.AppendPosition(4);
  CNote* n = s.NoteAt(s.GetPositionCount() - 2, 1);
  n->m_fret = 12;
  n->m_ghost = 1;
  n->m_effects.push_back(std::make_unique<CVibrato>());
  n->m_effects.push_back(std::make_unique<CPalmMute>());
  n->m_effects.push_back(std::make_unique<CTempo>(90));
  n->m_effects.push_back(std::make_unique<CTap>());
  s.NoteAt(s.GetPositionCount() - 2, 2)->m_fret = kFretMuffled;
}

void LongStrings(CPlektrixDoc& doc) {
  // A byte holds at most 255, so lengths 254, 255 and 300 try a text below, at and above that
  // limit.
  doc.m_title = std::string(300, 'T');
  doc.m_artist = std::string(255, '\xE9');
  doc.m_album = std::string(254, 'a');
  doc.m_writtenBy = "Writer";
  doc.m_copyrightYear = "2024";
  doc.m_tabFont = LogFont::Make("A face name of exactly 31 chars", -12, 700, false);
  doc.m_song.NoteAt(0, 1)->m_fret = 3;
  doc.m_song.NoteAt(0, 1)->m_effects.push_back(std::make_unique<CComment>(std::string(400, 'c')));
  // Keeps an empty position after the one that holds the note.
  doc.m_song.AppendPosition(4);
}

bool Save(CPlektrixDoc& doc, const std::string& path) {
  std::string error;
  if (doc.OnSaveDocument(path, error)) return true;
  std::fprintf(stderr, "make_fuzz_corpus: %s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_corpus DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  CPlektrixDoc plain;
  CPlektrixDoc every;
  EveryEffect(every);
  CPlektrixDoc longer;
  LongStrings(longer);
  // && stops at the first failure, so later files are then not written and the exit code is 1.
  const bool ok = Save(plain, dir + "/default.plkt") && Save(every, dir + "/every-effect.plkt") &&
                  Save(longer, dir + "/long-strings.plkt");
  return ok ? 0 : 1;
}
