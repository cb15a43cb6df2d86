#include "snapshot/snapshot.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kalderino {
namespace {

const QString kQuestion = QString::fromUtf8(
    "Möchten Sie die aktuelle Bildschirm- Anzeige\n\n"
    "  wirklich als  BITMAP- DATEI  abspeichern ?\n\n"
    "              [ Dateigröße ca. 3-5 MB ] \n\n");

const QString kNoFreeName = QString::fromUtf8(
    "     Keine freie Nummner für  BITMAP- DATEI  vorhanden.\n"
    "      Alle Nummern von 01 mit 99 sind bereits belegt.\n\n"
    " Die Bildschirm- Anzeige kann  N I C H T  gespeichert werden.\n\n"
    "    Abhilfe: Löschen Sie eine nicht mehr benötigte Datei.");

QString report_for(const char* name) {
  return QString::fromUtf8(
             "Die aktuelle Bildschirm- Anzeige wurde im Verzeichnis mit KALDERINO\n\n"
             "als Datei  >>") +
         QString::fromUtf8(name) + QString::fromUtf8("<<  abgespeichert.");
}

QString system_reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// 7 pixels wide, so every BMP row carries 3 bytes of padding; every pixel different.
QImage small_screen() {
  QImage image(7, 5, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(36 * x, 60 * y, 200 - 9 * x - 5 * y));
  }
  return image;
}

struct Call {
  std::string what;
  QString text;
  bool operator==(const Call&) const = default;
};

// Dialogs, cursor and screen in one, writing every call to one log so its order shows.
class FakeDesk final : public SnapshotDialogs, public WaitCursor, public ScreenCapture {
 public:
  bool answer_yes = true;
  QImage screen = small_screen();
  QString capture_error;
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
    return {screen, capture_error};
  }
};

std::vector<Call> saved_as(const char* name) {
  return {
      {"ask", kQuestion}, {"wait", {}}, {"grab", {}}, {"normal", {}}, {"report", report_for(name)}};
}

std::vector<Call> warned_after_capture(const QString& warning) {
  return {{"ask", kQuestion}, {"wait", {}}, {"grab", {}}, {"normal", {}}, {"warn", warning}};
}

void put_file(const QDir& folder, const QString& name, const QByteArray& content) {
  QFile file(folder.filePath(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(content), content.size());
}

QByteArray content_of(const QDir& folder, const QString& name) {
  QFile file(folder.filePath(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QDir& folder) {
  return folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDir::Name);
}

quint32 le(const QByteArray& bytes, int offset, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | quint8(bytes[offset + i]);
  return value;
}

// Reads the file byte by byte: header fields of an uncompressed 24-bit bitmap, rows bottom-up
// in blue-green-red order, each row padded to a multiple of 4 bytes.
void expect_bitmap_of(const QDir& folder, const QString& name, const QImage& screen) {
  const QByteArray bmp = content_of(folder, name);
  ASSERT_GE(bmp.size(), 54) << name.toStdString();
  EXPECT_EQ(bmp.left(2), QByteArray("BM"));
  EXPECT_EQ(le(bmp, 2, 4), quint32(bmp.size()));
  const quint32 pixels = le(bmp, 10, 4);
  EXPECT_EQ(le(bmp, 14, 4), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(le(bmp, 18, 4), quint32(screen.width()));
  EXPECT_EQ(le(bmp, 22, 4), quint32(screen.height()));  // positive: bottom-up
  EXPECT_EQ(le(bmp, 26, 2), 1u);                        // planes
  EXPECT_EQ(le(bmp, 28, 2), 24u);                       // bits per pixel
  EXPECT_EQ(le(bmp, 30, 4), 0u);                        // BI_RGB
  const int stride = (screen.width() * 3 + 3) / 4 * 4;
  ASSERT_EQ(quint32(bmp.size()), pixels + quint32(stride * screen.height()));
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      const int at = int(pixels) + (screen.height() - 1 - y) * stride + 3 * x;
      const QRgb seen = qRgb(quint8(bmp[at + 2]), quint8(bmp[at + 1]), quint8(bmp[at]));
      EXPECT_EQ(seen, screen.pixel(x, y)) << "pixel " << x << "," << y;
    }
  }
}

class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp.isValid()); }
  void snapshot() { save_snapshot(folder, desk, desk, desk); }

  QTemporaryDir temp;
  QDir folder{temp.path()};
  FakeDesk desk;
};

TEST_F(SnapshotTest, YesTakesTheFirstGapThenTheNext) {
  put_file(folder, "KALDERINO01.BMP", "eins");
  put_file(folder, "KALDERINO03.BMP", "drei");

  snapshot();
  EXPECT_EQ(desk.log, saved_as("KALDERINO02.BMP"));
  expect_bitmap_of(folder, "KALDERINO02.BMP", desk.screen);

  desk.log.clear();
  snapshot();
  EXPECT_EQ(desk.log, saved_as("KALDERINO04.BMP"));
  expect_bitmap_of(folder, "KALDERINO04.BMP", desk.screen);

  EXPECT_EQ(content_of(folder, "KALDERINO01.BMP"), "eins");
  EXPECT_EQ(content_of(folder, "KALDERINO03.BMP"), "drei");
  EXPECT_EQ(entries(folder).size(), 4);
}

