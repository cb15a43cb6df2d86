// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/export_process.h"
#include "support/files.h"
#include "support/qstring_print.h"

namespace kalderino {
namespace {

// The commands that write a file, each with an output name of its own kind.
const std::vector<QStringList> kFileCommands = {
    {"picture", "--view", "function", "--function", "1", "--alpha", "90", "--output", "out.png"},
    {"sweep", "--function", "2", "--output", "out.svg"},
    {"sweep", "--function", "1", "--output", "out.csv"},
    {"sound", "--function", "1", "--alpha", "90", "--n", "5", "--seconds", "1", "--output",
     "out.wav"},
};

QString output_of(const QStringList& args) { return args.last(); }

TEST(Output, AReadOnlyFileIsKeptUnlessForced) {
  for (const QStringList& args : kFileCommands) {
    SCOPED_TRACE(args.join(' ').toStdString());
    QTemporaryDir folder;
    const QString target = folder.filePath(output_of(args));
    put_file(target, "kept on purpose");
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0444), 0);

    ExportRun r = run_export(args, {.folder = folder.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kalderino-export: cannot write '" + output_of(args) +
                         "': file is read-only; --force replaces it\n");
    EXPECT_EQ(contents(target), "kept on purpose");
    EXPECT_EQ(entries(folder.path()), QStringList{output_of(args)});

    r = run_export(args + QStringList{"--force"}, {.folder = folder.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_NE(contents(target), "kept on purpose");
    struct stat replaced {};
    ASSERT_EQ(stat(QFile::encodeName(target).constData(), &replaced), 0);
    EXPECT_EQ(replaced.st_mode & 0777, 0444U);
    EXPECT_EQ(entries(folder.path()), QStringList{output_of(args)});
  }
}

// Held at the fsync() of its complete temporary file, the exporter is ended by each signal that
// ends a program by default, SIGKILL too: nothing new is left, neither beside the old file,
// which stays, nor in the temporary folder, nor a core file, and the program ends by the
// signal as a program without cleanup would. A closed pipe and a size limit come back as
// failures of the write instead, so SIGPIPE and SIGXFSZ are ignored by then and SIGTERM, sent
// after them, ends it.
TEST(Interruption, LeavesNothingBehindAndEndsByTheSignal) {
  for (const QStringList& args : {kFileCommands[0], kFileCommands[3]}) {
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE,
                             SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGKILL}) {
      SCOPED_TRACE(args.join(' ').toStdString() + " / " + strsignal(signal));
      const bool ignored = signal == SIGPIPE || signal == SIGXFSZ;
      QTemporaryDir folder;
      QTemporaryDir temporary;  // where Qt's private runtime folder is made
      const QString target = folder.filePath(output_of(args));
      put_file(target, "the old file");
      const QTemporaryDir signs;
      const std::string marker = signs.filePath("held").toStdString();
      const std::string asan = qEnvironmentVariable("ASAN_OPTIONS").toStdString();
      const ExportRun r = run_export(
          args, {.folder = folder.path(),
                 .core_files = true,
                 .environment = {{"LD_PRELOAD", KALDERINO_HOLD_ON_SYNC},
                                 {"KALDERINO_TEST_HOLD", marker},
                                 {"TMPDIR", temporary.path().toStdString()},
                                 // The sanitizers' runtime would insist on being loaded first.
                                 {"ASAN_OPTIONS", asan + ":verify_asan_link_order=0"}},
                 .while_running = [&](pid_t pid) {
                   for (int i = 0; i < 6000 && ::access(marker.c_str(), F_OK) != 0; ++i)
                     std::this_thread::sleep_for(std::chrono::milliseconds(10));
                   ::kill(pid, signal);
                   if (ignored) ::kill(pid, SIGTERM);
                 }});
      EXPECT_EQ(r.status, -1);
      EXPECT_EQ(r.signal, ignored ? SIGTERM : signal);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(contents(target), "the old file");
      EXPECT_EQ(entries(folder.path()), QStringList{output_of(args)});
      EXPECT_EQ(entries(temporary.path()), QStringList{});
    }
  }
}

// Qt may open a file that takes the free number 1; nothing must go there, and the user learns
// why nothing came out.
TEST(Output, AClosedStandardOutputIsNamed) {
  const std::vector<QStringList> to_standard_output = {
      {"picture", "--view", "spectrum", "--function", "1", "--alpha", "90", "--output", "-"},
      {"sound", "--function", "1", "--alpha", "90", "--output", "-"},
      {"sweep", "--function", "1"},
      {"numbers", "--function", "1", "--alpha", "90"},
      {"--help"},
  };
  for (const QStringList& args : to_standard_output) {
    SCOPED_TRACE(args.join(' ').toStdString());
    QTemporaryDir folder;
    const ExportRun r = run_export(args, {.folder = folder.path(), .close_standard_output = true});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kalderino-export: standard output is closed\n");
    EXPECT_EQ(entries(folder.path()), QStringList{});
  }
  // A file output does not need it.
  QTemporaryDir folder;
  const ExportRun r =
      run_export(kFileCommands[0], {.folder = folder.path(), .close_standard_output = true});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(entries(folder.path()), QStringList{"out.png"});
}

// PNG, PDF and WAV on a terminal would only print bytes, some of which steer it: refused in one
// line unless --force asks for them; the texts (SVG, CSV, JSON) are written.
TEST(Output, BinaryDataForATerminalIsRefusedUnlessForced) {
  const QStringList picture = {"picture", "--view", "spectrum", "--function", "1",
                               "--alpha", "90",     "--output", "-"};
  const QStringList sound = {"sound",     "--function", "1",        "--alpha", "90",
                             "--seconds", "1",          "--output", "-"};
  struct Case {
    QStringList args;
    QByteArray start;     // of what reaches the terminal when it is written
    const char* refused;  // what the line names, nullptr where nothing is refused
  };
  const std::vector<Case> cases = {
      {picture, "\x89PNG\r\n\x1a\n", "a PNG picture"},
      {picture + QStringList{"--format", "png"}, "\x89PNG\r\n\x1a\n", "a PNG picture"},
      {picture + QStringList{"--format", "pdf"}, "%PDF-", "a PDF picture"},
      {sound, "RIFF", "a WAV sound"},
      {picture + QStringList{"--format", "svg"}, "<?xml", nullptr},
      {{"sweep", "--function", "1"}, "alpha_deg", nullptr},
      {{"sweep", "--function", "1", "--format", "json"}, "[", nullptr},
      {{"numbers", "--function", "1", "--alpha", "90"}, "{", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QTemporaryDir folder;
    const ExportRun r = run_export(c.args, {.folder = folder.path(), .terminal_output = true});
    if (c.refused != nullptr) {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, QStringLiteral("kalderino-export: will not write %1 to a terminal; "
                                      "redirect standard output to a file or a pipe, or give "
                                      "--force\n")
                           .arg(QString::fromLatin1(c.refused)));
      EXPECT_EQ(r.out, "");
      const ExportRun forced = run_export(c.args + QStringList{"--force"},
                                          {.folder = folder.path(), .terminal_output = true});
      EXPECT_EQ(forced.status, 0) << forced.err.toStdString();
      EXPECT_TRUE(forced.out.startsWith(c.start));
    } else {
      EXPECT_EQ(r.status, 0) << r.err.toStdString();
      EXPECT_TRUE(r.out.startsWith(c.start)) << r.out.left(40).toStdString();
      EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(entries(folder.path()), QStringList{});
  }
}

// A picture larger than the memory the process may have (ulimit -v) is refused in one line,
// whichever allocation fails: the drawing's, the encoder's or that of Qt's PDF writer in the
// painter's destructor. The scale-8 drawing alone takes 8128 x 5712 x 4 bytes, 177 MiB; a PDF
// runs short below about 100 MiB. Steps of 24 MiB meet each at least once, from a limit above
// what the program with its libraries and its letters takes before it draws (about 75 MiB).
TEST(Output, APictureThatDoesNotFitIntoMemoryIsNamed) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under a memory limit";
#endif
  for (rlim_t mib = 76; mib <= 316; mib += 24) {
    for (const QString& output : {QStringLiteral("big.png"), QStringLiteral("big.pdf")}) {
      SCOPED_TRACE(std::to_string(mib) + " MiB, " + output.toStdString());
      QTemporaryDir folder;
      QTemporaryDir temporary;
      const QStringList scale =
          output.endsWith(".png") ? QStringList{"--scale", "8"} : QStringList{};
      const ExportRun r = run_export(QStringList{"picture", "--view", "spectrum", "--function", "1",
                                                 "--alpha", "90", "--n", "30", "--output", output} +
                                         scale,
                                     {.folder = folder.path(),
                                      .memory_limit = mib << 20,
                                      .environment = {{"TMPDIR", temporary.path().toStdString()}}});
      EXPECT_EQ(r.signal, 0);
      if (r.status == 0) {
        EXPECT_EQ(entries(folder.path()), QStringList{output});
      } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "kalderino-export: cannot write '" + output +
                             "': not enough memory for a picture at scale " +
                             (scale.isEmpty() ? "1" : "8") + "\n");
        EXPECT_EQ(entries(folder.path()), QStringList{});
      }
      EXPECT_EQ(entries(temporary.path()), QStringList{});
    }
  }
}

}  // namespace
}  // namespace kalderino
