#pragma once
// The application: one document, one main window with its view, the file
// commands around them (New, Open, Save, Save As, recent files, Exit) and
// start-up. It answers the command table's requests to the shell.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "app/UserPrompts.h"
#include "model/PlektrixDoc.h"
#include "view/ShellCommands.h"

class CMainFrame;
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

  // Replaces the message boxes and file dialogs (tests answer for the user).
  void SetPrompts(std::unique_ptr<IUserPrompts> prompts);

  // Opens path in place of the current document after asking to save it.
  // On failure the message is shown and the current document stays.
  bool OpenDocumentFile(const QString& path);
  // Asks "Save changes to ...?" when the document is modified; false when
  // the user cancelled (or saving failed), i.e. the document must stay.
  bool SaveModified();
  bool DoSave(const QString& path, bool replacePath);

  QString PathName() const { return m_pathName; }
  // The document's name for titles and questions: file name or "Untitled".
  QString Title() const;
  QStringList RecentFiles() const { return m_recent; }

  // IShellCommands
  void FileNew() override;
  void FileOpen() override;
  void FileSave() override;
  void FileSaveAs() override;
  void OpenRecentFile(int index) override;
  bool HasRecentFile(int index) const override;
  void AppExit() override;
  void AppAbout() override;
  void ToggleBar(int commandId) override;
  bool IsBarVisible(int commandId) const override;
  void ShowError(const char* utf8Message) override;

  static const char* const kOpenFilter;
  static const char* const kSaveFilter;

 private:
  void SetPathName(const QString& path);
  void AddToRecentFiles(const QString& path);
  void LoadRecentFiles();
  void SaveRecentFiles() const;
  void UpdateTitle();

  CPlektrixDoc m_doc;
  std::unique_ptr<CMainFrame> m_frame;
  std::unique_ptr<IUserPrompts> m_prompts;
  QString m_pathName;
  QStringList m_recent;
};

// The GUI program: everything main() does when it is not asked to convert.
int RunGui(int argc, char** argv);
