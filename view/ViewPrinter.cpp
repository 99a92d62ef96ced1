/*
 * Prints and previews the view's song on one printer kept for the session. Print and the preview's
 * paint request both end in PrintRange, which limits the pages and hands the view's document and
 * fonts to PaintPages. Settings made in any of the dialogs stay on the shared printer for the next
 * job.
 */
#include "view/ViewPrinter.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <algorithm>

#include "view/PageLayout.h"
#include "view/PlektrixView.h"
#include "view/PrintedPage.h"
#include "view/ShellCommands.h"

namespace {

// Owned by the application object, so the printer goes before Qt does.
class PrinterHolder : public QObject {
 public:
  explicit PrinterHolder(QObject* parent) : QObject(parent), printer(QPrinter::HighResolution) {}
  QPrinter printer;
};

}  // namespace

QPrinter& CViewPrinter::SharedPrinter() {
  static QPointer<PrinterHolder> holder;
  // The QPointer turns null when the application object deletes the holder, so a stale printer is
  // never returned.
  if (!holder) holder = new PrinterHolder(QCoreApplication::instance());
  return holder->printer;
}

void CViewPrinter::PageSetup(QWidget* parent) {
  QPageSetupDialog dlg(&SharedPrinter(), parent);
  dlg.exec();
}

int CViewPrinter::FirstPage() const {
  // The clamp needs a page count of at least 1.
  return std::clamp(CPageLayout::CurrentPage(m_view.ScrollDepth()), 1, PageCount());
}

int CViewPrinter::PageCount() const { return m_view.GetDocument().GetPageCount(); }

bool CViewPrinter::Print() {
  QPrinter& printer = SharedPrinter();
  QPrintDialog dlg(&printer, m_view.window());
  dlg.setOption(QAbstractPrintDialog::PrintPageRange);
  dlg.setMinMax(1, PageCount());
  // The shared printer still holds the last job's range, so it is reset before the dialog opens.
  printer.setPrintRange(QPrinter::AllPages);
  printer.setFromTo(1, PageCount());
  if (dlg.exec() != QDialog::Accepted) return false;
  const bool range = printer.printRange() == QPrinter::PageRange;
  if (PrintRange(printer, range ? printer.fromPage() : 1, range ? printer.toPage() : PageCount())) return true;
  // A job that could not start is said so, not passed over in silence.
  if (IShellCommands* shell = m_view.Shell()) shell->ShowError("The document could not be printed.");
  return false;
}

bool CViewPrinter::PrintRange(QPrinter& printer, int from, int to) {
  // With 5 pages, 0..9 becomes 1..5, while 7..9 becomes 7..5 and fails without painting.
  from = std::max(from, 1);
  to = std::min(to, PageCount());
  if (from > to) return false;
  return PaintPages(printer, m_view.GetDocument(), m_view.Fonts(), from, to, m_view.ClearsLinesBehindFrets());
}

void CViewPrinter::Preview() {
  const std::unique_ptr<QPrintPreviewDialog> dlg = MakePreview(m_view.window());
  dlg->exec();
}

std::unique_ptr<QPrintPreviewDialog> CViewPrinter::MakePreview(QWidget* parent) {
  auto dlg = std::make_unique<QPrintPreviewDialog>(&SharedPrinter(), parent);
  CPlektrixView* view = &m_view;
  // Captures the view, not this, because the CViewPrinter may be gone when the dialog paints; the
  // view must outlive the dialog.
  QObject::connect(dlg.get(), &QPrintPreviewDialog::paintRequested, dlg.get(), [view](QPrinter* printer) {
    CViewPrinter(*view).PrintRange(*printer, 1, view->GetDocument().GetPageCount());
  });
  // The pages exist only once the preview has drawn them the first time.
  if (auto* widget = dlg->findChild<QPrintPreviewWidget*>()) {
    const int first = FirstPage();
    // Shared by the handler's calls, so only the first change jumps to the page and later ones
    // leave the user's place alone.
    auto opened = std::make_shared<bool>(false);
    QObject::connect(widget, &QPrintPreviewWidget::previewChanged, widget, [widget, first, opened] {
      if (*opened) return;
      *opened = true;
      widget->setCurrentPage(first);
    });
  }
  return dlg;
}
