/*
 * Puts each prompt into a modal Qt box or file dialog over the given parent and returns the user's
 * choice as a plain value.
 */
#include "app/UserPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
const char* const kTitle = "Plektrix";
}

IUserPrompts::Answer CDialogPrompts::AskYesNoCancel(QWidget* parent, const QString& text) {
  const auto button = QMessageBox::warning(parent, kTitle, text,
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                           QMessageBox::Yes);
  if (button == QMessageBox::Yes) return Answer::Yes;
  if (button == QMessageBox::No) return Answer::No;
  // Escape or closing the box also ends up here, so a dismissal is not taken for a No.
  return Answer::Cancel;
}

void CDialogPrompts::ShowStop(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, kTitle, text);
}

void CDialogPrompts::ShowWarning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, kTitle, text);
}

QString CDialogPrompts::GetOpenFileName(QWidget* parent, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), filter);
}

QString CDialogPrompts::GetSaveFileName(QWidget* parent, const QString& suggested, const QString& filter) {
  // Qt itself asks before an existing file is chosen; only the name is returned, nothing is
  // written.
  return QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), suggested, filter);
}
