#pragma once
// Print, Print Preview and Print Setup of the view's song on Qt's print
// support. One printer serves the whole session: what Print Setup chooses
// is used by later print jobs and previews.
#include <memory>

class CPlektrixView;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

class CViewPrinter {
 public:
  explicit CViewPrinter(CPlektrixView& view) : m_view(view) {}

  // The session's printer (created on first use, gone with the application).
  static QPrinter& SharedPrinter();
  // Print Setup: the page setup dialog of the shared printer.
  static void PageSetup(QWidget* parent);

  // The page the preview opens at: the one at the top of the window.
  int FirstPage() const;
  int PageCount() const;

  // The print dialog (pages 1 to the page count, all chosen), then the pages
  // chosen. False when cancelled or the printer failed (which the shell
  // reports).
  bool Print();
  // Prints pages from..to, limited to 1..page count.
  bool PrintRange(QPrinter& printer, int from, int to);
  // The preview window, modal.
  void Preview();
  // The preview window, not yet shown: it draws every page and opens at
  // FirstPage() once it has laid them out.
  std::unique_ptr<QPrintPreviewDialog> MakePreview(QWidget* parent);

 private:
  CPlektrixView& m_view;
};
