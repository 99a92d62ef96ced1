// The shell's ASCII tab commands, autosave, and recovery after the program
// was killed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <string>
#include <vector>

#include "app/Recovery.h"
#include "model/AsciiTab.h"
#include "model/DocumentFile.h"
#include "tests/app/AppFixture.h"
#include "view/CommandIds.h"

namespace {

// A file that cannot be opened reads as an empty string, so a caller cannot tell a missing file
// from an empty one.
std::string ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

void WriteAll(const QString& path, const std::string& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.data(), static_cast<qint64>(text.size()));
}

// Sets an environment variable for one test.
class ScopedEnv {
 public:
  // Whether the variable was set is recorded before qputenv replaces it, because qgetenv gives an
  // empty array both for an unset and for an empty variable. The name is kept as a pointer, so it
  // must outlive this object; a string literal does.
  ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
    m_old = qgetenv(name);
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (m_had)
      qputenv(m_name, m_old);
    else
      qunsetenv(m_name);
  }

 private:
  const char* m_name;
  bool m_had;
  QByteArray m_old;
};

// Polls with QTest::qWait rather than a plain sleep, so that Qt events and timers of this thread
// go on running between the checks. The condition is tested before the clock: one that already
// holds returns at once, even with ms = 0. A false result can come a 20 ms step or so late.
bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QTest::qWait(20);
  }
  return true;
}

// The pattern matches names that end in .plkt, so locks, .info files and a copy set aside as
// left.plkt.corrupt are not counted.
QStringList Copies() {
  return QDir(CRecovery::Directory()).entryList({QStringLiteral("*.plkt")}, QDir::Files);
}

class TabAndRecovery : public AppTest {
 protected:
  void SetUp() override {
    // Each test gets recovery copies of its own.
    m_state = std::make_unique<ScopedEnv>("XDG_STATE_HOME", QFile::encodeName(File(QStringLiteral("state"))));
    // The variable is set before the base class's set-up and put back after its tear-down, so the
    // application started in between finds its recovery directory under this test's own files.
    AppTest::SetUp();
  }
  void TearDown() override {
    AppTest::TearDown();
    m_state.reset();
  }

  // A new application as after a restart, whose user gives these answers.
  void Restart(std::deque<IUserPrompts::Answer> answers) {
    // The old application is destroyed first; assigning the new one straight away would have both
    // alive at once. The scripted user goes in before InitInstance, because that call asks the
    // recovery questions. The application owns the user, so m_user dangles from the reset until it
    // is set again, and the recorded questions and stops start empty with each restart.
    m_app.reset();
    m_app = std::make_unique<CPlektrixApp>();
    auto user = std::make_unique<ScriptedUser>();
    user->answers = std::move(answers);
    m_user = user.get();
    m_app->SetPrompts(std::move(user));
    StartOptions options;
    options.splash = false;
    ASSERT_TRUE(m_app->InitInstance(options));
  }

  // The copy a program that was killed would have left of doc.
  static void LeaveOrphan(CPlektrixDoc& doc, const QString& documentPath) {
    // other is still alive in this process, and its copy counts as in use. Duplicating the files
    // under the name left gives a pair that no live CRecovery holds, as after a kill. QFile::copy
    // does not overwrite, so left.plkt must not exist on entry.
    CRecovery other(doc);
    other.SetDocumentPath(documentPath);
    other.NoteChange();
    other.SaveNow();
    const QString dir = CRecovery::Directory();
    ASSERT_TRUE(QFile::copy(other.CopyPath(), dir + QStringLiteral("/left.plkt")));
    QFile::copy(other.CopyPath().replace(QStringLiteral(".plkt"), QStringLiteral(".info")),
                dir + QStringLiteral("/left.info"));
  }

  std::unique_ptr<ScopedEnv> m_state;
};

TEST_F(TabAndRecovery, ExportWritesTheTabAndImportReadsItBackAsANewSong) {
  TypeNotes();
  Doc().m_title = "Riff";
  ASSERT_TRUE(m_app->DoSave(File(QStringLiteral("riff.plkt")), true));
  // Editing after the save makes the song modified again; without this, the check that exporting
  // keeps the flag would prove nothing and the import would have no changes to ask about.
  Doc().EnterFret(3, 2, 4, 4);

  m_user->fileNames = {File(QStringLiteral("riff"))};
  Trigger(cmd::kFileExportAscii);
  EXPECT_EQ(m_user->saveSuggestions.value(0), File(QStringLiteral("riff.txt")));
  const std::string text = ReadAll(File(QStringLiteral("riff.txt")));
  EXPECT_EQ(text, asciitab::WriteSong(Doc()));
  EXPECT_EQ(text.rfind("Title: Riff\n", 0), 0u);
  // Exporting leaves the song as it was: still modified, still riff.plkt.
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(QFileInfo(m_app->PathName()).fileName(), QStringLiteral("riff.plkt"));

  m_user->answers = {IUserPrompts::Answer::No};
  m_user->fileNames = {File(QStringLiteral("riff.txt"))};
  Trigger(cmd::kFileImportAscii);
  EXPECT_EQ(m_user->questions.value(0), QStringLiteral("Save changes to riff.plkt?"));
  EXPECT_TRUE(m_user->stops.isEmpty()) << m_user->stops.join('\n').toStdString();
  EXPECT_EQ(m_app->PathName(), QString());
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(Doc().m_title, "Riff");
  EXPECT_EQ(Doc().m_song.GetFret(2, 6), 12);
  EXPECT_EQ(Doc().m_song.GetFret(3, 2), 4);
  EXPECT_EQ(asciitab::WriteSong(Doc()), text);
}

