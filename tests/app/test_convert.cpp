// Headless conversion: the built plektrix program, run as a user would run
// it, with no display and a configuration of its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/DocumentFile.h"
#include "model/PlektrixDoc.h"
#include "tests/view/EveryKindSong.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Uses istreambuf_iterator because it hands over raw characters; a formatted iterator would skip
// bytes that look like white space. A file that cannot be opened gives an empty result, so a
// missing output shows up as a difference in contents.
Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Built from a range, not from a C string, so zero bytes inside the file are kept.
std::string ReadText(const fs::path& p) {
  const Bytes b = ReadBytes(p);
  return std::string(b.begin(), b.end());
}

// Replaces whatever the file held. The stream is closed when the function returns, so a program
// started afterwards finds the complete contents.
void WriteBytes(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The -1 lies outside the exit codes a process can return, 0 to 255, and stays when the program
// did not exit by itself.
struct RunResult {
  int status = -1;
  std::string err;
};

// Gives each test a directory of its own. Run makes it the program's current directory, so a bare
// name among the arguments and the same name passed to P() mean the same file.
class ConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable buffer; afterwards the same string
    // holds the name of the directory it made.
    std::string pattern = (fs::temp_directory_path() / "plektrix-convert-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    fs::create_directories(m_dir / "config");
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed clean-up cannot turn a passing
    // test into a failing one.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

  // Runs the program in the temporary directory with a minimal environment:
  // no display of any kind, so a GUI object would make it fail.
  RunResult Run(const std::vector<std::string>& args, std::vector<std::string> extraEnv = {}) {
    // One file serves all runs of a test. Each run truncates it, so the messages of an earlier run
    // have to be taken from that run's RunResult.
    const fs::path errFile = m_dir / "stderr.txt";
    const std::string home = "HOME=" + m_dir.string();
    const std::string xdg = "XDG_CONFIG_HOME=" + (m_dir / "config").string();
    // Owns the argument strings that argv points into. It must not change once the pointers have
    // been collected, because a reallocation would leave them dangling.
    std::vector<std::string> argStore = {PLK_PROGRAM};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string path = "PATH=/usr/bin:/bin";
    // This is the whole environment of the child. Display and locale variables of the calling
    // shell do not get through; a test that needs one passes it in extraEnv, which is taken by
    // value so that its strings are writable and live until the wait is over.
    std::vector<char*> envp = {path.data(), const_cast<char*>(home.c_str()), const_cast<char*>(xdg.c_str())};
    for (auto& e : extraEnv) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Everything that allocates memory is done before the fork. Between fork and execve the child
    // makes system calls only, which holds even if the test process has other threads.
    const pid_t pid = fork();
    if (pid == 0) {
      // The descriptor that dup2 puts in place of standard error survives execve, so the program's
      // messages land in the file. Standard output is left as it is.
      const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || dup2(fd, 2) < 0 || chdir(m_dir.c_str()) != 0) _exit(127);
      execve(argv[0], argv.data(), envp.data());
      // Reached only when execve fails. _exit leaves out the exit handlers and the flushing of
      // stdio buffers the child copied from the test process, which would otherwise print their
      // text twice. The 127 differs from the 0, 1 and 2 the tests expect.
      _exit(127);
    }
    RunResult r;
    int status = 0;
    // WEXITSTATUS means something only after WIFEXITED. A program ended by a signal, a failed fork
    // or a failed wait therefore leaves the status at -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    // Read after the wait, when the program has written all it is going to write.
    r.err = ReadText(errFile);
    return r;
  }

  fs::path P(const char* name) const { return m_dir / name; }

  fs::path m_dir;
};

// Reads the reference file anew on each call, so a caller may alter its copy, as the failure test
// does when it cuts one to 200 bytes.
Bytes Fixture() { return ReadBytes(fs::path(PLK_TEST_DATA) / "new-default.plkt"); }

