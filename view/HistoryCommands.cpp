/*
 * Undo and redo change the document first and then bring the cursor and the view after it, while
 * two plain text helpers shape the name a change shows in the menu.
 */
#include "view/HistoryCommands.h"

#include <cctype>

#include "model/PlektrixDoc.h"
#include "view/PlektrixView.h"

namespace {

void PlaceCursor(CPlektrixView& view, const UndoResult& r) {
  view.ClearSelection();
  // The undo or redo has already run by now, so this layout is built from the restored settings
  // and song length.
  const CPageLayout lay = view.Layout();
  const int string = r.string == -1 ? view.m_cursor.m_string : r.string;
  view.m_cursor.SetFromPosition(string, r.position, lay.StavesPerPage(), lay.PositionsPerStave());
  // The song may have changed anywhere after the cursor: refresh as for a
  // layout change (string limited, place derived again, all repainted).
  view.OnUpdate(kHintLayout);
  // Comes last because the flags are read from the song at the cursor, which the update may have
  // moved.
  view.UpdateCursorFlags();
}

}  // namespace

void OnEditUndo(CPlektrixView& view) {
  CPlektrixDoc& doc = view.GetDocument();
  if (!doc.m_undo.CanUndo()) return;
  PlaceCursor(view, doc.Undo());
}

void OnEditRedo(CPlektrixView& view) {
  CPlektrixDoc& doc = view.GetDocument();
  if (!doc.m_undo.CanRedo()) return;
  PlaceCursor(view, doc.Redo());
}

std::string HistoryLabel(const std::string& toolTip) {
  std::string label = toolTip;
  // The cast keeps characters above 127 from reaching tolower as negative values.
  if (!label.empty()) label[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(label[0])));
  return label;
}

std::string MenuTextWithLabel(const std::string& menuText, const std::string& label) {
  if (label.empty()) return menuText;
  const std::size_t tab = menuText.find('\t');
  if (tab == std::string::npos) return menuText + " " + label;
  return menuText.substr(0, tab) + " " + label + menuText.substr(tab);
}
