// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTranslator>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/display_check.h"
#include "app/tform1.h"
#include "model/catalogue.h"
#include "model/escaped_text.h"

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

// The language of --lang, else the first of the desktop's that the program speaks (LANGUAGE
// lists them, most wanted first), else German. False, with the reason said, for a language the
// program does not speak or an option it does not know.
bool choose_language(const QApplication& app) {
  QStringList codes;
  for (const std::string_view code : kalderino::languages())
    codes << QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Fourier series of phase-angle-controlled sine waves."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption lang(
      QStringLiteral("lang"),
      QStringLiteral("Language of the window's texts: %1 (default: the first of the desktop's "
                     "languages that the program speaks, else de).")
          .arg(codes.join(QStringLiteral(", "))),
      QStringLiteral("code"));
  parser.addOption(lang);
  // Qt's own options (-platform, -display) are gone from the arguments by now.
  if (!parser.parse(app.arguments())) {
    std::vector<std::string> arguments;
    for (const QString& argument : app.arguments()) arguments.push_back(argument.toStdString());
    std::fputs(("kalderino: " +
                kalderino::printable(
                    kalderino::shortened_in(parser.errorText().toStdString(), arguments)) +
                "\n")
                   .c_str(),
               stderr);
    return false;
  }
  if (parser.isSet(help)) parser.showHelp(0);
  if (parser.isSet(lang)) {
    if (kalderino::set_language(parser.value(lang).toStdString())) return true;
    std::fputs(("kalderino: --lang takes " + codes.join(QStringLiteral(" or ")).toStdString() +
                ", not \"" +
                kalderino::printable(kalderino::shortened(parser.value(lang).toStdString())) +
                "\"\n")
                   .c_str(),
               stderr);
    return false;
  }
  std::vector<std::string> wanted;
  for (const QString& tag : QLocale::system().uiLanguages()) wanted.push_back(tag.toStdString());
  kalderino::set_language(kalderino::preferred_language(wanted));
  return true;
}

QtMessageHandler qt_messages = nullptr;

// While Qt starts, a fatal message (no platform plugin could be loaded, as under a tight memory
// limit) ends the program with one line and status 1, where Qt would abort with a core dump.
void end_on_fatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    qt_messages(type, context, message);
    return;
  }
  std::fputs(("kalderino: cannot start: " +
              kalderino::printable(message.section(QLatin1Char('\n'), 0, 0).toStdString()) + "\n")
                 .c_str(),
             stderr);
  std::_Exit(1);
}

// Where memory runs out inside Qt (its threads, its icon and settings caches), Qt lets the
// exception go; the program ends with one line rather than an abort. Any other exception left
// uncaught is a fault of the program and keeps the abort, and with it the core dump.
void end_when_memory_runs_out() {
  try {
    if (const std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    std::fputs("kalderino: not enough memory to go on\n", stderr);
    std::_Exit(1);
  } catch (...) {
  }
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto problem = kalderino::control_character_variable(environ)) {
    std::fputs(("kalderino: " + *problem + "\n").c_str(), stderr);
    return 1;
  }
  std::set_terminate(end_when_memory_runs_out);
  // Under a file-size limit (ulimit -f) a file that grows beyond it must fail with EFBIG, not
  // end the program: the sound output's shared memory file alone asks for 64 MiB, and a
  // snapshot reports the error like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  // Checked before Qt starts: without a display it aborts with a core dump.
  auto display =
      std::make_unique<kalderino::DisplayCheck>(kalderino::display_environment(argc, argv));
  if (const auto& problem = display->problem()) {
    std::fputs((*problem + "\n").c_str(), stderr);
    return 1;
  }
  qt_messages = qInstallMessageHandler(end_on_fatal);
  QApplication app(argc, argv);
  qInstallMessageHandler(qt_messages);
  display.reset();
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (const auto problem = kalderino::screen_ratio_problem(screen->name().toStdString(),
                                                             screen->devicePixelRatio())) {
      std::fputs((*problem + "\n").c_str(), stderr);
      return 1;
    }
  }
  // QApplication has set the C locale from the environment; numbers are formatted by the
  // program itself and must keep their point.
  std::setlocale(LC_NUMERIC, "C");
  QGuiApplication::setDesktopFileName(QStringLiteral("de.kalderino.Kalderino"));
  if (!choose_language(app)) return 2;
  // Qt's own texts (the scroll bar's menu, the dialogs' buttons) speak the window's language,
  // whatever the desktop's; without the translations installed they stay English.
  QTranslator qt_texts;
  if (qt_texts.load(QLocale(QString::fromUtf8(kalderino::language())), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt_texts);

  const QString transcript = qEnvironmentVariable("KALDERINO_TEST_DIALOG_TRANSCRIPT");
  DialogTranscript dialogs(transcript);
  if (!transcript.isEmpty()) app.installEventFilter(&dialogs);

  kalderino::TForm1 form;
  form.show();
  return app.exec();
}
