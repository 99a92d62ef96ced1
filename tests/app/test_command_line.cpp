// The program's own options: --help and --version answer without a display;
// an option the editor does not know is refused with the usage.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct Outcome {
  int status = -1;
  QString out, err;
};

Outcome RunProgram(const QStringList& args, bool display) {
  QTemporaryDir dir;
  QProcess p;
  QProcessEnvironment env;
  env.insert("PATH", "/usr/bin:/bin");
  env.insert("HOME", dir.path());
  env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  // Without a display a window could not even be tried.
  if (display) env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(dir.path());
  p.start(QStringLiteral(PLK_PROGRAM), args);
  Outcome o;
  if (!p.waitForFinished(20000)) return o;
  o.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  o.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  o.err = QString::fromLocal8Bit(p.readAllStandardError());
  return o;
}

TEST(CommandLine, HelpAndVersionPrintAndExit) {
  const Outcome help = RunProgram({"--help"}, false);
  EXPECT_EQ(help.status, 0) << help.err.toStdString();
  EXPECT_TRUE(help.out.startsWith("usage: plektrix [SONG]")) << help.out.toStdString();
  EXPECT_TRUE(help.out.contains("plektrix -o OUT [IN]"));
  const Outcome version = RunProgram({"--version"}, false);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Plektrix 1.0b\n");
}

TEST(CommandLine, UnknownOptionsAreRefusedWithTheUsage) {
  for (const QStringList& args : {QStringList{"--bogus"}, QStringList{"-x", "song.plkt"}, QStringList{"a", "b"}}) {
    const Outcome o = RunProgram(args, true);
    EXPECT_EQ(o.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(o.err.contains("usage: plektrix [SONG]")) << o.err.toStdString();
  }
}

}  // namespace
