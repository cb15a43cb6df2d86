#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "app/tform1.h"

namespace {

// Qt aborts with a long message when it finds no display; say it in one line instead.
bool display_available() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  if (!display_available()) {
    std::fputs("kalderino: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n",
               stderr);
    return 1;
  }
  QApplication app(argc, argv);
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

  kalderino::TForm1 form;
  form.show();
  return app.exec();
}
