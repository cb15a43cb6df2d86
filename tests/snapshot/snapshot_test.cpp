// SPDX-License-Identifier: GPL-3.0-or-later
#include "snapshot/snapshot.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "support/files.h"

namespace kalderino {
namespace {

// The question for the test's screen of 7 x 5 pixels: a file of 174 bytes.
const QString kQuestion = QString::fromUtf8(
    "Möchten Sie die aktuelle Bildschirm- Anzeige\n\n"
    "  wirklich als  BITMAP- DATEI  abspeichern ?\n\n"
    "              [ Dateigröße ca. 0,0 MB ] \n\n");

// Expected in two places: when no number is free before the capture, and when the last one is
// taken while the screen is copied.
const QString kNoFreeName = QString::fromUtf8(
    "     Keine freie Nummer für  BITMAP- DATEI  vorhanden.\n"
    "      Alle Nummern von 01 bis 99 sind bereits belegt.\n\n"
    " Die Bildschirm- Anzeige kann  N I C H T  gespeichert werden.\n\n"
    "    Abhilfe: Löschen Sie eine nicht mehr benötigte Datei.");

// The folder goes into the text as given, so callers pass the path in the form the user should
// read.
QString report_for(const QString& folder, const char* name) {
  return QString::fromUtf8("Die aktuelle Bildschirm- Anzeige wurde im Verzeichnis\n") + folder +
         QString::fromUtf8("\n\nals Datei  >>") + QString::fromUtf8(name) +
         QString::fromUtf8("<<  abgespeichert.");
}

// 7 pixels wide, so every BMP row carries 3 bytes of padding; every pixel different.
QImage small_screen() {
  // The channels change at different rates, so swapped colours, flipped rows or shifted columns
  // all show. Values stay within a byte: the last pixel (6, 4) is (216, 240, 126).
  QImage image(7, 5, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(36 * x, 60 * y, 200 - 9 * x - 5 * y));
  }
  return image;
}

// One entry of the log: which method was called and the text it was given, empty for those that
// take none.
struct Call {
  std::string what;
  QString text;
  // Lets whole logs be compared with ==, so a missing, extra or misplaced call fails a test.
  bool operator==(const Call&) const = default;
};

// Dialogs, cursor and screen in one, writing every call to one log so its order shows.
class FakeDesk final : public SnapshotDialogs, public WaitCursor, public ScreenCapture {
 public:
  bool answer_yes = true;
  QImage screen = small_screen();
  QString capture_error;
  // Runs in the middle of the capture, after the question was answered and before the file is
  // written; tests use it to change the folder at that moment.
  std::function<void()> during_grab;
  std::vector<Call> log;

