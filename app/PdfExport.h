#pragma once
// The song as a PDF: every layout page through the same page drawing as
// printing, one PDF page each, on Letter or A4 paper after the user's locale,
// fonts embedded so the words can be searched and copied.
#include <string>

#include <QPageSize>

class CPlektrixDoc;
class CViewFonts;

// Letter where the locale's paper is Letter, A4 everywhere else.
QPageSize LocalePageSize();

// Writes through a temporary file beside path, so a failure leaves nothing
// half-written; false with the file error's text in error. clearLines breaks
// the string lines behind fret numbers.
bool WritePdfWithFonts(const CPlektrixDoc& doc, const CViewFonts& fonts, bool clearLines, const std::string& path,
                       std::string& error);

// The headless writer of "plektrix -o OUT.pdf": the document's own fonts,
// the user's saved choice of cleared lines, and Qt's offscreen platform when
// no application runs yet.
bool WritePdf(CPlektrixDoc& doc, const std::string& path, std::string& error);
