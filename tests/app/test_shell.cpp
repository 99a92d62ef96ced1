// The application shell: files (New, Open, Save, Save As, recent files, drops,
// the command line), the save question, splash and About box.
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include "AppFixture.h"
#include "app/AboutDlg.h"
#include "app/SplashWnd.h"
#include "view/CommandIds.h"

namespace {

using Answer = IUserPrompts::Answer;

// Drives the application through its menu commands and window events, with a scripted user
// standing in for the file dialogs and questions. A test queues file names and answers before it
// triggers a command, then reads back which questions, filters, suggestions and error messages the
// script recorded, and checks the document, the window title and the disk. Most of these tests
// start from the notes entered by TypeNotes, whose frets serve as the mark that a song was kept,
// replaced or read back. The About box and splash tests at the end need no application object and
// work on the widgets directly.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST_F(AppTest, ExportPdfWritesThePrintedPagesOrSaysWhyNot) {
  TypeNotes();
  Doc().m_title = "Export Me";
  // Cancelled: nothing written, nothing shown.
  Trigger(cmd::kExportPdf);
  // No file name was queued, and the scripted user answers that like a cancelled dialog. The
  // suggestion and filter are still recorded, so they can be checked without writing anything.
  EXPECT_EQ(m_user->saveSuggestions, QStringList{QStringLiteral("Untitled.pdf")});
  EXPECT_EQ(m_user->saveFilters, QStringList{QString::fromLatin1(CPlektrixApp::kPdfFilter)});
  EXPECT_TRUE(m_user->stops.isEmpty());