TEST_F(TabAndRecovery, ImportReportsWhatItCannotReadAndRefusesProse) {
  WriteAll(File(QStringLiteral("broken.txt")),
           "e|--0--|\nB|--?--|\nG|--0--|\nD|--2--|\nA|--3--|\nE|-----|\n");
  WriteAll(File(QStringLiteral("prose.txt")), "Dear diary,\nno tabs | today.\n");
  TypeNotes();
  // Clearing the flag keeps the save question away, for which no answer is scripted here.
  Doc().SetModifiedFlag(false);

  m_user->fileNames = {File(QStringLiteral("prose.txt"))};
  Trigger(cmd::kFileImportAscii);
  EXPECT_EQ(m_user->stops, QStringList{QString::fromLatin1(asciitab::kMsgNoTabBlock)});
  EXPECT_EQ(Doc().m_song.GetFret(2, 6), 12);  // the song stays

  m_user->stops.clear();
  m_app->OpenOrImport(File(QStringLiteral("broken.txt")));  // as a dropped file or the command line
  ASSERT_EQ(m_user->stops.size(), 1);
  EXPECT_TRUE(m_user->stops[0].startsWith(QStringLiteral("Some of broken.txt could not be read")));
  EXPECT_TRUE(m_user->stops[0].contains(QStringLiteral("line 2: cannot read \"?\"")));
  // GetFret takes the position first, counted from 0, then the string, counted from 1. Position 0
  // thus has fret 0 on string 1, while the unreadable ? on string 2 leaves an empty place.
  EXPECT_EQ(Doc().m_song.GetFret(0, 1), 0);
  EXPECT_EQ(Doc().m_song.GetFret(0, 2), kFretEmpty);
}

TEST_F(TabAndRecovery, AChangeIsCopiedAndTheCopyGoesWhenTheSongIsSavedOrClosed) {
  ScopedEnv fast("PLEKTRIX_AUTOSAVE_MS", "50");
  TypeNotes();
  const QString song = File(QStringLiteral("song.plkt"));
  ASSERT_TRUE(m_app->DoSave(song, true));
  const std::string saved = ReadAll(song);
  EXPECT_FALSE(m_app->Recovery().HasCopy());

  Doc().EnterFret(3, 1, 3, 4);
  ASSERT_TRUE(WaitFor([&] { return m_app->Recovery().HasCopy(); }, 5000));
  EXPECT_EQ(ReadAll(song), saved);  // never over the user's file
  EXPECT_TRUE(m_app->Recovery().CopyPath().startsWith(File(QStringLiteral("state/plektrix/recovery/"))));
  // The copy is the song as it is now.
  CPlektrixDoc copy;
  std::string error;
  // The copy opens with the ordinary document reader, so it is a complete song file and not a list
  // of changes.
  ASSERT_TRUE(copy.OnOpenDocument(QFile::encodeName(m_app->Recovery().CopyPath()).toStdString(), error)) << error;
  EXPECT_EQ(copy.m_song.GetFret(3, 1), 3);
  // A running program's copy is not offered to another one.
  EXPECT_TRUE(CRecovery::FindOrphans().empty());

  Trigger(cmd::kFileSave);
  EXPECT_FALSE(m_app->Recovery().HasCopy());

  Doc().EnterFret(4, 1, 4, 4);
  ASSERT_TRUE(WaitFor([&] { return m_app->Recovery().HasCopy(); }, 5000));
  m_user->answers = {IUserPrompts::Answer::No};
  Trigger(cmd::kFileNew);
  EXPECT_FALSE(m_app->Recovery().HasCopy());
  EXPECT_TRUE(Copies().isEmpty());
}

