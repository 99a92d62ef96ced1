#pragma once
// One application (document, main window, view) per test, with a user who
// answers questions from a script instead of modal boxes and file dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>

#include "app/MainFrame.h"
#include "app/PlektrixApp.h"
#include "app/UserPrompts.h"
#include "model/Preferences.h"
#include "view/PlektrixView.h"

class ScriptedUser : public IUserPrompts {
 public:
  // What the test wants answered, in order; an empty script answers Cancel
  // and an empty file name.
  std::deque<Answer> answers;
  std::deque<QString> fileNames;
  // What was asked or shown.
  QStringList questions;
  QStringList stops;
  QStringList openFilters, saveFilters, saveSuggestions;

  Answer AskYesNoCancel(QWidget*, const QString& text) override {
    questions << text;
    if (answers.empty()) return Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowStop(QWidget*, const QString& text) override { stops << text; }
  QString GetOpenFileName(QWidget*, const QString& filter) override {
    openFilters << filter;
    return NextName();
  }
  QString GetSaveFileName(QWidget*, const QString& suggested, const QString& filter) override {
    saveFilters << filter;
    saveSuggestions << suggested;
    return NextName();
  }

 private:
  QString NextName() {
    if (fileNames.empty()) return QString();
    const QString n = fileNames.front();
    fileNames.pop_front();
    return n;
  }
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ClearRecentFiles();
    MakeApp();
  }
  void TearDown() override { m_app.reset(); }

  // Both the recent-file list and the place earlier versions kept it.
  static void ClearRecentFiles() {
    QSettings s(QStringLiteral("Plektrix"), QStringLiteral("Plektrix"));
    s.clear();
    s.sync();
    QFile::remove(QFile::decodeName(QByteArray::fromStdString(UserPreferencesPath())).replace(
        QStringLiteral("plektrix.ini"), QStringLiteral("settings.ini")));
  }

  // A new application, as after a restart.
  void MakeApp() {
    m_app.reset();
    m_app = std::make_unique<CPlektrixApp>();
    auto user = std::make_unique<ScriptedUser>();
    m_user = user.get();
    m_app->SetPrompts(std::move(user));
    StartOptions options;
    options.splash = false;
    ASSERT_TRUE(m_app->InitInstance(options));
  }

  // Shows the window and makes it active, so that shortcuts apply.
  void Activate() {
    Frame()->show();
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    View()->setFocus();
    QApplication::processEvents();
  }

  CMainFrame* Frame() const { return m_app->Frame(); }
  CPlektrixView* View() const { return m_app->View(); }
  CPlektrixDoc& Doc() { return m_app->Doc(); }
  QString File(const QString& name) const { return m_dir.filePath(name); }

  // Runs a command the way a menu click does: through its action.
  void Trigger(int id) {
    QAction* a = Frame()->Action(id);
    ASSERT_NE(a, nullptr) << id;
    Frame()->UpdateCommandStates();
    ASSERT_TRUE(a->isEnabled()) << id;
    a->trigger();
  }

  // A song of a few notes on different strings, typed through the document.
  void TypeNotes() {
    Doc().EnterFret(0, 1, 5, 4);
    Doc().EnterFret(1, 3, 7, 4);
    Doc().EnterFret(2, 6, 1, 4);
    Doc().EnterFret(2, 6, 2, 4);  // two digits: fret 12
  }

  QTemporaryDir m_dir;
  std::unique_ptr<CPlektrixApp> m_app;
  ScriptedUser* m_user = nullptr;
};
