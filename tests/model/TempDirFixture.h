#pragma once
// Every test that builds a document reads the preferences file: run it in a
// fresh directory with the per-user configuration pointing there too, never
// at the developer's own settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "model/PlektrixDoc.h"

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    m_oldCwd = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "plektrix-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    m_hadXdg = old != nullptr;
    if (old) m_oldXdg = old;
    fs::create_directories(m_dir / "config");
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    fs::current_path(m_dir);
  }
  void TearDown() override {
    namespace fs = std::filesystem;
    fs::current_path(m_oldCwd);
    if (m_hadXdg)
      setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  // The temporary directory (also the current directory during the test).
  const std::filesystem::path& Dir() const { return m_dir; }
  // The per-user configuration directory ($XDG_CONFIG_HOME) of the test.
  std::filesystem::path ConfigHome() const { return m_dir / "config"; }

 private:
  std::filesystem::path m_dir;
  std::filesystem::path m_oldCwd;
  std::string m_oldXdg;
  bool m_hadXdg = false;
};

// A fresh document, built inside the temporary directory.
class DocumentTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    doc = std::make_unique<CPlektrixDoc>();
  }
  void TearDown() override {
    doc.reset();
    TempDirTest::TearDown();
  }
  CStave& song() { return doc->m_song; }

  std::unique_ptr<CPlektrixDoc> doc;
};
