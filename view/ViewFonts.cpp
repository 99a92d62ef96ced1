#include "view/ViewFonts.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "model/Cp1252.h"
#include "model/PlektrixDoc.h"

QString QStringFrom1252(const std::string& text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  // Every Windows-1252 character lies in the Basic Multilingual Plane.
  for (char c : text) out.append(QChar(static_cast<char16_t>(cp1252::ToUnicode(static_cast<unsigned char>(c)))));
  return out;
}

std::string To1252(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return cp1252::FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

namespace {

// Negative heights give the character height without internal leading (what
// Qt calls the pixel size); positive ones the whole cell, which Qt has no
// direct setting for, so the pixel size is scaled until the cell fits.
void SetHeight(QFont& f, int lfHeight, double scale) {
  const double wanted = std::abs(lfHeight) * scale;
  int px = std::max(1, static_cast<int>(std::lround(wanted)));
  f.setPixelSize(px);
  if (lfHeight > 0) {
    const int cell = QFontMetrics(f).height();
    if (cell > 0) {
      px = std::max(1, static_cast<int>(std::lround(wanted * px / cell)));
      f.setPixelSize(px);
    }
  }
}

}  // namespace

CViewFonts::CViewFonts() {
  Set(CPlektrixDoc::DefaultTabFont(), CPlektrixDoc::DefaultTitleFont(), CPlektrixDoc::DefaultArtistFont(),
      CPlektrixDoc::DefaultAttributesFont());
}

LogFont CViewFonts::Complete(const LogFont& font) {
  LogFont f;
  f.lfFaceName = font.lfFaceName.substr(0, LogFont::kMaxFaceName);
  f.lfHeight = font.lfHeight;
  f.lfWeight = font.lfWeight;
  f.lfItalic = font.lfItalic;
  f.lfWidth = 0;
  f.lfEscapement = 0;
  f.lfOrientation = 0;
  f.lfUnderline = 0;
  f.lfStrikeOut = 0;
  f.lfCharSet = 0;        // ANSI
  f.lfOutPrecision = 0;
  f.lfClipPrecision = 0;
  f.lfQuality = 2;        // proof quality
  f.lfPitchAndFamily = 0x12;  // variable pitch, roman family
  return f;
}

void CViewFonts::Set(const LogFont& tab, const LogFont& title, const LogFont& artist, const LogFont& attributes) {
  m_fonts[Index(FontRole::Tab)] = Complete(tab);
  m_fonts[Index(FontRole::Title)] = Complete(title);
  m_fonts[Index(FontRole::Artist)] = Complete(artist);
  m_fonts[Index(FontRole::Attributes)] = Complete(attributes);
  Measure();
}

void CViewFonts::Apply(CPlektrixDoc& doc, bool defaults) {
  if (defaults)
    Set(CPlektrixDoc::DefaultTabFont(), CPlektrixDoc::DefaultTitleFont(), CPlektrixDoc::DefaultArtistFont(),
        CPlektrixDoc::DefaultAttributesFont());
  else
    Set(doc.m_tabFont, doc.m_titleFont, doc.m_artistFont, doc.m_attributesFont);
  doc.m_tabFont = Get(FontRole::Tab);
  doc.m_titleFont = Get(FontRole::Title);
  doc.m_artistFont = Get(FontRole::Artist);
  doc.m_attributesFont = Get(FontRole::Attributes);
  StoreInto(doc);
}

void CViewFonts::Measure() {
  // One unit = one pixel while measuring. Qt's height() is ascent + descent
  // (the cell) and leading() the external leading; a TrueType face has no
  // overhang, so the average width is used as it is.
  const QFontMetrics tab(MakeFont(FontRole::Tab, 1.0));
  m_metrics.cw = tab.averageCharWidth();
  m_metrics.ch = tab.height() - std::max(0, tab.leading());
  m_metrics.titleLine = QFontMetrics(MakeFont(FontRole::Title, 1.0)).height();
  m_metrics.artistLine = QFontMetrics(MakeFont(FontRole::Artist, 1.0)).height();
  const QFontMetrics attr(MakeFont(FontRole::Attributes, 1.0));
  m_metrics.attributesLine = attr.height() - std::max(0, attr.leading());
}

void CViewFonts::StoreInto(CPlektrixDoc& doc) const {
  doc.m_song.m_charWidth = m_metrics.cw;
  doc.m_song.m_charHeight = m_metrics.ch;
}

QFont CViewFonts::MakeFont(FontRole role, double scale) const {
  const LogFont& lf = Get(role);
  QFont f(QStringFrom1252(lf.lfFaceName));
  SetHeight(f, lf.lfHeight == 0 ? -10 : lf.lfHeight, scale);
  // 0 means "don't care" and stands for normal.
  const int weight = lf.lfWeight <= 0 ? 400 : std::clamp(static_cast<int>(lf.lfWeight), 1, 1000);
  f.setWeight(static_cast<QFont::Weight>(weight));
  f.setItalic(lf.lfItalic != 0);
  f.setKerning(false);  // cells add up as the layout's character widths assume
  return f;
}
