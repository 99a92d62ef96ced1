#include "app/PlektrixApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/Screenshot.h"
#include "app/SplashWnd.h"
#include "model/Cp1252.h"
#include "view/PlektrixView.h"

namespace {

constexpr int kRecentMax = 4;
constexpr int kSplashMs = 800;
const char* const kUntitled = "Untitled";
const char* const kSaveFailed = "Failed to save document.";

QSettings RecentStore() { return QSettings(QStringLiteral("Plektrix"), QStringLiteral("Plektrix")); }

// The document reports errors in Windows-1252, but a message that names the
// file starts with the path exactly as it was given (the file system's
// bytes, UTF-8 here); that part is put back from the path itself so an
// accented file name is not garbled.
QString ErrorText(const std::string& error, const QString& path, const QByteArray& pathBytes) {
  if (error.empty()) return QString();
  const std::string prefix = pathBytes.toStdString();
  if (!prefix.empty() && error.compare(0, prefix.size(), prefix) == 0)
    return QDir::toNativeSeparators(path) + QString::fromStdString(cp1252::ToUtf8(error.substr(prefix.size())));
  return QString::fromStdString(cp1252::ToUtf8(error));
}

}  // namespace

const char* const CPlektrixApp::kOpenFilter = "Plektrix files (*.plkt *.plk);;All files (*)";
const char* const CPlektrixApp::kSaveFilter = "Plektrix Files (*.plkt)";

CPlektrixApp::CPlektrixApp() : m_prompts(std::make_unique<CDialogPrompts>()) {
  m_frame = std::make_unique<CMainFrame>(m_doc, *this);
  m_frame->queryClose = [this] { return SaveModified(); };
  m_frame->openFile = [this](const QString& path) { OpenDocumentFile(path); };
  LoadRecentFiles();
  UpdateTitle();
}

CPlektrixApp::~CPlektrixApp() {
  // The view observes the document; it goes first.
  m_frame.reset();
}

CPlektrixView* CPlektrixApp::View() const { return m_frame->View(); }

void CPlektrixApp::SetPrompts(std::unique_ptr<IUserPrompts> prompts) {
  if (prompts) m_prompts = std::move(prompts);
}

bool CPlektrixApp::InitInstance(const StartOptions& options) {
  m_doc.OnNewDocument();
  SetPathName(QString());
  if (!options.file.isEmpty()) {
    // A song that cannot be opened has shown its message; the guitarist
    // still gets the editor, with a new song, rather than nothing at all.
    OpenDocumentFile(options.file);
  }
  // The splash closes and deletes itself.
  if (options.splash) CSplashWnd::ShowAfterFirstPaint(m_frame.get(), QStringLiteral(":/splash.png"), kSplashMs);
  m_frame->show();
  m_frame->View()->setFocus();
  return true;
}

QString CPlektrixApp::Title() const {
  return m_pathName.isEmpty() ? QString::fromLatin1(kUntitled) : QFileInfo(m_pathName).fileName();
}

void CPlektrixApp::UpdateTitle() { m_frame->setWindowTitle(Title() + QStringLiteral(" - Plektrix")); }

void CPlektrixApp::SetPathName(const QString& path) {
  m_pathName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  if (!m_pathName.isEmpty()) AddToRecentFiles(m_pathName);
  UpdateTitle();
}

bool CPlektrixApp::SaveModified() {
  if (!m_doc.IsModified()) return true;
  const QString text = QStringLiteral("Save changes to %1?").arg(Title());
  switch (m_prompts->AskYesNoCancel(m_frame.get(), text)) {
    case IUserPrompts::Answer::Yes:
      return DoSave(m_pathName, true);
    case IUserPrompts::Answer::No:
      return true;
    case IUserPrompts::Answer::Cancel:
      break;
  }
  return false;
}

bool CPlektrixApp::DoSave(const QString& path, bool replacePath) {
  QString target = path;
  if (target.isEmpty()) {
    const QString suggested =
        m_pathName.isEmpty() ? QString::fromLatin1(kUntitled) + QStringLiteral(".plkt") : m_pathName;
    target = m_prompts->GetSaveFileName(m_frame.get(), suggested, QString::fromLatin1(kSaveFilter));
    if (target.isEmpty()) return false;
    // A name typed without an extension gets the song extension.
    if (QFileInfo(target).suffix().isEmpty()) target += QStringLiteral(".plkt");
  }
  const QByteArray bytes = QFile::encodeName(target);
  std::string error;
  if (!m_doc.OnSaveDocument(bytes.toStdString(), error)) {
    const QString message = ErrorText(error, target, bytes);
    m_prompts->ShowStop(m_frame.get(), message.isEmpty() ? QString::fromLatin1(kSaveFailed) : message);
    return false;
  }
  m_doc.SetModifiedFlag(false);
  if (replacePath) SetPathName(target);
  return true;
}

