/*
 * Turns a command line into one document load and one write, and reports the outcome as an exit
 * status. RunConversion reads all arguments first, then checks the ending of the output name, so a
 * wrong call or ending is refused before a document is set up. After that a single CPlektrixDoc is
 * filled from the input, or left new, and saved as a song or dumped as JSON.
 */
#include "model/Convert.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "model/DocumentDump.h"
#include "model/DocumentFile.h"
#include "model/PlektrixDoc.h"

namespace {

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  // The size check above keeps this start inside s. The casts matter because std::tolower is
  // undefined for negative char values other than EOF.
  return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

int Usage(std::ostream& err, const std::string& problem) {
  err << "plektrix: " << problem << "\n" << kConvertUsage;
  return 2;
}

}  // namespace

int RunConversion(const std::vector<std::string>& args, std::ostream& err) {
  std::string out, in;
  bool haveOut = false, haveIn = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o") {
      if (haveOut) return Usage(err, "-o given more than once");
      if (i + 1 >= args.size()) return Usage(err, "-o needs an output file");
      // Takes the next argument whatever it looks like, so an output name may begin with a dash.
      out = args[++i];
      // A lone "-" fails the size test and counts as an input name.
      haveOut = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage(err, "unknown option " + a);
    } else {
      if (haveIn) return Usage(err, "more than one input file");
      in = a;
      haveIn = true;
    }
  }
  if (!haveOut) return Usage(err, "no output file");

  const bool toSong = EndsWithNoCase(out, ".plkt");
  const bool toJson = EndsWithNoCase(out, ".json");
  if (!toSong && !toJson) {
    err << "plektrix: cannot tell what to write to \"" << out
        << "\": the output file must end in .plkt or .json\n";
    return 1;
  }

  CPlektrixDoc doc;  // a new document, set up from the preferences
  std::string error;
  if (haveIn && !doc.OnOpenDocument(in, error)) {
    err << error << "\n";
    return 1;
  }
  bool ok;
  if (toSong) {
    ok = doc.OnSaveDocument(out, error);
  } else {
    const std::string json = DocumentToJson(doc);
    ok = WriteFileAtomically(out, json.data(), json.size(), error);
  }
  if (!ok) {
    err << error << "\n";
    return 1;
  }
  return 0;
}
