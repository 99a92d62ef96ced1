#pragma once
// What the command table asks of the main frame and the application
// (file commands, toolbar toggles, About). Implemented in app/.
class IShellCommands {
 public:
  virtual ~IShellCommands() = default;
  virtual void FileNew() = 0;
  virtual void FileOpen() = 0;
  virtual void FileSave() = 0;
  virtual void FileSaveAs() = 0;
  // Asks for a file name and writes the song's printed pages as a PDF.
  virtual void ExportPdf() = 0;
  virtual void OpenRecentFile(int index) = 0;  // 0..3
  virtual bool HasRecentFile(int index) const = 0;
  virtual void AppExit() = 0;
  virtual void AppAbout() = 0;
  // ASCII tablature out of and into the document.
  virtual void FileExportAscii() {}
  virtual void FileImportAscii() {}
  // Toolbars and status bar by their command ids (59392, 32886, 32888,
  // 32887, 32902, 59393).
  virtual void ToggleBar(int commandId) = 0;
  virtual bool IsBarVisible(int commandId) const = 0;
  // Shows a file or other error as a stop-icon message box.
  virtual void ShowError(const char* utf8Message) = 0;
  // The preferences sheet for the open song; a shell without windows has none.
  virtual void EditPreferences() {}
  // A short note in the status bar's prompt pane.
  virtual void ShowStatus(const char* /*utf8Message*/) {}
};
