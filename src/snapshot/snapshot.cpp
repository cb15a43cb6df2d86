#include "snapshot/snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QImageWriter>
#include <cerrno>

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

SnapshotFile write_snapshot(const QDir& folder, int first, const QImage& image) {
  for (int number = first; number <= kSnapshotNumbers; ++number) {
    const QString name = snapshot_name(number);
    // O_EXCL also refuses a symbolic link, dangling or not, so nothing is ever replaced; a name
    // taken since the search is passed over.
    const int fd = ::open(native_path(folder, name).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {SnapshotFile::Status::Failed, name, qt_error_string(errno)};
    }
    QFile file;
    file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    QImageWriter writer(&file, "bmp");
    // RGB32 makes the writer choose 24 bits per pixel whatever format the copy came in.
    bool written = writer.write(image.convertToFormat(QImage::Format_RGB32)) && file.flush();
    QString reason =
        file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    file.close();
    if (written && file.error() != QFileDevice::NoError) {
      written = false;
      reason = file.errorString();
    }
    if (!written) {
      QFile::remove(folder.filePath(name));
      return {SnapshotFile::Status::Failed, name, reason};
    }
    return {SnapshotFile::Status::Saved, name, {}};
  }
  return {SnapshotFile::Status::NoFreeName, {}, {}};
}

QString snapshot_question() {
  return QString::fromUtf8(
      "Möchten Sie die aktuelle Bildschirm- Anzeige\n"
      "\n"
      "  wirklich als  BITMAP- DATEI  abspeichern ?\n"
      "\n"
      "              [ Dateigröße ca. 3-5 MB ] \n"
      "\n");
}

QString no_free_name_warning() {
  return QString::fromUtf8(
      "     Keine freie Nummner für  BITMAP- DATEI  vorhanden.\n"
      "      Alle Nummern von 01 mit 99 sind bereits belegt.\n"
      "\n"
      " Die Bildschirm- Anzeige kann  N I C H T  gespeichert werden.\n"
      "\n"
      "    Abhilfe: Löschen Sie eine nicht mehr benötigte Datei.");
}

QString saved_report(const QString& name) {
  return QString::fromUtf8(
             "Die aktuelle Bildschirm- Anzeige wurde im Verzeichnis mit KALDERINO\n"
             "\n"
             "als Datei  >>") +
         name + QString::fromUtf8("<<  abgespeichert.");
}

QString capture_failed_warning(const QString& reason) {
  return QString::fromUtf8(
             "Die Bildschirm- Anzeige konnte  N I C H T  kopiert werden.\n"
             "\n"
             "Grund: ") +
         reason;
}

QString write_failed_warning(const QString& name, const QString& reason) {
  return QString::fromUtf8("Die Bildschirm- Anzeige konnte  N I C H T  als Datei  >>") + name +
         QString::fromUtf8(
             "<<  gespeichert werden.\n"
             "\n"
             "Grund: ") +
         reason;
}

namespace {

struct Closing {
  bool saved;
  QString text;
};

// The screen copy lives only inside this call, so it is gone before the closing dialog.
Closing copy_screen_to_file(const QDir& folder, int number, ScreenCapture& capture) {
  const Capture shot = capture.grab();
  if (shot.image.isNull()) return {false, capture_failed_warning(shot.error)};
  const SnapshotFile file = write_snapshot(folder, number, shot.image);
  switch (file.status) {
    case SnapshotFile::Status::Saved:
      return {true, saved_report(file.name)};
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
  if (!dialogs.ask(snapshot_question())) return;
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
  } else {
    dialogs.warn(closing.text);
  }
}

}  // namespace kalderino
