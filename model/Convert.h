#pragma once
// Headless conversion: plektrix -o OUT [IN]. Reads IN (or sets up a new
// document from the preferences when IN is absent) and writes OUT, whose
// extension picks the form: ".plkt" a song file, ".json" the dump.
#include <iosfwd>
#include <string>
#include <vector>

constexpr const char* kConvertUsage =
    "usage: plektrix -o OUT [IN]\n"
    "  Converts the song file IN (a new document when IN is absent) to OUT:\n"
    "  OUT ending in .plkt is saved as a song file, OUT ending in .json gets a\n"
    "  JSON dump of the whole document.\n";

// args are the command-line arguments without the program name. Returns the
// exit status: 0 done, 1 failed (the message went to err), 2 wrong usage.
int RunConversion(const std::vector<std::string>& args, std::ostream& err);