  bool ask(const QString& question) override {
    log.push_back({"ask", question});
    return answer_yes;
  }
  void warn(const QString& warning) override { log.push_back({"warn", warning}); }
  void report(const QString& report) override { log.push_back({"report", report}); }
  void wait() override { log.push_back({"wait", {}}); }
  void normal() override { log.push_back({"normal", {}}); }
  Capture grab() override {
    log.push_back({"grab", {}});
    if (during_grab) during_grab();
    // A null screen together with capture_error plays a failed copy.
    return {screen, capture_error};
  }
  // A null image reports 0 x 0; its question still reads 0,0 MB, so the tests can expect kQuestion
  // there too.
  QSize size() const override { return screen.size(); }
};

// The complete log of a successful snapshot: the cursor is back to normal before the report
// appears.
std::vector<Call> saved_as(const QDir& folder, const char* name) {
  return {{"ask", kQuestion},
          {"wait", {}},
          {"grab", {}},
          {"normal", {}},
          {"report", report_for(folder.path(), name)}};
}

// The log when the screen was copied but nothing could be saved, or when the copy itself failed.
std::vector<Call> warned_after_capture(const QString& warning) {
  return {{"ask", kQuestion}, {"wait", {}}, {"grab", {}}, {"normal", {}}, {"warn", warning}};
}

// Reads size bytes as a little-endian number, starting with the highest: AE 00 00 00 gives 174. At
// most 4 bytes fit the result.
quint32 le(const QByteArray& bytes, int offset, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | quint8(bytes[offset + i]);
  return value;
}

// Reads the file byte by byte: header fields of an uncompressed 24-bit bitmap, rows bottom-up
// in blue-green-red order, each row padded to a multiple of 4 bytes.
void expect_bitmap_of(const QDir& folder, const QString& name, const QImage& screen) {
  const QByteArray bmp = contents(folder.filePath(name));
  // The header reads below index the array directly, so a shorter file has to end the check here.
  ASSERT_GE(bmp.size(), 54) << name.toStdString();
  EXPECT_EQ(bmp.left(2), QByteArray("BM"));
  EXPECT_EQ(le(bmp, 2, 4), quint32(bmp.size()));
  // The offset of the pixel data comes from the file itself, and the reads below start there.
  const quint32 pixels = le(bmp, 10, 4);
  EXPECT_EQ(le(bmp, 14, 4), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(le(bmp, 18, 4), quint32(screen.width()));
  EXPECT_EQ(le(bmp, 22, 4), quint32(screen.height()));  // positive: bottom-up
  EXPECT_EQ(le(bmp, 26, 2), 1u);                        // planes
  EXPECT_EQ(le(bmp, 28, 2), 24u);                       // bits per pixel
  EXPECT_EQ(le(bmp, 30, 4), 0u);                        // BI_RGB
  // 54 bytes of headers, then 5 rows of 7 * 3 = 21 bytes padded to 24.
  if (screen.size() == QSize(7, 5)) {
    EXPECT_EQ(bmp.size(), 174);
  }
  // Rounds the row up to a multiple of 4: 7 pixels take 21 bytes, (21 + 3) / 4 * 4 = 24.
  const int stride = (screen.width() * 3 + 3) / 4 * 4;
  // Guards the pixel loop, which would otherwise read past a truncated file. For the small screen
  // this is 54 + 24 * 5 = 174.
  ASSERT_EQ(quint32(bmp.size()), pixels + quint32(stride * screen.height()));
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      // The last row of the screen comes first in the file: with 5 rows of 24 bytes after byte 54,
      // row 4 starts at 54 and row 0 at 54 + 4 * 24 = 150.
      const int at = int(pixels) + (screen.height() - 1 - y) * stride + 3 * x;
      const QRgb seen = qRgb(quint8(bmp[at + 2]), quint8(bmp[at + 1]), quint8(bmp[at]));
      EXPECT_EQ(seen, screen.pixel(x, y)) << "pixel " << x << "," << y;
    }
  }
}

class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp.isValid()); }
  // The one desk stands in for the dialogs, the cursor and the screen, so all three write to the
  // same log.
  void snapshot() { save_snapshot(folder, desk, desk, desk); }

  // Must stay above folder, whose initialiser takes its path.
  QTemporaryDir temp;
  QDir folder{temp.path()};
  FakeDesk desk;
};

TEST_F(SnapshotTest, YesTakesTheFirstGapThenTheNext) {
  // With 01 and 03 taken, the first run has to fill the gap at 02 and the second to skip 03 and go
  // on to 04.
  put_file(folder.filePath("KALDERINO01.BMP"), "eins");
  put_file(folder.filePath("KALDERINO03.BMP"), "drei");

  snapshot();
  EXPECT_EQ(desk.log, saved_as(folder, "KALDERINO02.BMP"));
  expect_bitmap_of(folder, "KALDERINO02.BMP", desk.screen);

  desk.log.clear();
  snapshot();
  EXPECT_EQ(desk.log, saved_as(folder, "KALDERINO04.BMP"));
  expect_bitmap_of(folder, "KALDERINO04.BMP", desk.screen);

  // The files that were there before keep their contents; only the two gaps were filled.
  EXPECT_EQ(contents(folder.filePath("KALDERINO01.BMP")), "eins");
  EXPECT_EQ(contents(folder.filePath("KALDERINO03.BMP")), "drei");
  EXPECT_EQ(entries(folder).size(), 4);
}

TEST_F(SnapshotTest, NoLeavesTheFolderUntouched) {
  put_file(folder.filePath("KALDERINO02.BMP"), "zwei");
  desk.answer_yes = false;
  snapshot();
  // After a no nothing else is called: no cursor change, no capture and no report.
  EXPECT_EQ(desk.log, (std::vector<Call>{{"ask", kQuestion}}));
  EXPECT_EQ(entries(folder), QStringList{"KALDERINO02.BMP"});
  EXPECT_EQ(contents(folder.filePath("KALDERINO02.BMP")), "zwei");
}