  // Typed without an extension: ".pdf" is added.
  m_user->fileNames.push_back(File(QStringLiteral("song")));
  Trigger(cmd::kExportPdf);
  QFile pdf(File(QStringLiteral("song.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << m_user->stops.join('\n').toStdString();
  const QByteArray bytes = pdf.readAll();
  // Only the file signature and the presence of a page object are looked at, so the test does not
  // depend on how the pages are drawn.
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_TRUE(bytes.contains("/Type /Page"));
  EXPECT_TRUE(m_user->stops.isEmpty());
  // Exporting changes nothing of the song.
  EXPECT_TRUE(Doc().IsModified());

  // A folder that does not exist: the file error's own text.
  const QString bad = File(QStringLiteral("missing/out.pdf"));
  m_user->fileNames.push_back(bad);
  Trigger(cmd::kExportPdf);
  ASSERT_EQ(m_user->stops.size(), 1);
  // The message is the path, a colon and a space, then the reason. The list was empty up to here,
  // so this is the only message of the three exports.
  EXPECT_TRUE(m_user->stops[0].startsWith(bad + QStringLiteral(": "))) << m_user->stops[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(bad));
}

TEST_F(AppTest, TitleNamesTheDocumentAndMarksUnsavedChanges) {
  // Qt shows "[*]" as "*" while the window is marked modified, else nothing.
  EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Untitled[*] - Plektrix"));
  EXPECT_FALSE(Frame()->isWindowModified());
  TypeNotes();
  // The edit may reach the window title by way of the event loop, so pending events are run before
  // the marker is read.
  QApplication::processEvents();
  EXPECT_TRUE(Frame()->isWindowModified());
  m_user->fileNames.push_back(File(QStringLiteral("riff.plkt")));
  Trigger(cmd::kFileSaveAs);
  // The title shows the bare file name without its folder. The "[*]" remains in the string at all
  // times; only the window's modified flag decides whether a star is seen.
  EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("riff.plkt[*] - Plektrix"));
  EXPECT_FALSE(Frame()->isWindowModified());
}

TEST_F(AppTest, SaveAsThenReopenGivesTheSongBack) {
  TypeNotes();
  Doc().m_title = "Caf\xe9 Blues";  // Windows-1252, as the model keeps text
  ASSERT_TRUE(Doc().IsModified());
  // Typed without an extension: the song extension is added.
  m_user->fileNames.push_back(File(QStringLiteral("song")));
  Trigger(cmd::kFileSaveAs);
  const QString saved = File(QStringLiteral("song.plkt"));
  ASSERT_TRUE(QFileInfo::exists(saved)) << m_user->stops.join('\n').toStdString();
  EXPECT_TRUE(m_user->stops.isEmpty());
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_EQ(m_user->saveFilters, QStringList{QStringLiteral("Plektrix Files (*.plkt)")});
  EXPECT_EQ(m_user->saveSuggestions, QStringList{QStringLiteral("Untitled.plkt")});
  EXPECT_EQ(m_app->PathName(), QFileInfo(saved).absoluteFilePath());

  Trigger(cmd::kFileNew);  // not modified: no question
  EXPECT_TRUE(m_user->questions.isEmpty());
  // -1 means that no note is entered there. TypeNotes had put fret 5 at this place, so the old
  // song is really gone.
  EXPECT_EQ(Doc().m_song.GetFret(0, 1), -1);
  EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Untitled[*] - Plektrix"));

  m_user->fileNames.push_back(saved);
  Trigger(cmd::kFileOpen);
  EXPECT_EQ(m_user->openFilters, QStringList{QString::fromLatin1(CPlektrixApp::kOpenFilter)});
  EXPECT_TRUE(m_user->stops.isEmpty()) << m_user->stops.join('\n').toStdString();
  // These three places and frets are the ones entered by TypeNotes: 5, 7 and 12 on different
  // strings and positions, so a shift in either direction would show.
  EXPECT_EQ(Doc().m_song.GetFret(0, 1), 5);
  EXPECT_EQ(Doc().m_song.GetFret(1, 3), 7);
  EXPECT_EQ(Doc().m_song.GetFret(2, 6), 12);
  EXPECT_EQ(Doc().m_title, "Caf\xe9 Blues");
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("song.plkt[*] - Plektrix"));

  // Save on a named document writes without asking for a name.
  Doc().EnterFret(3, 2, 3, 4);
  Trigger(cmd::kFileSave);
  // Still the one suggestion from Save As above, so this save did not open the dialog. The edit
  // just before it makes the modified flag a real check.
  EXPECT_EQ(m_user->saveSuggestions.size(), 1);
  EXPECT_FALSE(Doc().IsModified());
}

TEST_F(AppTest, OpeningABadFileShowsTheMessageAndKeepsTheDocument) {
  TypeNotes();
  const QString bad = File(QStringLiteral("bad.plkt"));
  // 26 is the length of the whole literal: the leading byte, the five letters and the twenty
  // characters that follow. It must be counted again when the text changes, because QByteArray
  // copies exactly that many bytes.
  WriteFile(bad, QByteArray("\x05NOTPK and then some bytes", 26));
  m_user->answers.push_back(Answer::No);  // do not save the song typed so far
  m_user->fileNames.push_back(bad);
  Trigger(cmd::kFileOpen);
  ASSERT_EQ(m_user->stops.size(), 1);
  EXPECT_EQ(m_user->stops[0], QStringLiteral("This is not a valid Plektrix file."));
  // Answering No gives up saving, not the song itself: it may be replaced only once the new file
  // has been read. As the reading fails, the notes, the modified flag and the title all stay.
  EXPECT_EQ(Doc().m_song.GetFret(0, 1), 5);
  EXPECT_EQ(Doc().m_song.GetFret(2, 6), 12);
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Untitled[*] - Plektrix"));
  // A file enters the recent list only when it opens, so a failed one leaves no entry.
  EXPECT_TRUE(m_app->RecentFiles().isEmpty());
}

// The name is written as two adjacent literals because "b" is a hexadecimal digit: joined to the
// escape before it, it would be read as part of that escape.
TEST_F(AppTest, FileErrorsNameTheFileReadably) {
  // An accented name must come out of the message as it went in.
  const QString missing = File(QString::fromUtf8("\xc3\x9c" "bung.plkt"));
  EXPECT_FALSE(m_app->OpenDocumentFile(missing));
  ASSERT_EQ(m_user->stops.size(), 1);
  EXPECT_TRUE(m_user->stops[0].startsWith(missing)) << m_user->stops[0].toStdString();
  // Two characters are allowed for the colon and space after the path; anything longer means that
  // a reason follows.
  EXPECT_GT(m_user->stops[0].size(), missing.size() + 2);

  // Saving into a directory that does not exist fails with a message and
  // leaves the document modified and unnamed.
  TypeNotes();
  m_user->fileNames.push_back(File(QStringLiteral("no/such/dir/x.plkt")));
  Trigger(cmd::kFileSaveAs);
  // The first message is still the one from the failed open above, so the failed save adds exactly
  // one.
  EXPECT_EQ(m_user->stops.size(), 2);
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_TRUE(m_app->PathName().isEmpty());
}

TEST_F(AppTest, SaveChangesQuestionGuardsTheModifiedDocument) {
  struct Case {
    Answer answer;
    bool replaced;  // File New went ahead
    bool savedFile;
  };
  // Yes replaces the document as well, but only after it has been written. Cancel is the only
  // answer that leaves the typed notes in place.
  const Case cases[] = {{Answer::Cancel, false, false}, {Answer::No, true, false}, {Answer::Yes, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.answer));
    // A fresh application for each case, so that the list of questions begins empty and the song
    // has no name yet.
    MakeApp();
    TypeNotes();
    const QString target = File(QStringLiteral("answer%1.plkt").arg(int(c.answer)));
    m_user->answers.push_back(c.answer);
    // The name is queued in every case but used only for Yes. The answer's number is part of it,
    // so a file left by one case cannot be mistaken for another's.
    m_user->fileNames.push_back(target);  // Yes on an unnamed song asks for a name
    Trigger(cmd::kFileNew);
    EXPECT_EQ(m_user->questions, QStringList{QStringLiteral("Save changes to Untitled?")});
    EXPECT_EQ(Doc().m_song.GetFret(0, 1), c.replaced ? -1 : 5);
    EXPECT_EQ(QFileInfo::exists(target), c.savedFile);
  }
  // A named document is asked about by its file name; closing the window
  // with Cancel keeps it open.
  MakeApp();
  TypeNotes();
  m_user->fileNames.push_back(File(QStringLiteral("named.plkt")));
  Trigger(cmd::kFileSaveAs);
  Doc().EnterFret(3, 1, 9, 4);
  Activate();
  m_user->answers.push_back(Answer::Cancel);
  EXPECT_FALSE(Frame()->close());
  EXPECT_TRUE(Frame()->isVisible());
  EXPECT_EQ(m_user->questions.last(), QStringLiteral("Save changes to named.plkt?"));
  m_user->answers.push_back(Answer::No);
  // The window closes on No although the last edit was not saved, which shows that the earlier
  // refusal came from the answer and not from the modified song.
  EXPECT_TRUE(Frame()->close());
}

