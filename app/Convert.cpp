/*
 * Turns a list of arguments into one conversion. The arguments are parsed, the writer is picked by
 * the output's extension, and only then is a document created, filled by a reader if an input was
 * named, and handed to the writer. Readers and writers are plain functions with one signature
 * each, held in two tables that share a lookup. Wrong usage gives 2 and a failed step 1, with the
 * message on the caller's stream.
 */
#include "app/Convert.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <ostream>

#include "app/PdfExport.h"
#include "app/UserSettings.h"
#include "midi/SongExport.h"
#include "model/AsciiTab.h"
#include "model/DocumentDump.h"
#include "model/PlektrixDoc.h"

namespace {

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
  // This test comes first because stepping back from s.end() by more than its length would leave
  // the string.
  if (s.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      // tolower is undefined for negative values other than EOF, and a path byte
                      // above 127 is negative where char is signed, hence the casts.
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

// Hands back the status so that a caller can report the problem and leave in one statement.
int Usage(std::ostream& err, const std::string& problem) {
  err << "plektrix: " << problem << "\n" << kConvertUsage;
  return 2;
}

bool WriteSong(CPlektrixDoc& doc, const std::string& path, std::string& error) {
  return doc.OnSaveDocument(path, error);
}

bool WriteJson(CPlektrixDoc& doc, const std::string& path, std::string& error) {
  return WriteDocumentJsonFile(doc, path, error);
}

bool WriteAsciiTab(CPlektrixDoc& doc, const std::string& path, std::string& error) {
  return asciitab::WriteFile(doc, path, error);
}

bool WriteMidi(CPlektrixDoc& doc, const std::string& path, std::string& error) {
  return ExportMidiFile(doc, path, error);
}

// Rendered offline through the built-in synthesizer: no audio device needed.
bool WriteWav(CPlektrixDoc& doc, const std::string& path, std::string& error) {
  return ExportAudioFile(doc, path, StoredSoundfont().toStdString(), error);
}

bool ReadSong(CPlektrixDoc& doc, const std::string& path, std::ostream&, std::string& error) {
  return doc.OnOpenDocument(path, error);
}

// What the tab reader could not read is only reported: the rest is converted.
bool ReadAsciiTab(CPlektrixDoc& doc, const std::string& path, std::ostream& warn, std::string& error) {
  std::vector<asciitab::Warning> warnings;
  const bool ok = asciitab::ImportFile(doc, path, warnings, error);
  // The warnings are printed before the result is returned, so they appear for a failed import as
  // well.
  for (const asciitab::Warning& w : warnings) warn << path << ": " << asciitab::FormatWarning(w) << "\n";
  return ok;
}

// Every writer writes through a temporary file beside OUT and renames it into
// place, so a failed conversion never leaves a half-written OUT.
const ConversionWriter kWriters[] = {
    {".plkt", WriteSong},
    {".json", WriteJson},
    {".pdf", WritePdf},
    {".txt", WriteAsciiTab},
    {".mid", WriteMidi},
    {".wav", WriteWav},
};

// Inputs whose extension is not listed are read as song files.
const ConversionReader kReaders[] = {
    {".plkt", ReadSong},
    {".txt", ReadAsciiTab},
};

// N is deduced from the table, so a new row is searched without a count to update. The first match
// wins, and the pointer stays valid because the tables are static.
template <typename Row, std::size_t N>
const Row* FindByExtension(const Row (&rows)[N], const std::string& path) {
  for (const Row& r : rows)
    if (EndsWithNoCase(path, r.extension)) return &r;
  return nullptr;
}

// Built from the table so that the message follows it; the present rows give ".plkt, .json, .pdf,
// .txt, .mid or .wav".
std::string WriterList() {
  std::string list;
  for (std::size_t i = 0; i < std::size(kWriters); ++i) {
    if (i) list += i + 1 == std::size(kWriters) ? " or " : ", ";
    list += kWriters[i].extension;
  }
  return list;
}

}  // namespace

const ConversionWriter* FindConversionWriter(const std::string& path) { return FindByExtension(kWriters, path); }

int RunConversion(const std::vector<std::string>& args, std::ostream& err) {
  std::string out, in;
  bool haveOut = false, haveIn = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o") {
      if (haveOut) return Usage(err, "-o given more than once");
      if (i + 1 >= args.size()) return Usage(err, "-o needs an output file");
      // The name is consumed here without a look at its first character, so an output name may
      // begin with a dash.
      out = args[++i];
      haveOut = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage(err, "unknown option " + a);
    } else {
      // A lone "-" is too short to count as an option and arrives here as a file name.
      if (haveIn) return Usage(err, "more than one input file");
      in = a;
      haveIn = true;
    }
  }
  if (!haveOut) return Usage(err, "no output file");

  // The writer is settled before anything is read, so an unusable output name fails at once.
  const ConversionWriter* writer = FindConversionWriter(out);
  if (!writer) {
    err << "plektrix: cannot tell what to write to \"" << out << "\": the output file must end in " << WriterList()
        << "\n";
    return 1;
  }

  CPlektrixDoc doc;  // a new document, set up from the preferences
  std::string error;
  if (haveIn) {
    const ConversionReader* reader = FindByExtension(kReaders, in);
    if (!(reader ? reader->read : ReadSong)(doc, in, err, error)) {
      err << error << "\n";
      return 1;
    }
  }
  if (!writer->write(doc, out, error)) {
    err << error << "\n";
    return 1;
  }
  return 0;
}
