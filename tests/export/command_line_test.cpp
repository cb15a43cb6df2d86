#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace kalderino {
namespace {

struct Result {
  int status = -1;
  QString out, err;
};

Result run_export(const QStringList& args, const QString& folder = QString()) {
  QProcess p;
  if (!folder.isEmpty()) p.setWorkingDirectory(folder);
  p.start(QStringLiteral(KALDERINO_EXPORT), args);
  EXPECT_TRUE(p.waitForFinished(60000));
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

TEST(CommandLine, HelpNamesTheCommands) {
  const Result r = run_export({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* word : {"numbers", "picture", "sweep", "--output", "--scheme"})
    EXPECT_TRUE(r.out.contains(QString::fromLatin1(word))) << word;
  EXPECT_TRUE(r.err.isEmpty());
}

TEST(CommandLine, BadArgumentsAreNamedAndNothingIsWritten) {
  struct Case {
    QStringList args;
    const char* message;
  };
  const QStringList picture = {"picture", "--view", "function", "--function", "1", "--alpha", "30"};
  const std::vector<Case> cases = {
      {{}, "no command given; use numbers, picture or sweep"},
      {{"draw"}, "unknown command 'draw'; use numbers, picture or sweep"},
      {{"numbers", "--function", "3", "--alpha", "0"},
       "--function: '3' is not allowed; use 1 or 2"},
      {{"numbers", "--function", "1", "--alpha", "181"},
       "--alpha: '181' is not allowed; use a whole number of degrees 0..180"},
      {{"numbers", "--function", "1", "--alpha", "4.5"}, "--alpha: '4.5' is not allowed"},
      {{"numbers", "--function", "1", "--alpha", " 9"}, "--alpha: ' 9' is not allowed"},
      {{"numbers", "--function", "1", "--alpha", "9", "--n", "31"},
       "--n: '31' is not allowed; use a whole number -1..30"},
      {{"numbers", "--function", "1", "--alpha", "9", "--n", "-2"}, "--n: '-2' is not allowed"},
      {{"numbers", "--function", "1", "--alpha", "9", "--format", "xml"},
       "--format: 'xml' is not allowed; use json or csv"},
      {{"numbers", "--function", "1"}, "numbers: --alpha is required; use a whole number"},
      {{"numbers", "--function", "1", "--alpha"}, "--alpha: value missing; use a whole number"},
      {{"numbers", "--function", "--alpha", "9"}, "--function: value missing; use 1 or 2"},
      {{"numbers", "--function", "1", "--function", "2", "--alpha", "9"},
       "--function is given twice"},
      {{"numbers", "--function", "1", "--alpha", "9", "--view", "function"},
       "numbers: unknown argument '--view'; allowed are --function, --alpha, --n, --format"},
      {{"picture", "--view", "plot", "--function", "1", "--alpha", "30", "--output", "a.png"},
       "--view: 'plot' is not allowed; use function, spectrum or even-odd"},
      {QStringList{"picture", "--view", "spectrum", "--function", "1", "--alpha", "30"}
           << "--form"
           << "polar"
           << "--output"
           << "a.png",
       "--form: 'polar' is not allowed; use cos-sin, amplitude-phase, re-im or magnitude-phase"},
      {picture + QStringList{"--form", "re-im", "--output", "a.png"},
       "--form: only with --view spectrum"},
      {picture + QStringList{"--scheme", "3", "--output", "a.png"},
       "--scheme: '3' is not allowed; use 0, 1 or 2"},
      {picture + QStringList{"--output", "a.bmp"},
       "--output: 'a.bmp' is not allowed; use a file name ending in .png or .svg"},
      {picture, "picture: --output is required"},
      {picture + QStringList{"--harmonics", "yes", "--output", "a.png"},
       "picture: unknown argument 'yes'"},
      {{"sweep", "--function", "0"}, "--function: '0' is not allowed; use 1 or 2"},
      {{"sweep", "--function", "1", "--format", "xls"}, "--format: 'xls' is not allowed"},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    const Result r = run_export(c.args, folder.path());
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(
        r.err.startsWith(QStringLiteral("kalderino-export: ") + QString::fromUtf8(c.message)))
        << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
  }
}

TEST(CommandLine, AnOutputThatCannotBeWrittenGivesTheReasonAndNoFile) {
  QTemporaryDir folder;
  const QString missing = folder.filePath("missing/picture.png");
  for (const QString& output : {missing, QStringLiteral("/proc/picture.svg")}) {
    const Result r = run_export(
        {"picture", "--view", "function", "--function", "2", "--alpha", "0", "--output", output});
    EXPECT_EQ(r.status, 1) << output.toStdString();
    EXPECT_TRUE(r.err.contains("kalderino-export: cannot write '" + output + "': "))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(output));
  }
  EXPECT_TRUE(run_export({"picture", "--view", "function", "--function", "2", "--alpha", "0",
                          "--output", missing})
                  .err.endsWith(": No such file or directory\n"));
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

}  // namespace
}  // namespace kalderino
