/*
 * Builds a fixed dialog in its constructor: icon, version line and OK button in a row, with a list
 * box of text lines underneath. The widgets are children of the dialog and are deleted with it.
 * Only the list is kept in a member, for the accessor.
 */
#include "app/AboutDlg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/PlektrixApp.h"
#include "app/Resources.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_list(new QListWidget(this)) {
  // The ":/" path below is looked up in Qt's resource system, so this call stays ahead of the
  // pixmap.
  InitPlektrixResources();
  setWindowTitle(QStringLiteral("About Plektrix"));
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("icon"));
  icon->setPixmap(QIcon(QStringLiteral(":/plektrix.png")).pixmap(32, 32));
  auto* version = new QLabel(QStringLiteral("Plektrix Version %1").arg(QLatin1String(kPlektrixVersion)), this);
  version->setObjectName(QStringLiteral("version"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // The lines as they have always read, the blank ones included.
  static const char* const kLines[] = {
      "Plektrix was designed and implemented to allow",
      "users to quickly and easily create guitar tablature.",
      "(sorry, no help yet, figure it out!)",
      " ",
      "Note that there are still a few bugs in it.  There is",
      "also a limit of 28 pages (because of the way",
      "Windows95/98 store scrollbar positions).",
      "",
      "We hope that Plektrix is useful to you, and don't",
      "hesitate to send any feedback or comments.",
  };
  for (const char* line : kLines) m_list->addItem(QString::fromLatin1(line));
  // The list is for reading only, so a click highlights nothing.
  m_list->setSelectionMode(QAbstractItemView::NoSelection);
  // Index 4 is the line starting "Note that", counting the one-space line before it; a line
  // inserted above would change which text sets the width.
  m_list->setMinimumWidth(m_list->fontMetrics().horizontalAdvance(QString::fromLatin1(kLines[4])) + 40);

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(version, 1);
  top->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_list);
}
