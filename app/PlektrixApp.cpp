#include "app/PlektrixApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStatusBar>
#include <QThreadPool>
#include <iostream>
#include <memory>

#include "app/AboutDlg.h"
#include "app/Convert.h"
#include "app/MainFrame.h"
#include "app/PdfExport.h"
#include "app/PlaybackController.h"
#include "app/PreferencesSheet.h"
#include "app/Recovery.h"
#include "app/Screenshot.h"
#include "app/SplashWnd.h"
#include "app/StartupWarmUp.h"
#include "app/UserSettings.h"
#include "midi/MidiPorts.h"
#include "model/AsciiTab.h"
#include "model/Cp1252.h"
#include "model/Preferences.h"
#include "view/CommandIds.h"
#include "view/PlektrixView.h"

namespace {

constexpr int kRecentMax = 4;
constexpr std::size_t kWarningsShown = 20;
constexpr int kSplashMs = 800;
// Long enough to read a sentence, short enough not to hide the prompts.
constexpr int kStatusNoteMs = 6000;
const char* const kUntitled = "Untitled";
const char* const kSaveFailed = "Failed to save document.";

const char* const kRecentGroup = "Recent File List";

QStringList ReadRecent(QSettings& settings) {
  QStringList list;
  settings.beginGroup(QLatin1String(kRecentGroup));
  for (int i = 1; i <= kRecentMax; ++i) {
    const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
    if (!path.isEmpty() && !list.contains(path)) list.append(path);
  }
  settings.endGroup();
  return list;
}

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
const char* const CPlektrixApp::kPdfFilter = "PDF files (*.pdf)";
const char* const CPlektrixApp::kTextFilter = "Text files (*.txt);;All files (*)";

CPlektrixApp::CPlektrixApp() : m_prompts(std::make_unique<CDialogPrompts>()) {
  m_frame = std::make_unique<CMainFrame>(m_doc, *this);
  m_frame->queryClose = [this] { return SaveModified(); };
  m_frame->openFile = [this](const QString& path) { OpenOrImport(path); };
  m_recovery = std::make_unique<CRecovery>(m_doc);
  m_playback = std::make_unique<CPlaybackController>(*this);
  m_frame->View()->SetPlayback(m_playback.get());
  m_playback->AddSpeedBox(m_frame->BarFor(cmd::kViewMidiToolbar));
  // MidiDev counts the system's MIDI ports (0 is the built-in synthesizer).
  SetMidiOutputCountProvider([] { return static_cast<int>(MidiPortNames().size()); });
  LoadRecentFiles();
  UpdateTitle();
}

CPlektrixApp::~CPlektrixApp() {
  // Playback ends before the view it follows goes; the view observes the
  // document, so it goes first.
  m_playback->StopPlaybackAndWait();
  m_frame->View()->SetPlayback(nullptr);
  m_frame.reset();
  m_recovery.reset();
  m_playback.reset();
  SetMidiOutputCountProvider(nullptr);
}

CPlektrixView* CPlektrixApp::View() const { return m_frame ? m_frame->View() : nullptr; }

void CPlektrixApp::SetPrompts(std::unique_ptr<IUserPrompts> prompts) {
  if (prompts) m_prompts = std::move(prompts);
}

bool CPlektrixApp::InitInstance(const StartOptions& options) {
  m_doc.OnNewDocument();
  SetPathName(QString());
  // What a killed program left comes before the file asked for.
  if (!OfferRecovery() && !options.file.isEmpty()) {
    // A song that cannot be opened has shown its message; the guitarist
    // still gets the editor, with a new song, rather than nothing at all.
    OpenOrImport(options.file);
  }
  // Qt's raster engine shares out long runs of spans (the bars' and the
  // scroll bar's shading) to its pool of threads; on the first paint,
  // starting up to one thread per core costs more than the sharing saves.
  // One thread does until the window is on screen.
  QThreadPool* pool = QThreadPool::globalInstance();
  const int poolSize = pool->maxThreadCount();
  pool->setMaxThreadCount(1);
  AfterFirstPaint(m_frame.get(), [pool, poolSize] { pool->setMaxThreadCount(poolSize); });
  // The splash closes and deletes itself.
  if (options.splash) CSplashWnd::ShowAfterFirstPaint(m_frame.get(), QStringLiteral(":/splash.png"), kSplashMs);
  m_frame->show();
  m_frame->FitToScreen();
  m_frame->View()->setFocus();
  return true;
}

QString CPlektrixApp::Title() const {
  return m_pathName.isEmpty() ? QString::fromLatin1(kUntitled) : QFileInfo(m_pathName).fileName();
}

// The frame keeps the "*" of unsaved changes in step with the document.
void CPlektrixApp::UpdateTitle() { m_frame->setWindowTitle(Title() + QStringLiteral("[*] - Plektrix")); }

void CPlektrixApp::SetPathName(const QString& path) {
  m_pathName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  if (m_recovery) m_recovery->SetDocumentPath(m_pathName);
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
  m_recovery->Discard();
  return true;
}

bool CPlektrixApp::OpenOrImport(const QString& path) {
  if (path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) return ImportAsciiFile(path);
  return OpenDocumentFile(path);
}

bool CPlektrixApp::ImportAsciiFile(const QString& path) {
  if (!SaveModified()) return false;
  const QByteArray bytes = QFile::encodeName(path);
  std::vector<asciitab::Warning> warnings;
  std::string error;
  // Importing replaces the song the worker may be playing.
  m_playback->StopPlaybackAndWait();
  if (!asciitab::ImportFile(m_doc, bytes.toStdString(), warnings, error)) {
    m_prompts->ShowStop(m_frame.get(), ErrorText(error, path, bytes));
    return false;
  }
  // A new song: saving asks for a name, so the text file is never replaced.
  SetPathName(QString());
  if (!warnings.empty()) {
    QString text = QStringLiteral("Some of %1 could not be read and was left out:\n").arg(QFileInfo(path).fileName());
    for (std::size_t i = 0; i < warnings.size() && i < kWarningsShown; ++i)
      text += QLatin1Char('\n') + QString::fromStdString(asciitab::FormatWarning(warnings[i]));
    if (warnings.size() > kWarningsShown)
      text += QStringLiteral("\n... and %1 more.").arg(warnings.size() - kWarningsShown);
    m_prompts->ShowWarning(m_frame.get(), text);
  }
  return true;
}

bool CPlektrixApp::OfferRecovery() {
  bool restored = false;
  for (const CRecovery::Orphan& o : CRecovery::FindOrphans()) {
    const QString text = QStringLiteral(
                             "Plektrix ended without saving \"%1\". A copy from %2 was kept.\n\n"
                             "Restore it? Yes opens it, No discards it, Cancel keeps it for the next start.")
                             .arg(o.title, QLocale().toString(o.time, QLocale::ShortFormat));
    const IUserPrompts::Answer answer = m_prompts->AskYesNoCancel(m_frame.get(), text);
    if (answer == IUserPrompts::Answer::No) CRecovery::RemoveOrphan(o);
    if (answer != IUserPrompts::Answer::Yes || !SaveModified()) continue;
    std::string error;
    const QByteArray bytes = QFile::encodeName(o.songPath);
    if (!m_doc.OnOpenDocument(bytes.toStdString(), error)) {
      const QString aside = CRecovery::SetAside(o);
      m_prompts->ShowStop(m_frame.get(), QStringLiteral("The copy of \"%1\" cannot be read: %2\nIt was set aside as %3.")
                                             .arg(o.title, ErrorText(error, o.songPath, bytes),
                                                  QDir::toNativeSeparators(aside)));
      continue;
    }
    // Nothing typed is lost: the song is unsaved, under its old name if it
    // had one, and this program keeps its own copy from now on.
    m_doc.SetModifiedFlag(true);
    SetPathName(o.documentPath);
    m_recovery->NoteChange();
    m_recovery->SaveNow();
    CRecovery::RemoveOrphan(o);
    restored = true;
  }
  return restored;
}

bool CPlektrixApp::OpenDocumentFile(const QString& path) {
  if (!SaveModified()) return false;
  const QByteArray bytes = QFile::encodeName(path);
  std::string error;
  m_playback->StopPlaybackAndWait();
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
  const std::unique_ptr<QSettings> store = UserSettings();
  m_recent = ReadRecent(*store);
  const std::unique_ptr<QSettings> old = OldUserSettings();
  if (store->fileName() != old->fileName() && m_recent.isEmpty()) {
    // Once: a list kept where earlier versions put it moves to the new file.
    const QString oldFile = old->fileName();
    if (QFileInfo::exists(oldFile)) {
      m_recent = ReadRecent(*old);
      SaveRecentFiles();
      old->clear();
      old->sync();
      QFile::remove(oldFile);
      QDir().rmdir(QFileInfo(oldFile).absolutePath());  // only when nothing else is in it
    }
  }
  m_frame->SetRecentFiles(m_recent);
}

void CPlektrixApp::SaveRecentFiles() const {
  const std::unique_ptr<QSettings> settings = UserSettings();
  settings->beginGroup(QLatin1String(kRecentGroup));
  settings->remove(QString());
  for (int i = 0; i < m_recent.size(); ++i) settings->setValue(QStringLiteral("File%1").arg(i + 1), m_recent[i]);
}

// ---- IShellCommands

void CPlektrixApp::FileNew() {
  if (!SaveModified()) return;
  m_playback->StopPlaybackAndWait();
  m_doc.OnNewDocument();
  SetPathName(QString());
}

void CPlektrixApp::FileOpen() {
  const QString path = m_prompts->GetOpenFileName(m_frame.get(), QString::fromLatin1(kOpenFilter));
  if (!path.isEmpty()) OpenDocumentFile(path);
}

void CPlektrixApp::FileImportAscii() {
  const QString path = m_prompts->GetOpenFileName(m_frame.get(), QString::fromLatin1(kTextFilter));
  if (!path.isEmpty()) ImportAsciiFile(path);
}

void CPlektrixApp::FileExportAscii() {
  ExportTo(QStringLiteral(".txt"), QString::fromLatin1(kTextFilter), [this](const std::string& path, std::string& error) {
    return asciitab::WriteFile(m_doc, path, error);
  });
}

void CPlektrixApp::FileSave() { DoSave(m_pathName, true); }

void CPlektrixApp::FileSaveAs() { DoSave(QString(), true); }

void CPlektrixApp::ExportPdf() {
  ExportTo(QStringLiteral(".pdf"), QString::fromLatin1(kPdfFilter), [this](const std::string& path, std::string& error) {
    return WritePdfWithFonts(m_doc, View()->Fonts(), View()->ClearsLinesBehindFrets(), path, error);
  });
}

bool CPlektrixApp::ExportTo(const QString& extension, const QString& filter, const ExportWriter& write) {
  const QFileInfo song(m_pathName);
  const QString suggested = m_pathName.isEmpty() ? QString::fromLatin1(kUntitled) + extension
                                                 : song.dir().filePath(song.completeBaseName() + extension);
  QString target = m_prompts->GetSaveFileName(m_frame.get(), suggested, filter);
  if (target.isEmpty()) return false;
  if (QFileInfo(target).suffix().isEmpty()) target += extension;
  const QByteArray bytes = QFile::encodeName(target);
  std::string error;
  if (write(bytes.toStdString(), error)) return true;
  m_prompts->ShowStop(m_frame.get(), ErrorText(error, target, bytes));
  return false;
}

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

void CPlektrixApp::EditPreferences() { RunPreferences(*View(), m_frame.get()); }

void CPlektrixApp::ShowStatus(const char* utf8Message) {
  m_frame->statusBar()->showMessage(QString::fromUtf8(utf8Message ? utf8Message : ""), kStatusNoteMs);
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
    } else if (args[i].startsWith(QLatin1Char('-')) || !options.file.isEmpty()) {
      std::cerr << "plektrix: unknown option or extra argument: " << args[i].toLocal8Bit().constData() << "\n"
                << kGuiUsage << kConvertUsage;
      return 2;
    } else {
      options.file = args[i];
    }
  }
  if (!screenshot.isEmpty()) options.splash = false;

  CStartupWarmUp warmUp;
  CPlektrixApp plektrix;
  if (!plektrix.InitInstance(options)) return 1;
  if (!screenshot.isEmpty()) return SaveScreenshot(plektrix, screenshot, options.file.isEmpty()) ? 0 : 1;
  return app.exec();
}