bool CPlektrixApp::OpenDocumentFile(const QString& path) {
  if (!SaveModified()) return false;
  const QByteArray bytes = QFile::encodeName(path);
  std::string error;
  if (!m_doc.OnOpenDocument(bytes.toStdString(), error)) {
    m_prompts->ShowStop(m_frame.get(), ErrorText(error, path, bytes));
    // The framework forgets a recent file that no longer opens.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (m_recent.removeAll(absolute) > 0) {
      SaveRecentFiles();
      m_frame->SetRecentFiles(m_recent);
    }
    return false;
  }
  SetPathName(path);
  return true;
}

void CPlektrixApp::AddToRecentFiles(const QString& path) {
  m_recent.removeAll(path);
  m_recent.prepend(path);
  while (m_recent.size() > kRecentMax) m_recent.removeLast();
  SaveRecentFiles();
  m_frame->SetRecentFiles(m_recent);
}

void CPlektrixApp::LoadRecentFiles() {
  QSettings settings = RecentStore();
  settings.beginGroup(QStringLiteral("Recent File List"));
  m_recent.clear();
  for (int i = 1; i <= kRecentMax; ++i) {
    const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
    if (!path.isEmpty() && !m_recent.contains(path)) m_recent.append(path);
  }
  m_frame->SetRecentFiles(m_recent);
}

void CPlektrixApp::SaveRecentFiles() const {
  QSettings settings = RecentStore();
  settings.beginGroup(QStringLiteral("Recent File List"));
  settings.remove(QString());
  for (int i = 0; i < m_recent.size(); ++i) settings.setValue(QStringLiteral("File%1").arg(i + 1), m_recent[i]);
}

// ---- IShellCommands

void CPlektrixApp::FileNew() {
  if (!SaveModified()) return;
  m_doc.OnNewDocument();
  SetPathName(QString());
}

void CPlektrixApp::FileOpen() {
  const QString path = m_prompts->GetOpenFileName(m_frame.get(), QString::fromLatin1(kOpenFilter));
  if (!path.isEmpty()) OpenDocumentFile(path);
}

void CPlektrixApp::FileSave() { DoSave(m_pathName, true); }

void CPlektrixApp::FileSaveAs() { DoSave(QString(), true); }

void CPlektrixApp::OpenRecentFile(int index) {
  if (!HasRecentFile(index)) return;
  OpenDocumentFile(m_recent[index]);
}

bool CPlektrixApp::HasRecentFile(int index) const { return index >= 0 && index < m_recent.size(); }

void CPlektrixApp::AppExit() { m_frame->close(); }

void CPlektrixApp::AppAbout() {
  CAboutDlg dlg(m_frame.get());
  dlg.exec();
}

// The frame asks for bar states while it is still being built.
void CPlektrixApp::ToggleBar(int commandId) {
  if (m_frame) m_frame->ToggleBar(commandId);
}

bool CPlektrixApp::IsBarVisible(int commandId) const { return m_frame && m_frame->IsBarVisible(commandId); }

void CPlektrixApp::ShowError(const char* utf8Message) {
  m_prompts->ShowStop(m_frame.get(), QString::fromUtf8(utf8Message ? utf8Message : ""));
}

// ---- the program

int RunGui(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Plektrix"));
  QApplication::setApplicationName(QStringLiteral("Plektrix"));
  QApplication::setApplicationDisplayName(QStringLiteral("Plektrix"));
  QApplication::setDesktopFileName(QStringLiteral("plektrix"));

  // Qt has removed its own options; what is left is ours.
  QStringList args = app.arguments();
  args.removeFirst();
  StartOptions options;
  QString screenshot;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size()) {
      screenshot = args[++i];
    } else if (!args[i].startsWith(QLatin1Char('-')) && options.file.isEmpty()) {
      options.file = args[i];
    }
  }
  if (!screenshot.isEmpty()) options.splash = false;

  CPlektrixApp plektrix;
  if (!plektrix.InitInstance(options)) return 1;
  if (!screenshot.isEmpty()) return SaveScreenshot(plektrix, screenshot, options.file.isEmpty()) ? 0 : 1;
  return app.exec();
}