TEST_F(AppTest, RecentFilesKeepTheFourLatestAcrossRestarts) {
  QStringList paths;
  for (int i = 0; i < 5; ++i) {
    const QString p = File(QStringLiteral("song%1.plkt").arg(i));
    // Each file gets its own number as fret, so a reopened song can be recognised by the note at
    // position 0.
    Doc().EnterFret(0, 1, i, 4);
    m_user->fileNames.push_back(p);
    Trigger(cmd::kFileSaveAs);
    paths.prepend(QFileInfo(p).absoluteFilePath());
  }
  // `paths` runs from newest to oldest, song4 down to song0. The list holds four entries, so song0
  // has dropped out.
  EXPECT_EQ(m_app->RecentFiles(), paths.mid(0, 4));
  // Opening one again moves it to the top instead of adding it twice.
  ASSERT_TRUE(m_app->OpenDocumentFile(paths[2]));
  // paths[2] is song2. Moved to the top, it turns song4, song3, song2, song1 into song2, song4,
  // song3, song1.
  const QStringList expected = {paths[2], paths[0], paths[1], paths[3]};
  EXPECT_EQ(m_app->RecentFiles(), expected);
  QAction* first = Frame()->Action(cmd::kFileRecent1);
  EXPECT_EQ(first->text(), QStringLiteral("&1 ") + paths[2]);

  MakeApp();  // a restart reads them back
  EXPECT_EQ(m_app->RecentFiles(), expected);
  Frame()->UpdateCommandStates();
  // The recent commands have consecutive numbers, so an entry's command is the first one plus its
  // index in the list.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Frame()->Action(cmd::kFileRecent1 + i)->isEnabled()) << i;
  Trigger(cmd::kFileRecent1 + 1);  // song4
  EXPECT_EQ(Doc().m_song.GetFret(0, 1), 4);
  // song4 was second and has moved up, so the order is now song4, song2, song3, song1.
  EXPECT_EQ(m_app->RecentFiles().first(), paths[0]);

  // A file that has gone away is dropped from the list when it fails.
  ASSERT_TRUE(QFile::remove(paths[1]));
  // paths[1] is song3, now at index 2. The index is looked up because the list has been reordered
  // twice since `paths` was built.
  const int index = int(m_app->RecentFiles().indexOf(paths[1]));
  ASSERT_GE(index, 0);
  Trigger(cmd::kFileRecent1 + index);
  EXPECT_EQ(m_user->stops.size(), 1);
  EXPECT_FALSE(m_app->RecentFiles().contains(paths[1]));
  EXPECT_EQ(m_app->RecentFiles().size(), 3);
  // Three entries are left, so the fourth menu item is hidden rather than shown empty.
  EXPECT_FALSE(Frame()->Action(cmd::kFileRecent4)->isVisible());
}

