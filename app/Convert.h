#pragma once
// Headless conversion: plektrix -o OUT [IN]. Reads IN (or sets up a new
// document from the preferences when IN is absent) and writes OUT. The
// extension of OUT picks the writer, the extension of IN the reader; both
// come from one table each (app/Convert.cpp), so a new format is one row.
#include <iosfwd>
#include <string>
#include <vector>

class CPlektrixDoc;

constexpr const char* kConvertUsage =
    "usage: plektrix -o OUT [IN]\n"
    "  Converts the song file IN (a new document when IN is absent) to OUT.\n"
    "  An IN ending in .txt is read as ASCII tablature; what cannot be read\n"
    "  is reported on standard error with its line number.\n"
    "  The extension of OUT chooses what is written:\n"
    "    .plkt  a song file\n"
    "    .json  a JSON dump of the whole document\n"
    "    .pdf   the printed pages (needs no display)\n"
    "    .txt   ASCII tablature (UTF-8)\n";

// Writes the document to path; false with a message in error.
using ConversionWriteFn = bool (*)(CPlektrixDoc& doc, const std::string& path, std::string& error);
// Reads path into the document; false with a message in error. What a
// reader could read only in part goes to warnings.
using ConversionReadFn = bool (*)(CPlektrixDoc& doc, const std::string& path, std::ostream& warnings,
                                  std::string& error);

struct ConversionWriter {
  const char* extension;  // with the dot, compared without case
  ConversionWriteFn write;
};
struct ConversionReader {
  const char* extension;
  ConversionReadFn read;
};

// The writer for an output name, or null.
const ConversionWriter* FindConversionWriter(const std::string& path);

// args are the command-line arguments without the program name. Returns the
// exit status: 0 done, 1 failed (the message went to err), 2 wrong usage.
int RunConversion(const std::vector<std::string>& args, std::ostream& err);
