#include "app/ViewSettings.h"

#include <QSettings>

#include "view/PlektrixView.h"

namespace {

QSettings Store() { return QSettings(QStringLiteral("Plektrix"), QStringLiteral("Plektrix")); }

const QString kZoom = QStringLiteral("View/Zoom");
const QString kFitWidth = QStringLiteral("View/FitPageWidth");
const QString kClearLines = QStringLiteral("View/ClearLinesBehindFrets");

}  // namespace

void RestoreViewSettings(CPlektrixView& view) {
  const QSettings s = Store();
  CViewZoom zoom;
  bool ok = false;
  const int percent = s.value(kZoom, CViewZoom::kActual).toInt(&ok);
  // A hand-edited value out of range is brought into it.
  zoom.SetPercent(ok ? percent : CViewZoom::kActual);
  zoom.SetFitWidth(s.value(kFitWidth, false).toBool());
  view.SetZoom(zoom);
  view.SetClearLinesBehindFrets(s.value(kClearLines, false).toBool());
}

void SaveViewSettings(const CPlektrixView& view) {
  QSettings s = Store();
  s.setValue(kZoom, view.Zoom().Percent());
  s.setValue(kFitWidth, view.Zoom().FitsWidth());
  s.setValue(kClearLines, view.ClearsLinesBehindFrets());
}
