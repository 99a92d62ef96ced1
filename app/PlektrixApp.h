#pragma once
// The application: one document, one main window with its view, the file
// commands around them (New, Open, Save, Save As, recent files, Exit) and
// start-up. It answers the command table's requests to the shell.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/UserPrompts.h"
#include "model/PlektrixDoc.h"
#include "view/ShellCommands.h"

class CMainFrame;
class CPlaybackController;
class CRecovery;
class CPlektrixView;

struct StartOptions {
  bool splash = true;  // off for tests and screenshots
  QString file;        // a song to open instead of a new one
};

class CPlektrixApp : public QObject, public IShellCommands {
  Q_OBJECT

 public:
  // Needs a QApplication. Creates the document and the (hidden) main window.
  CPlektrixApp();
  ~CPlektrixApp() override;

  // Start-up: a new document or the given file, then the main window is
  // shown; the splash follows its first paint.
  bool InitInstance(const StartOptions& options);

  CPlektrixDoc& Doc() { return m_doc; }
  CMainFrame* Frame() const { return m_frame.get(); }
  CPlektrixView* View() const;
  CPlaybackController* Playback() const { return m_playback.get(); }

  // An export: asks where, suggesting the song's name with the extension
  // (added when none is typed), lets write put the file there and shows why
  // it could not. False when cancelled or failed.
  using ExportWriter = std::function<bool(const std::string& path, std::string& error)>;
  bool ExportTo(const QString& extension, const QString& filter, const ExportWriter& write);

  // Replaces the message boxes and file dialogs (tests answer for the user).
  void SetPrompts(std::unique_ptr<IUserPrompts> prompts);

  // Opens path in place of the current document after asking to save it.
  // On failure the message is shown and the current document stays.
  bool OpenDocumentFile(const QString& path);
  // Asks "Save changes to ...?" when the document is modified; false when
  // the user cancelled (or saving failed), i.e. the document must stay.
  bool SaveModified();
  bool DoSave(const QString& path, bool replacePath);
  // Reads an ASCII tab into a new, unnamed and modified song after asking to
  // save the current one; what could not be read is shown.
  bool ImportAsciiFile(const QString& path);
  // A song file, or an ASCII tab when the name ends in ".txt".
  bool OpenOrImport(const QString& path);
  // Offers the copies a killed or crashed Plektrix left behind, one by one.
  // True when one was restored.
  bool OfferRecovery();
  CRecovery& Recovery() { return *m_recovery; }

  QString PathName() const { return m_pathName; }
  // The document's name for titles and questions: file name or "Untitled".
  QString Title() const;
  QStringList RecentFiles() const { return m_recent; }

  // IShellCommands
  void FileNew() override;
  void FileOpen() override;
  void FileSave() override;
  void FileSaveAs() override;
  void ExportPdf() override;
  void OpenRecentFile(int index) override;
  bool HasRecentFile(int index) const override;
  void AppExit() override;
  void AppAbout() override;
  void FileExportAscii() override;
  void FileImportAscii() override;
  void ToggleBar(int commandId) override;
  bool IsBarVisible(int commandId) const override;
  void ShowError(const char* utf8Message) override;
  void EditPreferences() override;
  void ShowStatus(const char* utf8Message) override;

  static const char* const kOpenFilter;
  static const char* const kSaveFilter;
  static const char* const kPdfFilter;
  static const char* const kTextFilter;

 private:
  void SetPathName(const QString& path);
  void AddToRecentFiles(const QString& path);
  void LoadRecentFiles();
  void SaveRecentFiles() const;
  void UpdateTitle();

  CPlektrixDoc m_doc;
  std::unique_ptr<CMainFrame> m_frame;
  std::unique_ptr<CPlaybackController> m_playback;
  std::unique_ptr<IUserPrompts> m_prompts;
  QString m_pathName;
  QStringList m_recent;
  // Observes the document: goes before it.
  std::unique_ptr<CRecovery> m_recovery;
};

constexpr const char* kPlektrixVersion = "1.0b";
constexpr const char* kGuiUsage =
    "usage: plektrix [SONG]\n"
    "       plektrix --screenshot PNG [SONG]\n"
    "       plektrix --help | --version\n"
    "  Opens SONG (or a new song) in the editor, a SONG ending in .txt as ASCII\n"
    "  tablature; --screenshot draws the window\n"
    "  into PNG and exits. The desktop toolkit's own options (-style, -platform\n"
    "  and the like) are accepted too.\n";

// The GUI program: everything main() does when it is not asked to convert.
// An option it does not know is refused with the usage (exit status 2).
int RunGui(int argc, char** argv);