TEST_F(AppTest, EmptyRecentListShowsOneGreyEntry) {
  Frame()->UpdateCommandStates();
  QAction* first = Frame()->Action(cmd::kFileRecent1);
  // With no recent files, the first item stays visible but disabled as a placeholder, while the
  // others are hidden.
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(first->isEnabled());
  EXPECT_FALSE(Frame()->Action(cmd::kFileRecent2)->isVisible());
  // Ampersands in a file name are shown, not taken as mnemonics.
  Frame()->SetRecentFiles({QStringLiteral("/tmp/rock&roll.plkt")});
  EXPECT_EQ(first->text(), QStringLiteral("&1 /tmp/rock&&roll.plkt"));
}

TEST_F(AppTest, DroppedFilesOpen) {
  TypeNotes();
  const QString p = File(QStringLiteral("dropped.plkt"));
  m_user->fileNames.push_back(p);
  Trigger(cmd::kFileSaveAs);
  Trigger(cmd::kFileNew);
  // Makes sure the notes are gone before the drop. Otherwise the check for fret 5 below would pass
  // without the file being opened.
  ASSERT_EQ(Doc().m_song.GetFret(0, 1), -1);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(p)});
  // Both events are sent straight to the frame. In a real drag, the drop follows only if the enter
  // event was accepted, so both answers matter.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Frame(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Frame(), &drop);
  EXPECT_TRUE(m_user->stops.isEmpty()) << m_user->stops.join(QLatin1Char(10)).toStdString();
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(Doc().m_song.GetFret(0, 1), 5);
  EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("dropped.plkt[*] - Plektrix"));
}

TEST_F(AppTest, StartingWithAFileOpensItOrGoesOnWithANewSong) {
  TypeNotes();
  const QString good = File(QStringLiteral("start.plkt"));
  m_user->fileNames.push_back(good);
  Trigger(cmd::kFileSaveAs);
  const QString bad = File(QStringLiteral("start-bad.plkt"));
  WriteFile(bad, QByteArray("x"));

  struct Case {
    QString file;
    int fret;
    int stops;
    QString title;
  };
  const Case cases[] = {{good, 5, 0, QStringLiteral("start.plkt[*] - Plektrix")},
                        {bad, -1, 1, QStringLiteral("Untitled[*] - Plektrix")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    // The old application is destroyed before the next is built, so two never exist at once. Its
    // prompts object goes with it, which leaves `m_user` unusable until it is set again at the end
    // of the loop.
    m_app.reset();
    m_app = std::make_unique<CPlektrixApp>();
    auto user = std::make_unique<ScriptedUser>();
    // The raw pointer is taken before ownership moves into the application; afterwards `user` is
    // empty.
    ScriptedUser* u = user.get();
    // The prompts must be in place before InitInstance, because a bad start file is reported
    // during that call.
    m_app->SetPrompts(std::move(user));
    StartOptions options;
    options.splash = false;
    options.file = c.file;
    // Starting succeeds for the bad file too: it costs one message and leaves an empty, untitled
    // song.
    ASSERT_TRUE(m_app->InitInstance(options));
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Doc().m_song.GetFret(0, 1), c.fret);
    EXPECT_EQ(u->stops.size(), c.stops);
    EXPECT_EQ(Frame()->windowTitle(), c.title);
    m_user = u;
  }
  // `m_user` now belongs to the last case, the bad file. value(0) gives an empty string for an
  // empty list, so a missing message fails the comparison instead of reading out of range.
  EXPECT_EQ(m_user->stops.value(0), QStringLiteral("This is not a valid Plektrix file."));
}

