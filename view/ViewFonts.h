#pragma once
// The view's four fonts (tablature, title, artist, attributes), made from the
// document's font descriptions, and their measured metrics. The metrics are
// read with the font height taken as pixels and then used unchanged as
// logical units, so the layout does not depend on the screen's resolution.
#include <QFont>
#include <QString>
#include <array>
#include <string>

#include "model/DrawSurface.h"
#include "model/LogFont.h"
#include "view/Rendering.h"

class CPlektrixDoc;

// Windows-1252 bytes to a QString and back (the model's text is 1252).
QString QStringFrom1252(const std::string& text);
std::string To1252(const QString& text);

class CViewFonts {
 public:
  CViewFonts();

  // The description with every field but face, height, weight and italic
  // forced to the values the program always uses.
  static LogFont Complete(const LogFont& font);

  // Takes the four descriptions (completed).
  void Set(const LogFont& tab, const LogFont& title, const LogFont& artist, const LogFont& attributes);
  // The view reset's font step: the default fonts or the document's own,
  // completed and written back into the document, then measured; the song's
  // m_charWidth and m_charHeight receive the tablature metrics.
  void Apply(CPlektrixDoc& doc, bool defaults);
  // Measures the current four fonts (also done by Set and Apply).
  void Measure();
  // Writes the tablature metrics into the song.
  void StoreInto(CPlektrixDoc& doc) const;

  const LogFont& Get(FontRole role) const { return m_fonts[Index(role)]; }
  const ViewMetrics& Metrics() const { return m_metrics; }

  // A QFont for painting: one logical unit is `scale` pixels of the device,
  // so a height of -10 gives a character height of 10 * scale pixels.
  QFont MakeFont(FontRole role, double scale) const;

 private:
  static std::size_t Index(FontRole r) { return static_cast<std::size_t>(r); }

  std::array<LogFont, 4> m_fonts;
  ViewMetrics m_metrics;
};