// The real program, killed with SIGKILL after a change: the next start
// offers the song back, and nothing typed is lost.
TEST_F(TabAndRecovery, ASongIsRecoveredAfterTheProgramIsKilled) {
  const QString tab = File(QStringLiteral("riff.txt"));
  WriteAll(tab, "Title: Killed riff\n\ne|--0--3--5--|\nB|--1--------|\nG|-----------|\nD|-----------|\n");
  const std::string tabText = ReadAll(tab);
  QDir().mkpath(File(QStringLiteral("run")));
  QFile::setPermissions(File(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);

  // execve passes on these variables alone, so nothing from the tester's session gets in.
  // XDG_STATE_HOME names the directory the fixture set for this process too, which lets Copies()
  // here see what the child writes.
  std::vector<std::string> env = {"PATH=/usr/bin:/bin",
                                  "QT_QPA_PLATFORM=offscreen",
                                  "PLEKTRIX_AUTOSAVE_MS=100",
                                  "HOME=" + m_dir.path().toStdString(),
                                  "XDG_CONFIG_HOME=" + File(QStringLiteral("config")).toStdString(),
                                  "XDG_STATE_HOME=" + File(QStringLiteral("state")).toStdString(),
                                  "XDG_RUNTIME_DIR=" + File(QStringLiteral("run")).toStdString()};
  std::vector<std::string> args = {PLK_PROGRAM, tab.toStdString()};
  // The pointers lead into args and env, which must not change from here on, and execve needs a
  // null pointer at the end of both lists. It is all built before fork: in the child of a process
  // with threads, allocating memory may hang on a lock another thread held.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  for (auto& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const std::string dir = m_dir.path().toStdString();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    // _exit skips the exit handlers and stream buffers inherited from the test process, which exit
    // would run a second time.
    if (null < 0 || dup2(null, 2) < 0 || chdir(dir.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // The result is kept and asserted after waitpid, so that even when no copy appears the child is
  // killed and reaped.
  const bool copied = WaitFor([] { return !Copies().isEmpty(); }, 20000);
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(copied) << "no recovery copy appeared";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(ReadAll(tab), tabText);

  Restart({IUserPrompts::Answer::Yes});
  ASSERT_EQ(m_user->questions.size(), 1);
  EXPECT_TRUE(m_user->questions[0].startsWith(QStringLiteral("Plektrix ended without saving \"Killed riff\".")))
      << m_user->questions[0].toStdString();
  EXPECT_EQ(Doc().m_title, "Killed riff");
  EXPECT_EQ(Doc().m_numStrings, 4);
  // Positions follow the columns of the tab: 0, 3 and 5 on its first line are positions 0, 1 and 2
  // of string 1.
  EXPECT_EQ(Doc().m_song.GetFret(1, 1), 3);
  EXPECT_EQ(Doc().m_song.GetFret(2, 1), 5);
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(m_app->PathName(), QString());
  // The left-over copy is now this program's own.
  EXPECT_TRUE(CRecovery::FindOrphans().empty());
  EXPECT_EQ(Copies().size(), 1);
  EXPECT_TRUE(m_app->Recovery().HasCopy());

  // Closed without saving, nothing is offered on the next start.
  Restart({});
  EXPECT_TRUE(m_user->questions.isEmpty());
  EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(TabAndRecovery, RecoveryKeepsTheOldNameSetsAsideCorruptCopiesAndForgetsRefusedOnes) {
  const QString song = File(QStringLiteral("named.plkt"));
  ASSERT_TRUE(m_app->DoSave(song, true));
  const std::string saved = ReadAll(song);
  {
    CPlektrixDoc doc;
    doc.EnterFret(0, 2, 7, 4);
    LeaveOrphan(doc, QFileInfo(song).absoluteFilePath());
  }
  // A program killed after saving left only its lock: it is swept away.
  WriteAll(CRecovery::Directory() + QStringLiteral("/stale.lock"), "");
  Restart({IUserPrompts::Answer::Yes});
  EXPECT_FALSE(QFileInfo::exists(CRecovery::Directory() + QStringLiteral("/stale.lock")));
  ASSERT_EQ(m_user->questions.size(), 1);
  EXPECT_TRUE(m_user->questions[0].contains(QStringLiteral("\"named.plkt\"")));
  EXPECT_EQ(Doc().m_song.GetFret(0, 2), 7);
  EXPECT_EQ(m_app->PathName(), QFileInfo(song).absoluteFilePath());
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(ReadAll(song), saved);

  // No: the copy is thrown away.
  {
    CPlektrixDoc doc;
    LeaveOrphan(doc, QString());
  }
  Restart({IUserPrompts::Answer::No});
  EXPECT_EQ(m_user->questions.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(CRecovery::Directory() + QStringLiteral("/left.plkt")));

  // Cancel keeps it for the next start; a copy that cannot be read is
  // reported and set aside, and the editor starts with a new song.
  WriteAll(CRecovery::Directory() + QStringLiteral("/left.plkt"), "not a song");
  Restart({IUserPrompts::Answer::Cancel});
  EXPECT_EQ(m_user->questions.size(), 1);
  Restart({IUserPrompts::Answer::Yes});
  ASSERT_EQ(m_user->stops.size(), 1);
  EXPECT_TRUE(m_user->stops[0].startsWith(QStringLiteral("The copy of \"Untitled\" cannot be read: ")))
      << m_user->stops[0].toStdString();
  EXPECT_TRUE(QFileInfo::exists(CRecovery::Directory() + QStringLiteral("/left.plkt.corrupt")));
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_EQ(m_app->PathName(), QString());
  // A copy set aside as left.plkt.corrupt is not offered again, so the failure is not reported on
  // every start.
  Restart({});
  EXPECT_TRUE(m_user->questions.isEmpty());
}

}  // namespace
