/*
 * Carries the zoom, fit-to-width and cleared-lines choices between a view and the user's settings
 * file, with false or the actual-size zoom standing in for a missing key.
 */
#include "app/ViewSettings.h"

#include "app/UserSettings.h"

#include "view/PlektrixView.h"

namespace {

const QString kZoom = QStringLiteral("View/Zoom");
const QString kFitWidth = QStringLiteral("View/FitPageWidth");
const QString kClearLines = QStringLiteral("View/ClearLinesBehindFrets");

}  // namespace

void RestoreViewSettings(CPlektrixView& view) {
  const std::unique_ptr<QSettings> store = UserSettings();
  const QSettings& s = *store;
  CViewZoom zoom;
  bool ok = false;
  // A missing key yields the default with ok true; text such as "abc" yields 0 with ok false,
  // which the next step replaces with kActual.
  const int percent = s.value(kZoom, CViewZoom::kActual).toInt(&ok);
  // A hand-edited value out of range is brought into it.
  zoom.SetPercent(ok ? percent : CViewZoom::kActual);
  zoom.SetFitWidth(s.value(kFitWidth, false).toBool());
  view.SetZoom(zoom);
  view.SetClearLinesBehindFrets(s.value(kClearLines, false).toBool());
}

void SaveViewSettings(const CPlektrixView& view) {
  const std::unique_ptr<QSettings> store = UserSettings();
  QSettings& s = *store;
  s.setValue(kZoom, view.Zoom().Percent());
  s.setValue(kFitWidth, view.Zoom().FitsWidth());
  s.setValue(kClearLines, view.ClearsLinesBehindFrets());
}

// Uses the same key and default as RestoreViewSettings, so both read the same choice.
bool SavedClearLinesBehindFrets() { return UserSettings()->value(kClearLines, false).toBool(); }
