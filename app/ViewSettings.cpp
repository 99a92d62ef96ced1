#include "app/ViewSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

#include "model/Preferences.h"
#include "view/PlektrixView.h"

QString UserSettingsFile(const QString& fileName) {
  const std::string prefs = UserPreferencesPath();
  if (prefs.empty()) return QString();
  return QFileInfo(QFile::decodeName(QByteArray::fromStdString(prefs))).dir().filePath(fileName);
}

namespace {

std::unique_ptr<QSettings> Store() {
  const QString path = UserSettingsFile(QStringLiteral("view.ini"));
  if (path.isEmpty()) return std::make_unique<QSettings>(QStringLiteral("plektrix"), QStringLiteral("view"));
  return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

const QString kZoom = QStringLiteral("View/Zoom");
const QString kFitWidth = QStringLiteral("View/FitPageWidth");
const QString kClearLines = QStringLiteral("View/ClearLinesBehindFrets");

}  // namespace

void RestoreViewSettings(CPlektrixView& view) {
  const std::unique_ptr<QSettings> store = Store();
  const QSettings& s = *store;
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
  const std::unique_ptr<QSettings> store = Store();
  QSettings& s = *store;
  s.setValue(kZoom, view.Zoom().Percent());
  s.setValue(kFitWidth, view.Zoom().FitsWidth());
  s.setValue(kClearLines, view.ClearsLinesBehindFrets());
}