// With no input named, the program writes a new document. Comparing all bytes covers fields no
// other check looks at, and the empty standard error rules out warnings on a plain run.
TEST_F(ConvertTest, NewDocumentBecomesTheDefaultFile) {
  const RunResult r = Run({"-o", "new.plkt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadBytes(P("new.plkt")), Fixture());
}

// The output name is in capitals on purpose: the extension has to be recognised whatever its case.
TEST_F(ConvertTest, ASongResavesToTheSameBytes) {
  WriteBytes(P("in.plkt"), Fixture());
  const RunResult r = Run({"-o", "OUT.PLKT", "in.plkt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(P("OUT.PLKT")), Fixture());
}

// Works in two halves: the model in this process saves a song, then the program turns that file
// into JSON, which Qt parses. The key lists are compared whole, so a key added to the dump fails
// here just as a missing one does.
TEST_F(ConvertTest, TheDumpIsValidJsonWithExactlyTheDocumentedKeys) {
  {
    // Built by the model in this process, reading the test's own preferences.
    struct Scope {
      // The members are filled when scope is created, before the directory and the variable change
      // below. The value is copied since setenv may invalidate the pointer from getenv, and "had"
      // tells an unset variable from an empty one. Being declared before doc, scope is destroyed
      // after it, and also when an ASSERT leaves the test early.
      fs::path cwd = fs::current_path();
      const char* old = std::getenv("XDG_CONFIG_HOME");
      std::string xdg = old ? old : "";
      bool had = old != nullptr;
      ~Scope() {
        fs::current_path(cwd);
        if (had)
          setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
        else
          unsetenv("XDG_CONFIG_HOME");
      }
    } scope;
    fs::current_path(m_dir);
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    CPlektrixDoc doc;
    // Holds the characters JSON must escape: the quote, the backslash and control characters with
    // and without a short escape.
    doc.m_title = "Quote \" backslash \\ newline \n tab \t bell \x07";
    doc.m_artist = "\xBC\xBD\xBE \x80";
    // The 8 belongs to the appended position 1; the note at position 0 keeps the 4 that is checked
    // below.
    doc.m_song.AppendPosition(8);
    // NoteAt counts positions from 0 but strings from 1, while the dump's arrays both start at 0.
    // NoteAt(0, 2) is therefore strings[1], notes[0].
    CNote* n = doc.m_song.NoteAt(0, 2);
    n->m_fret = 7;
    n->m_ghost = 1;
    n->m_effects.push_back(std::make_unique<CBend>("Full"));
    n->m_effects.push_back(std::make_unique<CHarmonicNatural>());
    n->m_effects.push_back(std::make_unique<CComment>("caf\xE9"));
    n->m_effects.push_back(std::make_unique<CTap>());
    doc.m_song.NoteAt(0, 3)->m_fret = 5;
    doc.m_song.NoteAt(0, 3)->m_effects.push_back(std::make_unique<CLegatoSlide>(1));
    doc.m_song.NoteAt(0, 4)->m_effects.push_back(std::make_unique<CTempo>(321));
    doc.m_song.NoteAt(1, 1)->m_effects.push_back(std::make_unique<CSeparatorRepeatStart>(3));
    std::string error;
    ASSERT_TRUE(doc.OnSaveDocument((m_dir / "rich.plkt").string(), error)) << error;
  }
  const RunResult r = Run({"-o", "rich.json", "rich.plkt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = ReadText(P("rich.json"));
  QJsonParseError perr{};
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(text), &perr);
  ASSERT_EQ(perr.error, QJsonParseError::NoError) << perr.errorString().toStdString() << "\n" << text;
  const QJsonObject root = json.object();

  // Sorted and joined into one string, so the order of keys does not matter and a mismatch prints
  // both lists in full.
  auto keys = [](const QJsonObject& o) {
    QStringList k = o.keys();
    k.sort();
    return k.join(',').toStdString();
  };
  EXPECT_EQ(keys(root),
            "album,artist,copyrightYear,customTuning,fonts,midi,numStrings,positionWidth,rootNote,"
            "staveSpacing,stavesPerPage,stringSpacing,strings,title,transcribedBy,writtenBy");
  EXPECT_EQ(keys(root["midi"].toObject()), "chorus,instrument,pan,reverb,ringNotes,tempo,volume");
  EXPECT_EQ(keys(root["fonts"].toObject()), "artist,attributes,tab,title");
  for (const char* f : {"tab", "title", "artist", "attributes"})
    EXPECT_EQ(keys(root["fonts"][f].toObject()), "face,height,italic,weight");
  EXPECT_EQ(root["fonts"]["tab"]["face"].toString().toStdString(), "Arial Narrow");
  EXPECT_EQ(root["fonts"]["title"]["height"].toInt(), -24);
  EXPECT_EQ(root["title"].toString(), QString::fromUtf8("Quote \" backslash \\ newline \n tab \t bell \x07"));
  // The model keeps Windows-1252 bytes and the dump is UTF-8. Byte BC becomes C2 BC, and byte 80
  // becomes E2 82 AC, the euro sign; a Latin-1 conversion would give a control character for it.
  EXPECT_EQ(root["artist"].toString(), QString::fromUtf8("\xC2\xBC\xC2\xBD\xC2\xBE \xE2\x82\xAC"));
  EXPECT_EQ(root["numStrings"].toInt(), 6);

  const QJsonArray strings = root["strings"].toArray();
  // Seven entries come out although numStrings is 6, so the length of this array must not be taken
  // for numStrings.
  ASSERT_EQ(strings.size(), 7);
  EXPECT_EQ(keys(strings[1].toObject()), "noteName,notes,number");
  EXPECT_EQ(strings[1]["number"].toInt(), 2);
  EXPECT_EQ(strings[1]["noteName"].toString().toStdString(), "B");
  const QJsonArray notes = strings[1]["notes"].toArray();
  ASSERT_EQ(notes.size(), 2);
  const QJsonObject note = notes[0].toObject();
  EXPECT_EQ(keys(note), "duration,effects,fret,ghost,string");
  EXPECT_EQ(note["fret"].toInt(), 7);
  EXPECT_TRUE(note["ghost"].toBool());
  EXPECT_EQ(note["string"].toInt(), 2);
  EXPECT_EQ(note["duration"].toInt(), 4);
  // String 2 got no fret at position 1. The dump writes the empty marker as a number instead of
  // leaving the note out.
  EXPECT_EQ(notes[1]["fret"].toInt(), kFretEmpty);

  // One row per effect: where it stands in the dump, its exact keys, its class and tag, and the
  // one further key with its value. valueKey is null for an effect that has only class and tag.
  struct Expected {
    QJsonValue effect;
    const char* keys;
    const char* cls;
    const char* tag;
    const char* valueKey;
    QJsonValue value;
  };
  const QJsonArray fx = note["effects"].toArray();
  ASSERT_EQ(fx.size(), 4);
  // The first four rows follow the order in which the effects were pushed onto the note. The
  // others are found by string number less one, then position: the repeat start put on NoteAt(1,
  // 1) is strings[0], notes[1].
  const Expected expected[] = {
      {fx[0], "class,tag,text", "CBend", "10B", "text", QString("Full")},
      {fx[1], "class,tag", "CHarmonicNatural", "11HN", nullptr, {}},
      {fx[2], "class,tag,text", "CComment", "02COM", "text", QString::fromUtf8("caf\xC3\xA9")},
      {fx[3], "class,tag", "CTap", "14T", nullptr, {}},
      {strings[2]["notes"][0]["effects"][0], "class,direction,tag", "CLegatoSlide", "10SLL", "direction", 1},
      {strings[3]["notes"][0]["effects"][0], "class,tag,tempo", "CTempo", "02TEMPO", "tempo", 321},
      {strings[0]["notes"][1]["effects"][0], "class,count,tag", "CSeparatorRepeatStart", "03SEPRS", "count", 3},
  };
  for (const Expected& e : expected) {
    const QJsonObject o = e.effect.toObject();
    EXPECT_EQ(keys(o), e.keys) << e.cls;
    EXPECT_EQ(o["class"].toString().toStdString(), e.cls);
    EXPECT_EQ(o["tag"].toString().toStdString(), e.tag);
    if (e.valueKey) {
      EXPECT_EQ(o[e.valueKey], e.value) << e.cls;
    }
  }
}

// The keep files hold known bytes before any run. A program that opened its output before it had
// read its input would empty them, and the comparison at the end would show it.
TEST_F(ConvertTest, FailuresExitWithStatusOneAndTheMessageAndLeaveOutputAlone) {
  Bytes cut = Fixture();
  // The start of a valid file stays intact, so this input is expected to fail as a damaged song,
  // while plain text fails as no song at all. The two have different messages.
  cut.resize(200);
  WriteBytes(P("cut.plkt"), cut);
  WriteBytes(P("text.plkt"), {'h', 'e', 'l', 'l', 'o', '!', '\n'});
  WriteBytes(P("keep.plkt"), {1, 2, 3});
  WriteBytes(P("keep.json"), {4, 5, 6});
  WriteBytes(P("keep.pdf"), {7, 8, 9});
  WriteBytes(P("good.plkt"), Fixture());
  // Status 1 stands for a conversion that failed, 2 for a command line that makes no sense. Only
  // the start of the message is compared, which leaves the reason after a file name open.
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the start of standard error
    int status;
  };
  const Case cases[] = {
      {{"-o", "keep.plkt", "cut.plkt"}, std::string(kMsgUnexpectedFormat) + "\n", 1},
      {{"-o", "keep.json", "text.plkt"}, std::string(kMsgNotPlektrixFile) + "\n", 1},
      {{"-o", "keep.plkt", "missing.plkt"}, "missing.plkt: ", 1},
      {{"-o", "song.doc", "good.plkt"}, "plektrix: cannot tell what to write to \"song.doc\"", 1},
      {{"-o", "song.plk", "good.plkt"}, "plektrix: cannot tell what to write to \"song.plk\"", 1},
      {{"-o", "no/such/dir/out.plkt", "good.plkt"}, "no/such/dir/out.plkt: ", 1},
      {{"-o", "no/such/dir/out.pdf", "good.plkt"}, "no/such/dir/out.pdf: ", 1},
      {{"-o", "keep.pdf", "cut.plkt"}, std::string(kMsgUnexpectedFormat) + "\n", 1},
      {{"good.plkt", "-o"}, "plektrix: -o needs an output file", 2},
      {{"-o", "a.plkt", "-o", "b.plkt"}, "plektrix: -o given more than once", 2},
      {{"-o", "a.plkt", "one.plkt", "two.plkt"}, "plektrix: more than one input file", 2},
      {{"-o", "a.plkt", "--force"}, "plektrix: unknown option --force", 2},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    // Prints the second argument to identify the row, so each row needs at least two.
    EXPECT_EQ(r.status, c.status) << c.args[1] << " " << r.err;
    // If the output is shorter than the message, substr returns what there is and the comparison
    // fails without an exception.
    EXPECT_EQ(r.err.substr(0, c.message.size()), c.message) << r.err;
  }
  // Checked once after all rows, which ran in the same directory, so no run may have touched these
  // files.
  EXPECT_EQ(ReadBytes(P("keep.plkt")), (Bytes{1, 2, 3}));
  EXPECT_EQ(ReadBytes(P("keep.json")), (Bytes{4, 5, 6}));
  EXPECT_EQ(ReadBytes(P("keep.pdf")), (Bytes{7, 8, 9}));
  EXPECT_FALSE(fs::exists(P("song.doc")));
  EXPECT_FALSE(fs::exists(P("a.plkt")));
}

// Runs a poppler tool on a file of the test; empty when it is not installed.
std::string Poppler(const std::string& command) {
  std::string out;
  // The tool's own complaints are dropped. A tool that fails without output looks the same to the
  // caller as one that is missing.
  if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

class PdfConvertTest : public ConvertTest {
 protected:
  void SetUp() override {
    ConvertTest::SetUp();
    // "command -v" is answered by the shell popen starts and prints nothing for an unknown
    // program. After a skip here the test body does not run, but TearDown still removes the
    // directory.
    if (Poppler("command -v pdfinfo").empty() || Poppler("command -v pdftotext").empty())
      GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) not installed";
  }
  // Writes a song built in this process with the test's own preferences.
  void SaveSong(const fs::path& path, void (*fill)(CPlektrixDoc&)) {
    const fs::path cwd = fs::current_path();
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate what old points to. Afterwards old is only tested
    // for null.
    const std::string oldXdg = old ? old : "";
    fs::current_path(m_dir);
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    {
      // The inner block ends the document's life while the test's directory and configuration are
      // still in force.
      CPlektrixDoc doc;
      fill(doc);
      std::string error;
      // EXPECT, not ASSERT: a failure must not return from here before the directory and the
      // variable are restored.
      EXPECT_TRUE(doc.OnSaveDocument(path.string(), error)) << error;
    }
    fs::current_path(cwd);
    if (old)
      setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }
  std::string Info(const char* pdf) { return Poppler("pdfinfo '" + P(pdf).string() + "'"); }
  std::string Text(const char* pdf, int page = 0) {
    // Page 0 means the whole document; page 2 gives " -f 2 -l 2", which limits the output to that
    // page.
    const std::string range = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    // The final "-" sends the text to standard output, where Poppler reads it. The quotes keep the
    // path one word for the shell.
    return Poppler("pdftotext -layout" + range + " '" + P(pdf).string() + "' -");
  }
};

TEST_F(PdfConvertTest, EveryKindSongGivesASearchablePdfWithoutADisplay) {
  SaveSong(P("every.plkt"), FillWithEveryKind);
  const RunResult r = Run({"-o", "every.pdf", "every.plkt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadText(P("every.pdf")).substr(0, 5), "%PDF-");
  const std::string info = Info("every.pdf");
  // The line end belongs to the pattern: without it, 1 would also match 10 or 12 pages.
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  // No locale given: A4.
  EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Every Kind"), std::string::npos) << info;
  // The words come back from the embedded fonts, the 1252 fractions too.
  const std::string text = Text("every.pdf");
  for (const char* words : {"Every Kind", "The Glyphs", "Written by Plektrix", "Copyright 2026 all rights reserved",
                            "Solo \u00BE time", "Full", "\u00BD", "\u00BC", "P.M.", "N.H.", "A.H.", "Pick Sl.",
                            "Trem.", "3x", "=96", "tr", "Sl.", "H", "P", "T"})
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
}

void ThreePages(CPlektrixDoc& doc) {
  doc.m_title = "Long Song";
  // 6 staves on page 1, 7 on page 2, a few positions on page 3.
  while (doc.m_song.GetPositionCount() < 28 * 14 + 3) doc.m_song.AppendPosition(4);
  // With 28 positions to a stave, 28 * 13 = 364 is the first position after the 6 + 7 staves of
  // the first two pages, so the comment opens page 3. Of the 395 positions, 31 fall on that page.
  doc.m_song.NoteAt(28 * 13, 1)->m_fret = 7;
  doc.m_song.NoteAt(28 * 13, 1)->m_effects.push_back(std::make_unique<CComment>("Coda"));
}

TEST_F(PdfConvertTest, OnePdfPagePerLayoutPageOnTheLocalesPaper) {
  SaveSong(P("long.plkt"), ThreePages);
  const RunResult r = Run({"-o", "long.pdf", "long.plkt"}, {"LC_ALL=en_US.UTF-8"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string info = Info("long.pdf");
  EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
  // The title belongs to the first page alone, so page 2 is checked for its absence.
  EXPECT_NE(Text("long.pdf", 1).find("Long Song"), std::string::npos);
  EXPECT_EQ(Text("long.pdf", 2).find("Long Song"), std::string::npos);
  const std::string last = Text("long.pdf", 3);
  EXPECT_NE(last.find("Coda"), std::string::npos) << last;
  EXPECT_NE(last.find("3"), std::string::npos) << last;
  EXPECT_NE(Text("long.pdf", 2).find("2"), std::string::npos);

  // Elsewhere A4, and a new document (no input) is a one-page PDF.
  const RunResult a4 = Run({"-o", "new.pdf"}, {"LC_ALL=de_DE.UTF-8"});
  ASSERT_EQ(a4.status, 0) << a4.err;
  const std::string newInfo = Info("new.pdf");
  EXPECT_NE(newInfo.find("595 x 842 pts (A4)"), std::string::npos) << newInfo;
  EXPECT_NE(newInfo.find("Pages:           1\n"), std::string::npos) << newInfo;
}

// ASCII tablature: a .txt output is written by the tab writer, a .txt
// input read by the tab reader, whose complaints go to standard error.
TEST_F(ConvertTest, AsciiTabOutAndIn) {
  const std::string tab =
      "Title: Riff\n"
      "\n"
      "e|--0--3h5--|\n"
      "B|--1--?----|\n"
      "G|--0-------|\n"
      "D|--2-------|\n"
      "A|--3-------|\n"
      "E|----------|\n";
  WriteBytes(P("riff.txt"), Bytes(tab.begin(), tab.end()));
  RunResult r = Run({"-o", "riff.plkt", "riff.txt"});
  // An unreadable sign is reported but does not stop the conversion; its place on the string stays
  // empty.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "riff.txt: line 4: cannot read \"?\"\n");

  r = Run({"-o", "riff-again.txt", "riff.plkt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The text is laid out anew, not copied. "3h5" becomes two columns, "3h" and "5", with two
  // dashes before each and two at the end, and the other strings are filled with dashes to the
  // same twelve characters.
  EXPECT_EQ(ReadText(P("riff-again.txt")),
            "Title: Riff\n"
            "\n"
            "e|--0--3h--5--|\n"
            "B|--1---------|\n"
            "G|--0---------|\n"
            "D|--2---------|\n"
            "A|--3---------|\n"
            "E|------------|\n");

  // The bar in the second line is there to show that a "|" alone does not make a line tablature.
  const std::string prose = "Just a song text.\nNo tablature | here.\n";
  WriteBytes(P("prose.txt"), Bytes(prose.begin(), prose.end()));
  r = Run({"-o", "prose.plkt", "prose.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.substr(0, 19), "No tablature found:");
  EXPECT_FALSE(fs::exists(P("prose.plkt")));
}

}  // namespace
