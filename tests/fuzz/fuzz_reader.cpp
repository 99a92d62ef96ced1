// Feeds arbitrary bytes to the song-file reader. Whatever the input, the
// reader must not crash, leak or hang; a refused file must leave the
// document as it was; an accepted one must satisfy every rule of the song,
// and saving it and reading that back must give the same file again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/DocumentDump.h"
#include "model/DocumentFile.h"
#include "model/PlektrixDoc.h"
#include "tests/fuzz/SongRules.h"

using fuzzrules::Check;
using fuzzrules::CheckSong;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CPlektrixDoc doc;
  doc.SetModifiedFlag(true);
  const std::string before = DocumentToJson(doc);
  std::string error;
  if (!LoadDocumentFromBytes(doc, data, size, error)) {
    Check(error == kMsgNotPlektrixFile || error == kMsgUnexpectedFormat || error == kMsgOpenFailed,
          "a known message");
    Check(DocumentToJson(doc) == before && doc.IsModified(), "a refused file leaves the document alone");
    return 0;
  }
  Check(!doc.IsModified(), "loading clears the modified flag");
  CheckSong(doc);
  (void)DocumentToJson(doc);

  const std::vector<std::uint8_t> saved = SaveDocumentToBytes(doc);
  CPlektrixDoc again;
  Check(LoadDocumentFromBytes(again, saved.data(), saved.size(), error), "our own file loads");
  CheckSong(again);
  Check(SaveDocumentToBytes(again) == saved, "saving what was loaded gives the same file");
  return 0;
}
