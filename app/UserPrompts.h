#pragma once
// Every question and message the shell puts to the user goes through this
// interface, so tests can answer in place of a modal box or file dialog.
#include <QString>

class QWidget;

class IUserPrompts {
 public:
  enum class Answer { Yes, No, Cancel };
  virtual ~IUserPrompts() = default;
  // "Save changes to ...?" with Yes, No and Cancel.
  virtual Answer AskYesNoCancel(QWidget* parent, const QString& text) = 0;
  // A message with the stop icon and an OK button.
  virtual void ShowStop(QWidget* parent, const QString& text) = 0;
  // A message with the warning icon and an OK button.
  virtual void ShowWarning(QWidget* parent, const QString& text) { ShowStop(parent, text); }
  // File dialogs; an empty result means Cancel.
  virtual QString GetOpenFileName(QWidget* parent, const QString& filter) = 0;
  virtual QString GetSaveFileName(QWidget* parent, const QString& suggested, const QString& filter) = 0;
};

// The real thing: QMessageBox and QFileDialog.
class CDialogPrompts : public IUserPrompts {
 public:
  Answer AskYesNoCancel(QWidget* parent, const QString& text) override;
  void ShowStop(QWidget* parent, const QString& text) override;
  void ShowWarning(QWidget* parent, const QString& text) override;
  QString GetOpenFileName(QWidget* parent, const QString& filter) override;
  QString GetSaveFileName(QWidget* parent, const QString& suggested, const QString& filter) override;
};
