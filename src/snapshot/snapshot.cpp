// SPDX-License-Identifier: GPL-3.0-or-later
#include "snapshot/snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <cerrno>
#include <string_view>

#include "file_io/write_all.h"

#include "model/catalogue.h"

namespace kalderino {

QString snapshot_name(int number) { return QString::asprintf("KALDERINO%02d.BMP", number); }

static QByteArray native_path(const QDir& folder, const QString& name) {
  return QFile::encodeName(folder.filePath(name));
}

int free_snapshot_number(const QDir& folder, int first) {
  for (int number = first; number <= kSnapshotNumbers; ++number) {
    // lstat, not an open for reading: an unreadable file and a dangling link are taken too.
    struct stat status;
    if (::lstat(native_path(folder, snapshot_name(number)).constData(), &status) != 0) {
      return number;
    }
  }
  return 0;
}

namespace {

constexpr qint64 kBmpHeaderBytes = 14 + 40;  // file header and BITMAPINFOHEADER, no palette

// The whole buffer on the disk, or the error number of the first step that failed.
int write_and_sync(int fd, const QByteArray& bytes) {
  if (const int error = write_all(
          fd, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
    return error;
  // A network file system or an exhausted quota may only speak up when the data reach the
  // disk; a file system that cannot sync says EINVAL and has nothing left to report.
  if (::fsync(fd) != 0 && errno != EINVAL) return errno;
  return 0;
}

}  // namespace

SnapshotFile write_snapshot(const QDir& folder, int first, const QImage& image) {
  QByteArray bmp;
  {
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // RGB32 makes the writer choose 24 bits per pixel whatever format the copy came in.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
      return {SnapshotFile::Status::Failed, snapshot_name(first),
              QString::fromUtf8(tr("Das Bild ließ sich nicht als BMP-Datei aufbereiten."))};
    }
  }
  for (int number = first; number <= kSnapshotNumbers; ++number) {
    const QString name = snapshot_name(number);
    const QByteArray path = native_path(folder, name);
    // O_EXCL also refuses a symbolic link, dangling or not, so nothing is ever replaced; a name
    // taken since the search is passed over.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {SnapshotFile::Status::Failed, name, file_error_reason(errno)};
    }
    int error = write_and_sync(fd, bmp);
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) {
      ::unlink(path.constData());
      return {SnapshotFile::Status::Failed, name, file_error_reason(error)};
    }
    return {SnapshotFile::Status::Saved, name, {}};
  }
  return {SnapshotFile::Status::NoFreeName, {}, {}};
}

qint64 bmp_file_size(QSize picture) {
  const qint64 row = (3 * qint64(picture.width()) + 3) / 4 * 4;
  return kBmpHeaderBytes + row * picture.height();
}

QString file_error_reason(int error_number) {
  switch (error_number) {
    case ENOSPC:
      return QString::fromUtf8(tr("Kein Speicherplatz mehr auf dem Datenträger"));
    case EDQUOT:
      return QString::fromUtf8(tr("Der Ihnen zugeteilte Speicherplatz (Quota) ist aufgebraucht"));
    case EROFS:
      return QString::fromUtf8(tr("Der Datenträger ist schreibgeschützt"));
    case EACCES:
    case EPERM:
      return QString::fromUtf8(tr("Keine Berechtigung, in diesem Verzeichnis Dateien anzulegen"));
    case ENOENT:
    case ENOTDIR:
      return QString::fromUtf8(tr("Das Verzeichnis gibt es nicht mehr"));
    case EFBIG:
      return QString::fromUtf8(
          tr("Die Datei ist größer, als der Datenträger oder das System erlaubt"));
    case EIO:
      return QString::fromUtf8(tr("Lese- oder Schreibfehler des Datenträgers"));
    case ENAMETOOLONG:
      return QString::fromUtf8(tr("Der Pfad des Verzeichnisses ist zu lang"));
    default:
      return QString::fromUtf8(tr("Unerwarteter Fehler des Betriebssystems (Fehlernummer %1)"))
          .arg(error_number);
  }
}

QString snapshot_question(QSize picture) {
  // Megabytes of 10^6 bytes, one decimal, with the German decimal comma.
  const QString megabytes =
      QString::number(double(bmp_file_size(picture)) / 1e6, 'f', 1).replace('.', ',');
  return QString::fromUtf8(tr("Möchten Sie die aktuelle Bildschirm- Anzeige\n"
                              "\n"
                              "  wirklich als  BITMAP- DATEI  abspeichern ?\n"
                              "\n"
                              "              [ Dateigröße ca. ")) +
         megabytes + QString::fromUtf8(" MB ] \n\n");
}

QString no_free_name_warning() {
  return QString::fromUtf8(
      tr("     Keine freie Nummer für  BITMAP- DATEI  vorhanden.\n"
         "      Alle Nummern von 01 bis 99 sind bereits belegt.\n"
         "\n"
         " Die Bildschirm- Anzeige kann  N I C H T  gespeichert werden.\n"
         "\n"
         "    Abhilfe: Löschen Sie eine nicht mehr benötigte Datei."));
}

// Started from the desktop's menu the current folder is the home folder, so the report names
// the folder itself.
QString saved_report(const QDir& folder, const QString& name) {
  return QString::fromUtf8(tr("Die aktuelle Bildschirm- Anzeige wurde im Verzeichnis\n")) +
         QDir::toNativeSeparators(folder.absolutePath()) +
         QString::fromUtf8(tr("\n"
                              "\n"
                              "als Datei  >>")) +
         name + QString::fromUtf8(tr("<<  abgespeichert."));
}

QString capture_failed_warning(const QString& reason) {
  return QString::fromUtf8(tr("Die Bildschirm- Anzeige konnte  N I C H T  kopiert werden.\n"
                              "\n"
                              "Grund: ")) +
         reason;
}

QString write_failed_warning(const QString& name, const QString& reason) {
  return QString::fromUtf8(tr("Die Bildschirm- Anzeige konnte  N I C H T  als Datei  >>")) + name +
         QString::fromUtf8(tr("<<  gespeichert werden.\n"
                              "\n"
                              "Grund: ")) +
         reason;
}

namespace {

struct Closing {
  bool saved;
  QString text;  // empty when the user gave up and needs no message
};

// The screen copy lives only inside this call, so it is gone before the closing dialog.
Closing copy_screen_to_file(const QDir& folder, int number, ScreenCapture& capture) {
  const Capture shot = capture.grab();
  if (shot.cancelled) return {false, {}};
  if (shot.image.isNull()) return {false, capture_failed_warning(shot.error)};
  const SnapshotFile file = write_snapshot(folder, number, shot.image);
  switch (file.status) {
    case SnapshotFile::Status::Saved:
      return {true, saved_report(folder, file.name)};
    case SnapshotFile::Status::NoFreeName:
      return {false, no_free_name_warning()};
    case SnapshotFile::Status::Failed:
      break;
  }
  return {false, write_failed_warning(file.name, file.error)};
}

}  // namespace

void save_snapshot(const QDir& folder, SnapshotDialogs& dialogs, WaitCursor& cursor,
                   ScreenCapture& capture) {
  if (!dialogs.ask(snapshot_question(capture.size()))) return;
  const int number = free_snapshot_number(folder, 1);
  if (number == 0) {
    dialogs.warn(no_free_name_warning());
    return;
  }
  cursor.wait();
  const Closing closing = copy_screen_to_file(folder, number, capture);
  cursor.normal();
  if (closing.saved) {
    dialogs.report(closing.text);
  } else if (!closing.text.isEmpty()) {
    dialogs.warn(closing.text);
  }
}

}  // namespace kalderino
