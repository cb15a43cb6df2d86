// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>

#include "snapshot/screen_capture.h"

namespace kalderino {

// The message dialogs of the snapshot; tests answer them without a modal box.
class SnapshotDialogs {
 public:
  virtual ~SnapshotDialogs() = default;
  // False only for the answer No.
  virtual bool ask(const QString& question) = 0;
  virtual void warn(const QString& warning) = 0;
  virtual void report(const QString& report) = 0;
};

class WaitCursor {
 public:
  virtual ~WaitCursor() = default;
  virtual void wait() = 0;
  virtual void normal() = 0;
};

inline constexpr int kSnapshotNumbers = 99;

// "KALDERINO01.BMP" .. "KALDERINO99.BMP".
QString snapshot_name(int number);

// The first number from `first` on whose name holds nothing at all in `folder` (not even a
// dangling link), or 0 when every one is taken.
int free_snapshot_number(const QDir& folder, int first);

struct SnapshotFile {
  enum class Status { Saved, NoFreeName, Failed };
  Status status;
  QString name;   // Saved, Failed
  QString error;  // Failed: why, in the program's language
};

// Writes `image` as an uncompressed 24-bit BMP under the first name from number `first` on
// that can be created afresh; never replaces a file. A failed write leaves no file behind.
SnapshotFile write_snapshot(const QDir& folder, int first, const QImage& image);

// Bytes of the uncompressed 24-bit BMP of a picture this size: the headers, then every row of
// 3 bytes a pixel padded to a multiple of 4.
qint64 bmp_file_size(QSize picture);

// Why creating or writing a file failed, for the system's error number, in the program's
// language.
QString file_error_reason(int error_number);

QString snapshot_question(QSize picture);
QString no_free_name_warning();
QString saved_report(const QDir& folder, const QString& name);
QString capture_failed_warning(const QString& reason);
QString write_failed_warning(const QString& name, const QString& reason);

// The whole click on "Anzeige als BITMAP-DATEI abspeichern": ask, find a free name, copy the
// screen under the wait cursor, write the file, report.
void save_snapshot(const QDir& folder, SnapshotDialogs& dialogs, WaitCursor& cursor,
                   ScreenCapture& capture);

}  // namespace kalderino
