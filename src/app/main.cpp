// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <memory>

#include "app/display_check.h"
#include "app/tform1.h"

namespace {

// Where a test that drives the program from outside, by keyboard, reads what the message
// dialogs said; only a test sets the variable.
class DialogTranscript final : public QObject {
 public:
  explicit DialogTranscript(const QString& path) : path_(path) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* box = qobject_cast<const QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show) {
      QFile file(path_);
      if (file.open(QIODevice::Append)) {
        file.write(
            ("=== " + box->windowTitle() + QLatin1Char('\n') + box->text() + QLatin1Char('\n'))
                .toUtf8());
      }
    }
    return false;
  }

 private:
  QString path_;
};

}  // namespace

int main(int argc, char** argv) {
  // Checked before Qt starts: without a display it aborts with a core dump.
  auto display = std::make_unique<kalderino::DisplayCheck>(kalderino::display_environment());
  if (const auto& problem = display->problem()) {
    std::fputs((*problem + "\n").c_str(), stderr);
    return 1;
  }
  QApplication app(argc, argv);
  display.reset();
  // QApplication has set the C locale from the environment; numbers are formatted by the
  // program itself and must keep their point.
  std::setlocale(LC_NUMERIC, "C");
  QGuiApplication::setDesktopFileName(QStringLiteral("de.kalderino.Kalderino"));
  // The whole window speaks German, so Qt's own texts (the scroll bar's menu) do too, whatever
  // the user's language; without the translations installed they stay English.
  QTranslator qt_german;
  if (qt_german.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt_german);

  const QString transcript = qEnvironmentVariable("KALDERINO_TEST_DIALOG_TRANSCRIPT");
  DialogTranscript dialogs(transcript);
  if (!transcript.isEmpty()) app.installEventFilter(&dialogs);

  kalderino::TForm1 form;
  form.show();
  return app.exec();
}