TEST_F(AppTest, ExitAsksAndCloses) {
  Activate();
  TypeNotes();
  m_user->answers.push_back(Answer::Cancel);
  Trigger(cmd::kAppExit);
  EXPECT_TRUE(Frame()->isVisible());
  m_user->answers.push_back(Answer::No);
  Trigger(cmd::kAppExit);
  EXPECT_FALSE(Frame()->isVisible());
  // One question for each attempt to exit: the cancelled exit left the song modified, so the
  // second attempt had to ask again.
  EXPECT_EQ(m_user->questions.size(), 2);
}

TEST(AboutBox, ShowsTheVersionAndTheTenLines) {
  CAboutDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("About Plektrix"));
  const QLabel* version = dlg.findChild<QLabel*>(QStringLiteral("version"));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->text(), QStringLiteral("Plektrix Version 1.0b"));
  const QLabel* icon = dlg.findChild<QLabel*>(QStringLiteral("icon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->pixmap().isNull());
  // Rows are compared exactly, including the single space in the fourth row, the empty eighth one
  // and the double space after "in it.".
  const QStringList expected = {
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
  QStringList lines;
  for (int i = 0; i < dlg.ListBox()->count(); ++i) lines << dlg.ListBox()->item(i)->text();
  EXPECT_EQ(lines, expected);
  const QList<QPushButton*> buttons = dlg.findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0]->text(), QStringLiteral("OK"));
}

TEST(Splash, GoesAwayAtAKeyOrAClickOrAfterItsTime) {
  // Long display time: only the key may close it here.
  QPointer<CSplashWnd> splash = CSplashWnd::ShowSplashScreen(QStringLiteral(":/splash.png"), 60000);
  ASSERT_FALSE(splash.isNull());
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->size(), QSize(480, 300));
  QWidget other;
  other.show();
  // The key goes to an unrelated window, so the splash must be watching the whole program's input
  // and not just its own.
  QTest::keyClick(&other, Qt::Key_A);  // anywhere in the program
  QTest::qWait(1);
  // deleteLater() only posts an event, and without a running event loop it may wait indefinitely.
  // Delivering it here lets the QPointer become null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(splash.isNull());

  splash = CSplashWnd::ShowSplashScreen(QStringLiteral(":/splash.png"), 60000);
  ASSERT_FALSE(splash.isNull());
  QTest::mouseClick(splash.data(), Qt::RightButton);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(splash.isNull());

  splash = CSplashWnd::ShowSplashScreen(QStringLiteral(":/splash.png"), 20);
  ASSERT_FALSE(splash.isNull());
  // The deferred deletion is delivered on every poll, since the 20 ms timer may fire at any point
  // in between. The 2000 ms are only an upper bound for slow machines.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return splash.isNull();
  }, 2000));

  // A picture that cannot be loaded: no splash, no harm.
  EXPECT_EQ(CSplashWnd::ShowSplashScreen(QStringLiteral(":/no-such-picture.png"), 800), nullptr);
}

TEST(Splash, FollowsTheMainWindowsFirstPaint) {
  auto splashes = [] {
    int n = 0;
    // The condition is a bool added as 0 or 1. Only visible splashes count, so one that is hidden
    // but not yet deleted does not.
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<CSplashWnd*>(w) && w->isVisible();
    return n;
  };
  QWidget window;
  CSplashWnd::ShowAfterFirstPaint(&window, QStringLiteral(":/splash.png"), 60000);
  QApplication::processEvents();
  EXPECT_EQ(splashes(), 0);  // nothing painted yet
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // An exposed window need not have finished its first paint, so the splash is waited for instead
  // of being expected at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return splashes() == 1; }, 2000));
  // Later paints bring no second splash.
  window.repaint();
  QApplication::processEvents();
  EXPECT_EQ(splashes(), 1);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* s = qobject_cast<CSplashWnd*>(w)) s->HideSplashScreen();
  // With a display time of 60 seconds, the splash would outlive the test. It is hidden by hand
  // above, and its pending deletion is carried out here so that none is left for later tests.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