TEST_F(SnapshotTest, NoLeavesTheFolderUntouched) {
  put_file(folder, "KALDERINO02.BMP", "zwei");
  desk.answer_yes = false;
  snapshot();
  EXPECT_EQ(desk.log, (std::vector<Call>{{"ask", kQuestion}}));
  EXPECT_EQ(entries(folder), QStringList{"KALDERINO02.BMP"});
  EXPECT_EQ(content_of(folder, "KALDERINO02.BMP"), "zwei");
}

TEST_F(SnapshotTest, AllNinetyNineTakenWarnsAndWritesNothing) {
  QStringList names;
  for (int i = 1; i <= 99; ++i) {
    names << QString::asprintf("KALDERINO%02d.BMP", i);
    put_file(folder, names.back(), "alt");
  }
  snapshot();
  // No screen copy and no wait cursor either: a number above 99 or without its leading zero
  // would have shown up as a new entry.
  EXPECT_EQ(desk.log, (std::vector<Call>{{"ask", kQuestion}, {"warn", kNoFreeName}}));
  EXPECT_EQ(entries(folder), names);
}

TEST_F(SnapshotTest, UnreadableFileAndDanglingLinkAreNeverReplaced) {
  put_file(folder, "KALDERINO01.BMP", "geheim");
  const QString unreadable = folder.filePath("KALDERINO01.BMP");
  ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::Permissions()));
  const QString missing = folder.filePath("nirgends.bmp");
  ASSERT_EQ(::symlink(QFile::encodeName(missing).constData(),
                      QFile::encodeName(folder.filePath("KALDERINO02.BMP")).constData()),
            0);

  snapshot();

  EXPECT_EQ(desk.log, saved_as("KALDERINO03.BMP"));
  expect_bitmap_of(folder, "KALDERINO03.BMP", desk.screen);
  EXPECT_EQ(free_snapshot_number(folder, 1), 4);  // the search itself counts the link as taken
  struct stat status;
  ASSERT_EQ(::stat(QFile::encodeName(unreadable).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0u);
  ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_EQ(content_of(folder, "KALDERINO01.BMP"), "geheim");
  const QFileInfo link(folder.filePath("KALDERINO02.BMP"));
  EXPECT_TRUE(link.isSymLink());
  EXPECT_EQ(link.symLinkTarget(), missing);
  EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(SnapshotTest, NameTakenDuringTheCaptureIsPassedOver) {
  put_file(folder, "KALDERINO01.BMP", "eins");
  desk.during_grab = [&] { put_file(folder, "KALDERINO02.BMP", "fremd"); };
  snapshot();
  EXPECT_EQ(desk.log, saved_as("KALDERINO03.BMP"));
  expect_bitmap_of(folder, "KALDERINO03.BMP", desk.screen);
  EXPECT_EQ(content_of(folder, "KALDERINO02.BMP"), "fremd");
}

TEST_F(SnapshotTest, LastNameTakenDuringTheCaptureWarnsThatNoneIsFree) {
  for (int i = 1; i <= 98; ++i) put_file(folder, QString::asprintf("KALDERINO%02d.BMP", i), "alt");
  desk.during_grab = [&] { put_file(folder, "KALDERINO99.BMP", "fremd"); };
  snapshot();
  EXPECT_EQ(desk.log, warned_after_capture(kNoFreeName));
  EXPECT_EQ(content_of(folder, "KALDERINO99.BMP"), "fremd");
  EXPECT_EQ(entries(folder).size(), 99);
}

TEST_F(SnapshotTest, ScreenThatCannotBeCopiedIsReported) {
  desk.screen = QImage();
  desk.capture_error = QString::fromUtf8("Das Fenstersystem gibt nichts heraus.");
  snapshot();
  EXPECT_EQ(desk.log, warned_after_capture(QString::fromUtf8(
                          "Die Bildschirm- Anzeige konnte  N I C H T  kopiert werden.\n\n"
                          "Grund: Das Fenstersystem gibt nichts heraus.")));
  EXPECT_TRUE(entries(folder).isEmpty());
}

QString write_failure(const char* name, int error) {
  return QString::fromUtf8("Die Bildschirm- Anzeige konnte  N I C H T  als Datei  >>") +
         QString::fromUtf8(name) + QString::fromUtf8("<<  gespeichert werden.\n\nGrund: ") +
         system_reason(error);
}

TEST_F(SnapshotTest, FileThatCannotBeCreatedIsReported) {
  const QDir gone(folder.filePath("weg"));
  save_snapshot(gone, desk, desk, desk);
  EXPECT_EQ(desk.log, warned_after_capture(write_failure("KALDERINO01.BMP", ENOENT)));
  EXPECT_TRUE(entries(folder).isEmpty());
}

// A file size limit makes the write fail part-way, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

TEST_F(SnapshotTest, FileCutShortIsReportedAndRemoved) {
  put_file(folder, "KALDERINO01.BMP", "eins");
  {
    const FileSizeLimit limit(100);  // the header fits, the pixel rows do not
    snapshot();
  }
  EXPECT_EQ(desk.log, warned_after_capture(write_failure("KALDERINO02.BMP", EFBIG)));
  EXPECT_EQ(entries(folder), QStringList{"KALDERINO01.BMP"});
}

}  // namespace
}  // namespace kalderino
