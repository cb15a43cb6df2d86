// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/export_process.h"
#include "support/files.h"
#include "support/qstring_print.h"

namespace kalderino {
namespace {

// A complete and valid request for a picture, so that a failure comes from the output or the
// surroundings under test. The output may be a path, a name relative to the run's folder, or "-";
// callers append further options.
QStringList picture_to(const QString& output) {
  return {"picture", "--view", "spectrum", "--function", "1", "--alpha", "30", "--output", output};
}

TEST(CommandLine, HelpNamesTheCommands) {
  const ExportRun r = run_export({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* word : {"numbers", "picture", "sweep", "sound"})
    EXPECT_TRUE(r.out.contains(word)) << word;
  EXPECT_TRUE(r.err.isEmpty());
  // A command's own, also after its options, but not as an option's value.
  const ExportRun picture = run_export({"picture", "--view", "function", "--help"});
  EXPECT_EQ(picture.status, 0);
  EXPECT_TRUE(picture.out.contains("--scheme"));
  EXPECT_FALSE(picture.out.contains("--seconds"));
  // Here --help is the value of --output. It has none of the allowed endings, so the run ends with
  // status 2, as a refused command line does, and not with 0.
  EXPECT_EQ(run_export({"picture", "--output", "--help"}).status, 2);
}

// The messages are those of the in-process table; here what the process does with them.
TEST(CommandLine, BadArgumentsEndWithOneLineAndNothingWritten) {
  // One row for each kind of refusal: no command, a value out of range, a control character in a
  // value, and two options that do not go together. Three of them name an output file, so a
  // program that opened it too early would leave it in the folder.
  const std::vector<QStringList> cases = {
      {},
      {"picture", "--view", "function", "--function", "1", "--alpha", "30", "--output", "a.png",
       "--scale", "9"},
      {"sound", "--function", "1", "--alpha", "90\n", "--output", "a.wav"},
      {"sweep", "--function", "both", "--output", "curves.csv"},
  };
  for (const QStringList& args : cases) {
    QTemporaryDir folder;
    const ExportRun r = run_export(args, {.folder = folder.path()});
    SCOPED_TRACE(args.join(' ').toStdString());
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.startsWith("kalderino-export: ")) << r.err.toStdString();
    // The row with "90\n" needs this count: a value repeated raw would bring a second line break.
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
  }
}

// The locale's variables and Qt's are read by libraries that would repeat a value raw in their
// warnings; one with a control character is refused before any of them starts.
TEST(CommandLine, AControlCharacterInTheLocaleOrQtsVariablesEndsWithOneLine) {
  // `name` and `value` are set in the program's environment; `shown` is written out by hand and
  // not computed, so that the test does not repeat the escaping it checks.
  struct Case {
    std::string name, value;
    std::string shown;  // the value as the line shows it
  };
  const std::vector<Case> cases = {
      {"LC_ALL", "de_DE\x1b[2J\a", "de_DE\\x1b[2J\\x07"},
      {"LANG", "C\n", "C\\n"},
      {"LANGUAGE",
       "en:\xc2\x9b"
       "31m",
       "en:\\u009b31m"},
      {"LC_NUMERIC", "\x7f", "\\x7f"},
      {"QT_STYLE_OVERRIDE", "\x1b[31mjunk", "\\x1b[31mjunk"},
      {"QT_QPA_PLATFORM", "offscreen\t", "offscreen\\t"},
      // A long value by its first 80 code points, counted before the escapes.
      {"LC_CTYPE", std::string(100000, '\a'), [] {
         // 80 of the 100000 bell characters are shown, each as the four characters \x07: 320
         // characters and then the ellipsis.
         std::string shown;
         for (int i = 0; i < 80; ++i) shown += "\\x07";
         return shown + "…";
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    // The arguments are good ones, the same as in the run at the end that succeeds, so only the
    // variable can cause the refusal. It ends with status 2, like a bad argument.
    const ExportRun r = run_export(picture_to("p.png"),
                                   {.folder = folder.path(), .environment = {{c.name, c.value}}});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.toStdString(), "kalderino-export: " + c.name +
                                       " must not hold a control character, not '" + c.shown +
                                       "'; unset it or set it without one\n");
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
  }
  // Other variables are not the libraries' to repeat, and a plain value is fine.
  QTemporaryDir folder;
  // The counterpart: an escape sequence in a variable that is not checked and a harmless LC_ALL
  // must let the picture through, and without a word on the error stream.
  const ExportRun r = run_export(
      picture_to("p.png"), {.folder = folder.path(),
                            .environment = {{"KALDERINO_NOTE", "\x1b[2J"}, {"LC_ALL", "C.UTF-8"}}});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "");
}

TEST(CommandLine, AnOutputThatCannotBeWrittenGivesTheReasonAndNoFile) {
  QTemporaryDir folder;
  // The folder "missing" is never made. The program must not create it either, which the check for
  // an empty folder at the end confirms.
  const QString missing = folder.filePath("missing/picture.png");
  // /proc takes no new files, even from root, so this case also holds where permissions would not
  // stop the write. Its exact reason is left open here; only that of the missing folder is
  // compared below.
  for (const QString& output : {missing, QStringLiteral("/proc/picture.svg")}) {
    const ExportRun r = run_export(
        {"picture", "--view", "function", "--function", "2", "--alpha", "0", "--output", output});
    // Status 1 stands for a run that was asked for correctly but failed, as against 2 for a
    // refused command line.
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

// Far less than either picture: the write is cut as by a disk that fills up.
constexpr rlim_t kCut = 2000;

TEST(Output, AFileCutShortIsAFailureAndLeavesTheOldFileAlone) {
  for (const char* name : {"picture.png", "picture.svg"}) {
    SCOPED_TRACE(name);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    // A write beyond the limit raises SIGXFSZ, which by default ends the process; only when the
    // signal is ignored or handled does the write return "File too large". The status 1 and the
    // message expected below thus also show that the program outlives the signal.
    const ExportSetup cut = {.folder = folder.path(), .file_size_limit = kCut};
    ExportRun r = run_export(picture_to(path), cut);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kalderino-export: cannot write '" + path + "': File too large\n");
    // Neither a cut picture nor a temporary file may be left under any name.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    // The second round has an old file in place. It must keep its content and stay the only entry,
    // so the new picture may take its name only once it is written in full.
    put_file(path, "the picture of yesterday");
    r = run_export(picture_to(path), cut);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(contents(path), "the picture of yesterday");
    EXPECT_EQ(entries(folder.path()), QStringList{name});
  }
  // Standard output sent to a file under the same limit.
  QTemporaryDir folder;
  // With "-" there is no name to report and nothing to put back: the bytes go straight into the
  // file that standard output was opened on. Only the status and the message are checked.
  const ExportRun r = run_export(picture_to("-"), {.folder = folder.path(),
                                                   .file_size_limit = kCut,
                                                   .standard_output = folder.filePath("out")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kalderino-export: cannot write to standard output: File too large\n");
}

// Each name ends in .png, so the check of the ending passes and the refusal comes from the kind of
// entry found under the name.
TEST(Output, OnlyARegularFileOrANewNameIsWritten) {
  QTemporaryDir folder;
  const QString target = folder.filePath("target.png");
  put_file(target, "not to be touched");
  struct Case {
    QString name;
    const char* why;
  };
  const QString link = folder.filePath("link.png");
  const QString dangling = folder.filePath("dangling.png");
  const QString fifo = folder.filePath("fifo.png");
  const QString socket_name = folder.filePath("socket.png");
  const QString device = folder.filePath("null.png");
  const QString sub = folder.filePath("folder.png");
  ASSERT_EQ(symlink("target.png", QFile::encodeName(link).constData()), 0);
  // Following this link would create nowhere.png, which is checked for after the runs. The link
  // must be refused although its target does not exist.
  ASSERT_EQ(symlink("nowhere.png", QFile::encodeName(dangling).constData()), 0);
  // Opening a FIFO for writing waits until someone reads it, so the kind must be looked at before
  // the file is opened, or the run would hang.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir(folder.path()).mkdir("folder.png"));
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The copy stops one byte short of the array, which `address{}` has filled with zeros, so the
  // name stays terminated. bind() then makes the socket's entry in the folder.
  std::strncpy(address.sun_path, QFile::encodeName(socket_name).constData(),
               sizeof address.sun_path - 1);
  ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // The device is added only if mknod succeeds, so an ordinary user runs five cases and root may
  // run six. Device 1, 3 is the null device on Linux.
  std::vector<Case> cases = {{link, "it is a symbolic link"},
                             {dangling, "it is a symbolic link"},
                             {fifo, "it is a FIFO"},
                             {socket_name, "it is a socket"},
                             {sub, "it is a folder"}};
  // Only root may make a device node.
  if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    cases.push_back({device, "it is a device"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    const ExportRun r = run_export(picture_to(c.name));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kalderino-export: cannot write '" + c.name + "': " + c.why +
                         "; name a regular file or a new one\n");
  }
  // Closing the socket does not remove its name from the folder; that is done by the unlink at the
  // end.
  close(s);
  EXPECT_EQ(contents(target), "not to be touched");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_FALSE(QFile::exists(folder.filePath("nowhere.png")));
  EXPECT_TRUE(QDir(sub).isEmpty());
  // Each case has one entry, and target.png is the one more: 5 + 1 = 6 without the device, 7 with
  // it. A temporary file left behind, or an entry lost, would change the number.
  EXPECT_EQ(entries(folder.path()).size(), static_cast<qsizetype>(cases.size() + 1));
  // QTemporaryDir leaves such entries behind.
  for (const QString& special : {fifo, socket_name, device})
    unlink(QFile::encodeName(special).constData());
}

// Only the last part of the path may not be a link. The folder "via" is a link to "real", and
// writing through it has to work both for a file that exists and for a new one.
TEST(Output, ARegularFileIsReplacedAndLinkedFoldersAreFollowed) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir("real"));
  ASSERT_EQ(symlink("real", QFile::encodeName(folder.filePath("via")).constData()), 0);
  const QString old_file = folder.filePath("real/old.svg");
  put_file(old_file, "old");
  // chmod sets the mode exactly, whatever the umask. 0640 is neither the usual 0644 nor the 0600
  // of a typical temporary file, so a replacement that did not take over the old mode would be
  // noticed.
  ASSERT_EQ(chmod(QFile::encodeName(old_file).constData(), 0640), 0);

  for (const QString& name : {QStringLiteral("via/old.svg"), QStringLiteral("via/new.png")}) {
    const ExportRun r = run_export(picture_to(name), {.folder = folder.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
  EXPECT_TRUE(contents(old_file).startsWith("<?xml"));
  EXPECT_TRUE(contents(folder.filePath("real/new.png")).startsWith("\x89PNG\r\n"));
  struct stat replaced {};
  ASSERT_EQ(stat(QFile::encodeName(old_file).constData(), &replaced), 0);
  // The mask leaves out the bits for the file's kind and keeps the nine for permissions.
  EXPECT_EQ(replaced.st_mode & 0777, 0640U);
  EXPECT_EQ(entries(folder.filePath("real")), (QStringList{"new.png", "old.svg"}));
}

TEST(Output, ADashWritesToStandardOutputInTheNamedFormat) {
  struct Case {
    QStringList format;
    QByteArray start;
  };
  // Without --format the dash gives a PNG, as the first case shows. The PNG's beginning includes
  // its \r\n, which would not survive a translation of line ends.
  for (const Case& c : {Case{{}, "\x89PNG\r\n"}, Case{{"--format", "png"}, "\x89PNG\r\n"},
                        Case{{"--format", "svg"}, "<?xml"}, Case{{"--format", "pdf"}, "%PDF-"}}) {
    QTemporaryDir folder;
    const ExportRun r = run_export(picture_to("-") + c.format, {.folder = folder.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith(c.start)) << c.format.join(' ').toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // The dash must not be taken for the name of a file either.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
  }
}

// The sweep's numbers go where its pictures go, through the same writer.
TEST(Output, SweepWritesItsNumbersOrItsPictureToTheOutput) {
  QTemporaryDir folder;
  // Without --output the numbers go to standard output as CSV. This run is the reference for the
  // rest: the file curves.csv must begin with the whole of it, and "--output -" must give exactly
  // the same.
  const ExportRun to_stdout = run_export({"sweep", "--function", "2"});
  ASSERT_EQ(to_stdout.status, 0);
  EXPECT_TRUE(to_stdout.out.startsWith(
      "alpha_deg,f_eff,k,a_0,A_1,phi_1,k_exact,P,Q_1,S,D,lambda,cos_phi_1,g\n"));
  struct Case {
    QStringList args;
    QByteArray start;
  };
  const Case cases[] = {
      {{"--output", "curves.csv"}, to_stdout.out},  // any other name: the CSV in full
      {{"--output", "curves.txt", "--format", "json"}, "[\n  {\"alpha_deg\": 0,"},
      {{"--output", "-"}, ""},
      {{"--output", "curves.png"}, "\x89PNG\r\n"},
      {{"--output", "curves.svg"}, "<?xml"},
      {{"--output", "curves.pdf"}, "%PDF-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ExportRun r =
        run_export(QStringList{"sweep", "--function", "2"} + c.args, {.folder = folder.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // Each row begins with --output, so args[1] is the name. For the dash there is no file to
    // open, so the output is compared directly and the checks of the file are skipped.
    if (c.args[1] == "-") {
      EXPECT_EQ(r.out, to_stdout.out);
      continue;
    }
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(contents(folder.filePath(c.args[1])).startsWith(c.start));
  }
}

// Scripts written for the German output keep it; English changes the words and no digit.
TEST(Output, LangChangesTheCaptionsWordsAndNoDigit) {
  const QStringList numbers = {"numbers", "--function", "2", "--alpha", "45", "--n", "7"};
  const ExportRun german = run_export(numbers);
  const ExportRun english = run_export(numbers + QStringList{"--lang", "en"});
  ASSERT_EQ(english.status, 0);
  // Naming German must give the same bytes as naming no language.
  EXPECT_EQ(run_export(numbers + QStringList{"--lang", "de"}).out, german.out);
  const QByteArray german_title = R"("titel": "PHASENKALDERINO SINUS BIPOLAR")";
  EXPECT_TRUE(german.out.contains(german_title));
  // The expected English text is the German one with the title exchanged, so a digit, a key or a
  // blank that differs fails. The title is looked for first, because replace() changes nothing,
  // and says nothing, when it finds no match.
  QByteArray expected = german.out;
  expected.replace(german_title, R"("titel": "PHASE-KALDERINO SINE BIPOLAR")");
  EXPECT_EQ(english.out, expected);
}

TEST(Output, ANameThatIsNotUtf8IsKeptByteForByte) {
  QTemporaryDir folder;
  // The byte FC is no valid UTF-8. A QString could not carry it unchanged, so the arguments go in
  // as bytes, and the folder is read back as bytes too.
  const ExportRun r = run_export_bytes({"picture", "--view", "function", "--function", "2",
                                        "--alpha", "90", "--output", "Bild\xFC.png"},
                                       {.folder = folder.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(raw_entries(folder.path()), std::vector<std::string>{"Bild\xFC.png"});
  // QTemporaryDir would not find it under the decoded name.
  unlink((folder.path().toStdString() + "/Bild\xFC.png").c_str());
}

TEST(Output, RunsWithoutADisplayWhateverTheEnvironmentSaysAndSaysNothing) {
  QTemporaryDir folder;
  // A display that is not there, as from cron or ssh, and no session's runtime folder.
  const ExportSetup setup = {
      .folder = folder.path(),
      .environment = {
          {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":9876"}, {"XDG_RUNTIME_DIR", std::nullopt}}};
  // Both a pixel and a vector picture are drawn, since either could ask Qt for a display.
  for (const QString& name : {QStringLiteral("p.png"), QStringLiteral("p.svg")}) {
    const ExportRun r = run_export(picture_to(name), setup);
    EXPECT_EQ(r.status, 0);
    // Status 0 is not enough: a warning from Qt about the platform or the runtime folder would
    // land here and fail the test.
    EXPECT_EQ(r.err, QString());
    EXPECT_TRUE(QFile::exists(folder.filePath(name)));
  }
}

}  // namespace
}  // namespace kalderino