TEST_F(SnapshotTest, AllNinetyNineTakenWarnsAndWritesNothing) {
  QStringList names;
  for (int i = 1; i <= 99; ++i) {
    // Padded to two digits and built in ascending order, the list can be compared directly with
    // the folder's listing.
    names << QString::asprintf("KALDERINO%02d.BMP", i);
    put_file(folder.filePath(names.back()), "alt");
  }
  snapshot();
  // No screen copy and no wait cursor either: a number above 99 or without its leading zero
  // would have shown up as a new entry.
  EXPECT_EQ(desk.log, (std::vector<Call>{{"ask", kQuestion}, {"warn", kNoFreeName}}));
  EXPECT_EQ(entries(folder), names);
}

TEST_F(SnapshotTest, UnreadableFileAndDanglingLinkAreNeverReplaced) {
  put_file(folder.filePath("KALDERINO01.BMP"), "geheim");
  const QString unreadable = folder.filePath("KALDERINO01.BMP");
  // Takes away all permissions, so a check that tries to open the file could mistake the name for
  // a free one.
  ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::Permissions()));
  const QString missing = folder.filePath("nirgends.bmp");
  // The link points to a file that does not exist. A test for existence that follows links would
  // call 02 free, and writing there would create the target.
  ASSERT_EQ(::symlink(QFile::encodeName(missing).constData(),
                      QFile::encodeName(folder.filePath("KALDERINO02.BMP")).constData()),
            0);

  snapshot();

  EXPECT_EQ(desk.log, saved_as(folder, "KALDERINO03.BMP"));
  expect_bitmap_of(folder, "KALDERINO03.BMP", desk.screen);
  EXPECT_EQ(free_snapshot_number(folder, 1), 4);  // the search itself counts the link as taken
  struct stat status;
  // Reading the mode needs no permission on the file itself, so it can be checked before access is
  // given back.
  ASSERT_EQ(::stat(QFile::encodeName(unreadable).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0u);
  // Needed only to read the contents below; the mode has already been checked.
  ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_EQ(contents(folder.filePath("KALDERINO01.BMP")), "geheim");
  const QFileInfo link(folder.filePath("KALDERINO02.BMP"));
  EXPECT_TRUE(link.isSymLink());
  EXPECT_EQ(link.symLinkTarget(), missing);
  // Nothing was written through the link.
  EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(SnapshotTest, NameTakenDuringTheCaptureIsPassedOver) {
  put_file(folder.filePath("KALDERINO01.BMP"), "eins");
  // 02 is still free when the question is asked and is taken while the screen is copied, so the
  // save has to notice this and move on to 03.
  desk.during_grab = [&] { put_file(folder.filePath("KALDERINO02.BMP"), "fremd"); };
  snapshot();
  EXPECT_EQ(desk.log, saved_as(folder, "KALDERINO03.BMP"));
  expect_bitmap_of(folder, "KALDERINO03.BMP", desk.screen);
  EXPECT_EQ(contents(folder.filePath("KALDERINO02.BMP")), "fremd");
}

TEST_F(SnapshotTest, LastNameTakenDuringTheCaptureWarnsThatNoneIsFree) {
  // Leaves 99 as the only free number, which then disappears during the capture. The warning is
  // the usual one for a full folder, but it comes after the capture.
  for (int i = 1; i <= 98; ++i)
    put_file(folder.filePath(QString::asprintf("KALDERINO%02d.BMP", i)), "alt");
  desk.during_grab = [&] { put_file(folder.filePath("KALDERINO99.BMP"), "fremd"); };
  snapshot();
  EXPECT_EQ(desk.log, warned_after_capture(kNoFreeName));
  EXPECT_EQ(contents(folder.filePath("KALDERINO99.BMP")), "fremd");
  EXPECT_EQ(entries(folder).size(), 99);
}

TEST_F(SnapshotTest, ScreenThatCannotBeCopiedIsReported) {
  // A null image is the sign of failure; the text beside it becomes the reason in the warning.
  desk.screen = QImage();
  desk.capture_error = QString::fromUtf8("Das Fenstersystem gibt nichts heraus.");
  snapshot();
  EXPECT_EQ(desk.log, warned_after_capture(QString::fromUtf8(
                          "Die Bildschirm- Anzeige konnte  N I C H T  kopiert werden.\n\n"
                          "Grund: Das Fenstersystem gibt nichts heraus.")));
  EXPECT_TRUE(entries(folder).isEmpty());
}

// Builds the expected warning for a file that could not be written; the name is the one that was
// being tried.
QString write_failure(const char* name, const char* reason) {
  return QString::fromUtf8("Die Bildschirm- Anzeige konnte  N I C H T  als Datei  >>") +
         QString::fromUtf8(name) + QString::fromUtf8("<<  gespeichert werden.\n\nGrund: ") +
         QString::fromUtf8(reason);
}

TEST_F(SnapshotTest, FolderThatVanishedIsReported) {
  // This folder was never created, which looks the same to the code as one that has vanished. It
  // is noticed only at the write, after question and capture.
  const QDir gone(folder.filePath("weg"));
  save_snapshot(gone, desk, desk, desk);
  EXPECT_EQ(desk.log, warned_after_capture(
                          write_failure("KALDERINO01.BMP", "Das Verzeichnis gibt es nicht mehr")));
  EXPECT_TRUE(entries(folder).isEmpty());
}

TEST(SnapshotQuestion, NamesTheSizeOfTheFileToCome) {
  // Headers of 54 bytes, rows of 3 bytes a pixel padded to 4; megabytes of 10^6 bytes.
  const struct {
    QSize screen;
    qint64 bytes;
    const char* size;
  } cases[] = {
      {{1920, 1080}, 54 + 5760 * 1080, "6,2"},
      {{1024, 768}, 54 + 3072 * 768, "2,4"},
      {{800, 600}, 54 + 2400 * 600, "1,4"},
      {{1366, 768}, 54 + 4100 * 768, "3,1"},  // 4098 bytes of pixels padded to 4100
      {{3840, 2160}, 54 + 11520 * 2160, "24,9"},
      {{7, 5}, 174, "0,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(bmp_file_size(c.screen), c.bytes);
    EXPECT_EQ(snapshot_question(c.screen),
              QString::fromUtf8("Möchten Sie die aktuelle Bildschirm- Anzeige\n\n"
                                "  wirklich als  BITMAP- DATEI  abspeichern ?\n\n"
                                "              [ Dateigröße ca. ") +
                  QString::fromUtf8(c.size) + QString::fromUtf8(" MB ] \n\n"));
  }
}

TEST_F(SnapshotTest, ReportNamesTheFolderAsAnAbsolutePath) {
  ASSERT_TRUE(folder.mkdir("Bilder"));
  // The current directory belongs to the whole process, so it is remembered here and put back
  // before the checks that could leave the test early.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  // The relative name is resolved against the current directory, and the report must show the full
  // path.
  save_snapshot(QDir("Bilder"), desk, desk, desk);
  QDir::setCurrent(before);
  ASSERT_FALSE(desk.log.empty());
  EXPECT_EQ(desk.log.back(),
            (Call{"report", report_for(folder.path() + "/Bilder", "KALDERINO01.BMP")}));
  expect_bitmap_of(QDir(folder.filePath("Bilder")), "KALDERINO01.BMP", desk.screen);
}

// Runs `setup` and then `body` in a child process, so that a mount namespace or a changed user
// stays there; nullopt when `setup` finds the system does not allow what it needs.
std::optional<QString> in_child(const std::function<bool()>& setup,
                                const std::function<QString()>& body) {
  // The child's answer comes back through this pipe, because what it changes in its copy of the
  // memory never reaches the parent.
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    // A leading = marks a result, so even an empty text from body differs from the - that says the
    // setup was refused. Test failures recorded in here would be lost with the child, which is why
    // body returns a text to check.
    const QByteArray answer = setup() ? "=" + body().toUtf8() : QByteArray("-");
    const ssize_t written = ::write(pipe_fds[1], answer.constData(), size_t(answer.size()));
    ::_exit(written == answer.size() ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  // The parent has closed its own write end above; otherwise the read loop would never see the end
  // of the data after the child exits.
  QByteArray answer;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) answer.append(buffer, n);
  ::close(pipe_fds[0]);
  // Collects the finished child so that no zombie remains; the outcome is judged by the text
  // alone.
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!answer.startsWith('=')) return std::nullopt;
  return QString::fromUtf8(answer.mid(1));
}

// The kernel expects an id map in a single write, so anything short of the full length counts as a
// failure.
bool write_proc(const char* path, const QByteArray& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
  ::close(fd);
  return ok;
}

// A mount namespace of our own: as root directly, else as root of a new user namespace.
bool own_mount_namespace() {
  if (::unshare(CLONE_NEWNS) != 0) {
    // Read before the new user namespace exists, because inside it the ids show as the overflow id
    // until the maps are written.
    const QByteArray uid = QByteArray::number(::geteuid());
    const QByteArray gid = QByteArray::number(::getegid());
    // The order matters: an unprivileged process may write gid_map only after setgroups has been
    // denied. A line such as "0 1000 1" makes user 1000 outside root inside, for one id.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
        !write_proc("/proc/self/setgroups", "deny") ||
        !write_proc("/proc/self/uid_map", "0 " + uid + " 1") ||
        !write_proc("/proc/self/gid_map", "0 " + gid + " 1"))
      return false;
  }
  // Makes all mounts private, so that the tmpfs mounted next does not spread to the system's own
  // namespace.
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// What the user reads when the folder is full, read-only or closed to them.
TEST_F(SnapshotTest, FullReadOnlyAndForbiddenFoldersAreNamed) {
  const QString disk = folder.filePath("platte");
  ASSERT_TRUE(folder.mkdir("platte"));
  const QByteArray disk_path = QFile::encodeName(disk);
  // 200 x 100 pixels make a file of 60054 bytes, far more than 16 KiB.
  desk.screen = QImage(200, 100, QImage::Format_RGB32);
  // A newly made QImage has undefined pixels, so it is filled before use.
  desk.screen.fill(Qt::darkCyan);
  // Returns the setup for one case. The flags are captured by value because the parameter is gone
  // when the setup runs; the rest outlives the loop and is held by reference.
  const auto tmpfs = [&](unsigned long flags) {
    return [&, flags] {
      return own_mount_namespace() &&
             ::mount("tmpfs", disk_path.constData(), "tmpfs", flags, "size=16k") == 0;
    };
  };
  // Root may write anywhere, so it becomes nobody; anyone else is kept out by the mode.
  const auto forbidden = [&] {
    // Mode 0555 allows listing and entering but not creating files. Unlike the mounts, this
    // changes the real folder and lasts beyond the child.
    if (::chmod(disk_path.constData(), 0555) != 0) return false;
    // The group goes first: once the user id is dropped, the process no longer has the right to
    // change its group.
    return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
  };
  const struct {
    const char* what;
    std::function<bool()> setup;
    const char* reason;
  } cases[] = {
      {"full", tmpfs(0), "Kein Speicherplatz mehr auf dem Datenträger"},
      {"read-only", tmpfs(MS_RDONLY), "Der Datenträger ist schreibgeschützt"},
      {"forbidden", forbidden, "Keine Berechtigung, in diesem Verzeichnis Dateien anzulegen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The save runs on the child's copy of desk, so the parent's log stays empty and each case
    // starts afresh.
    const std::optional<QString> shown = in_child(c.setup, [&] {
      save_snapshot(QDir(disk), desk, desk, desk);
      // Nothing of the failed file may be left behind.
      const bool empty =
          QDir(disk).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
      // The last call and its text are joined into one string, since only text crosses the pipe; a
      // leftover file adds a suffix that breaks the comparison.
      return QString::fromStdString(desk.log.back().what) + ": " + desk.log.back().text +
             (empty ? "" : " (and a file is left)");
    });
    if (!shown) {
      // Some systems and containers forbid user namespaces. Only this case is passed over then,
      // and the others still run.
      std::cout << "[ SKIPPED  ] " << c.what << ": not allowed to set up here\n";
      continue;
    }
    EXPECT_EQ(*shown, "warn: " + write_failure("KALDERINO01.BMP", c.reason));
  }
}

// A file size limit makes the write fail part-way, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // By default this signal ends the process when a write crosses the limit; ignored, it lets the
    // write fail with EFBIG, which the code under test can report.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    // Lowers only the soft limit. The hard one stays, so the destructor can raise it again without
    // privileges.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    // The limit is lifted before the signal gets its old handling back, so no write in between can
    // end the process.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

TEST_F(SnapshotTest, FileCutShortIsReportedAndRemoved) {
  put_file(folder.filePath("KALDERINO01.BMP"), "eins");
  {
    // The limit of 100 lies between the 54 bytes of headers and the full 174. It ends with this
    // block, so the checks afterwards run without it.
    const FileSizeLimit limit(100);  // the header fits, the pixel rows do not
    snapshot();
  }
  EXPECT_EQ(desk.log, warned_after_capture(write_failure(
                          "KALDERINO02.BMP",
                          "Die Datei ist größer, als der Datenträger oder das System erlaubt")));
  // The partly written 02 has been deleted, and the file that was there before is still listed.
  EXPECT_EQ(entries(folder), QStringList{"KALDERINO01.BMP"});
}

}  // namespace
}  // namespace kalderino
