// Feeds arbitrary text to the ASCII tab reader. Whatever the input, it must
// not crash, leak or hang; refused text leaves the document alone; an
// accepted song satisfies every rule of the song, and writing it and reading
// that back gives the same text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/AsciiTab.h"
#include "model/DocumentDump.h"
#include "model/PlektrixDoc.h"
#include "tests/fuzz/SongRules.h"

using fuzzrules::Check;
using fuzzrules::CheckSong;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CPlektrixDoc doc;
  const std::string before = DocumentToJson(doc);
  std::vector<asciitab::Warning> warnings;
  std::string error;
  if (!asciitab::Import(doc, text, warnings, error)) {
    Check(error == asciitab::kMsgNoTabBlock, "the known message");
    Check(DocumentToJson(doc) == before && !doc.IsModified(), "refused text leaves the document alone");
    return 0;
  }
  Check(doc.IsModified(), "an import is a modified song");
  CheckSong(doc);
  for (const asciitab::Warning& w : warnings) Check(w.line >= 1, "warnings name a line");

  const std::string written = asciitab::WriteSong(doc);
  CPlektrixDoc again;
  warnings.clear();
  Check(asciitab::Import(again, written, warnings, error), "our own tab reads");
  Check(warnings.empty(), "our own tab reads whole");
  CheckSong(again);
  Check(asciitab::WriteSong(again) == written, "writing what was read gives the same text");
  return 0;
}
