#include "app/PdfExport.h"

#include <langinfo.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QLocale>
#include <QPdfWriter>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/ViewSettings.h"
#include "model/DocumentFile.h"
#include "model/PlektrixDoc.h"
#include "view/PrintedPage.h"
#include "view/ViewFonts.h"

namespace {

// Paper units: 1200 dots per inch make one layout unit 12 dots exactly.
constexpr int kPdfResolution = 1200;

}  // namespace

QPageSize LocalePageSize() {
  // The C library knows the locale's paper (LC_PAPER); the plain C locale
  // says nothing, and then the locale Qt reads from the environment decides.
  const char* paper = std::setlocale(LC_PAPER, nullptr);
  if (paper && std::strcmp(paper, "C") != 0 && std::strcmp(paper, "POSIX") != 0) {
    const auto width = reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH));
    return QPageSize(width == 216 ? QPageSize::Letter : QPageSize::A4);
  }
  return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                       : QPageSize::A4);
}

bool WritePdfWithFonts(const CPlektrixDoc& doc, const CViewFonts& fonts, bool clearLines, const std::string& path,
                       std::string& error) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
    // The layout's own margins stand on the page; the sheet adds none.
    writer.setPageLayout(QPageLayout(LocalePageSize(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setCreator(QStringLiteral("Plektrix"));
    writer.setTitle(QStringFrom1252(doc.m_title));
    if (!PaintPages(writer, doc, fonts, 1, doc.GetPageCount(), clearLines)) {
      error = kMsgSaveFailed;
      return false;
    }
  }
  const QByteArray& bytes = buffer.data();
  return WriteFileAtomically(path, bytes.constData(), static_cast<std::size_t>(bytes.size()), error);
}

bool WritePdf(CPlektrixDoc& doc, const std::string& path, std::string& error) {
  // Headless: fonts and painting need a GUI application, never a display.
  std::unique_ptr<QGuiApplication> app;
  if (!QGuiApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A command-line run reports its own errors; Qt's notes about the
    // session (no runtime directory and the like) are noise there.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
      if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    static int argc = 1;
    static char name[] = "plektrix";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  CViewFonts fonts;
  fonts.Apply(doc, false);
  return WritePdfWithFonts(doc, fonts, SavedClearLinesBehindFrets(), path, error);
}
