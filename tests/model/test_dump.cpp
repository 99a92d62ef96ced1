// The JSON dump written as it is produced, and its quoting.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/DocumentDump.h"
#include "model/DocumentFile.h"
#include "TempDirFixture.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class DumpTest : public DocumentTest {
 protected:
  // Long enough for a dump of several pieces.
  void MakeLongSong() {
    for (int p = 0; p < 600; ++p) song().AppendPosition(4);
    for (int p = 0; p < song().GetPositionCount(); ++p) song().NoteAt(p, 1 + p % 6)->m_fret = p % 25;
    doc->m_title = "Caf\xE9 \"live\"";  // Windows-1252, and a quote to escape
  }
};

TEST_F(DumpTest, PiecesJoinToTheWholeDumpAndTheFileHoldsIt) {
  MakeLongSong();
  const std::string whole = DocumentToJson(*doc);
  std::vector<std::string> pieces;
  WriteDocumentJson(*doc, [&](const char* data, std::size_t size) { pieces.emplace_back(data, size); });
  ASSERT_GT(pieces.size(), 1u);
  std::string joined;
  for (const std::string& p : pieces) {
    EXPECT_FALSE(p.empty());
    joined += p;
  }
  EXPECT_EQ(joined, whole);
  EXPECT_NE(whole.find("\"title\": \"Caf\xC3\xA9 \\\"live\\\"\""), std::string::npos);

  std::string error;
  ASSERT_TRUE(WriteDocumentJsonFile(*doc, "song.json", error)) << error;
  EXPECT_EQ(ReadText("song.json"), whole);
}

TEST_F(DumpTest, AFailedWriteLeavesThePreviousFileAndNoTemporary) {
  MakeLongSong();
  {
    std::ofstream("song.json") << "previous";
  }
  // A file-size limit below the dump makes a write fail part of the way; the
  // child process keeps the limit to itself.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{32 * 1024, 32 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool ok = WriteDocumentJsonFile(*doc, "song.json", error);
    _exit(!ok && error.rfind("song.json: ", 0) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was not reported as failed";
  EXPECT_EQ(ReadText("song.json"), "previous");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Dir())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);  // song.json alone (the preferences live in config/)
}

TEST(JsonQuote, EscapesWhereverTheyStand) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"\"", "\"\\\"\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"end\n", "\"end\\n\""},
      {"\ttab\r\b\f", "\"\\ttab\\r\\b\\f\""},
      {std::string("\x01x\x1f", 3), "\"\\u0001x\\u001f\""},
      {"\x7f\xC3\xA9", "\"\x7f\xC3\xA9\""},  // DEL and UTF-8 pass unchanged
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonQuote(c.in), c.out) << c.in;
    std::string appended = "x";
    AppendJsonQuoted(appended, c.in);
    EXPECT_EQ(appended, "x" + c.out);
  }
}

}  // namespace
