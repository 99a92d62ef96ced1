#pragma once
// "About Plektrix": the icon, the version line, a few words in a list box
// and OK.
#include <QDialog>

class QListWidget;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  QListWidget* ListBox() const { return m_list; }

 private:
  QListWidget* m_list;
};
