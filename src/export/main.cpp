// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "export/export_args.h"
#include "export/export_numbers.h"
#include "export/export_picture.h"
#include "export/export_sound.h"
#include "export/interruption.h"
#include "export/output_file.h"
#include "model/catalogue.h"
#include "model/escaped_text.h"

namespace {

using namespace kalderino;

constexpr int kWriteFailed = 1;
constexpr int kBadArguments = 2;

void complain(const std::string& message) {
  std::fputs(("kalderino-export: " + message + "\n").c_str(), stderr);
}

// Turns the failure of writing `output` into the complaint and the exit status: a full disk or
// a closed pipe must not pass for success.
std::string failure_text(const std::string& output, const std::string& failure) {
  return (output == "-" ? std::string("cannot write to standard output")
                        : "cannot write '" + printable(shortened(output)) + "'") +
         ": " + failure;
}

int reported(const std::string& output, const std::optional<std::string>& failure) {
  if (!failure) return 0;
  complain(failure_text(output, *failure));
  return kWriteFailed;
}

int print(std::string_view text) { return reported("-", write_output("-", text)); }

// Qt looks into the session's runtime folder as it starts (for nothing a picture needs), and
// where there is none that is ours (cron, root without a login, sudo) it warns and makes a
// lasting one in the temporary folder. A private empty one stands in for it while Qt starts
// and goes as soon as it has, so that little can leave it behind.
class RuntimeFolderWhileQtStarts {
 public:
  RuntimeFolderWhileQtStarts() : before_(qgetenv("XDG_RUNTIME_DIR")) {
    struct stat own {};
    if (!before_.isEmpty() && ::stat(before_.constData(), &own) == 0 && S_ISDIR(own.st_mode) &&
        own.st_uid == ::geteuid() && (own.st_mode & 07777) == 0700)
      return;
    const SignalsHeld held;
    folder_.emplace(QDir::tempPath() + QStringLiteral("/kalderino-export-XXXXXX"));
    if (!folder_->isValid()) return;
    const QByteArray path = QFile::encodeName(folder_->path());
    remove_folder_on_interruption(path.constData());
    qputenv("XDG_RUNTIME_DIR", path);
  }
  ~RuntimeFolderWhileQtStarts() {
    if (!folder_) return;
    const SignalsHeld held;
    remove_folder_on_interruption(nullptr);
    folder_.reset();
    if (before_.isNull())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", before_);
  }
  RuntimeFolderWhileQtStarts(const RuntimeFolderWhileQtStarts&) = delete;
  RuntimeFolderWhileQtStarts& operator=(const RuntimeFolderWhileQtStarts&) = delete;

 private:
  QByteArray before_;
  std::optional<QTemporaryDir> folder_;
};

// Every failure comes back as a result and is reported in one line; Qt's own warnings (an
// image it could not allocate) would only add lines to that.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt's start and its first font lookup do not all survive a shortage of memory: on Debian 13
// they end the program with a segmentation fault where an allocation fails. They take about
// 3 MiB of address space there; unless several times that is free (a limit such as ulimit -v
// may leave less), the run stops with the shortage line before them, as at any other shortage.
constexpr std::size_t kRoomToStart = std::size_t{16} << 20;

bool room_to_start() {
  void* room = ::mmap(nullptr, kRoomToStart, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  ::munmap(room, kRoomToStart);
  return true;
}

// Runs `write` with the Qt that drawing needs and reports its failure for `output`.
template <typename Write>
int run_picture(const std::string& output, char* program, const Write& write) {
  if (!room_to_start()) throw std::bad_alloc();
  // Pictures need fonts, not a display: whatever the environment names, a display that is not
  // there (cron, ssh) must not stop them.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quiet);
  // Qt sees only the program name: the options are ours.
  int qt_argc = 1;
  char* qt_argv[] = {program, nullptr};
  std::optional<QGuiApplication> app;
  {
    const RuntimeFolderWhileQtStarts runtime_folder;
    app.emplace(qt_argc, qt_argv);
  }
  // Qt has set the C locale from the environment; keep the numeric part neutral as the window does.
  std::setlocale(LC_NUMERIC, "C");
  return reported(output, write());
}

// A descriptor 0, 1 or 2 that the caller closed would be the number of the next file opened
// (Qt opens some on start), and what is meant for the terminal would land in that file. Each
// closed one is taken by /dev/null; returns whether standard output was closed.
bool occupy_closed_standard_descriptors() {
  bool output_closed = false;
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    output_closed = output_closed || fd == STDOUT_FILENO;
    ::open("/dev/null", O_RDWR);  // the lowest free number: this one
  }
  return output_closed;
}

// Where the request's result goes: a file name, or "-" for standard output.
std::string output_of(const Request& request) {
  if (const auto* r = std::get_if<PictureRequest>(&request)) return r->output;
  if (const auto* r = std::get_if<SweepRequest>(&request)) return r->output;
  if (const auto* r = std::get_if<SoundRequest>(&request)) return r->output;
  return "-";
}

// The binary data the request sends to standard output unasked ("a PNG picture"), if any: on
// a terminal its bytes are of no use, and some of them would steer it.
std::optional<std::string> unforced_binary_output(const Request& request) {
  if (output_of(request) != "-") return std::nullopt;
  const auto* picture = std::get_if<PictureRequest>(&request);
  if (picture && !picture->force && picture->format != PictureFormat::svg)
    return std::string("a ") + (picture->format == PictureFormat::png ? "PNG" : "PDF") + " picture";
  if (const auto* r = std::get_if<SoundRequest>(&request); r && !r->force) return "a WAV sound";
  return std::nullopt;
}

// The language of the texts the request writes; German for one that writes none.
std::string_view language_of(const Request& request) {
  if (const auto* r = std::get_if<NumbersRequest>(&request)) return r->language;
  if (const auto* r = std::get_if<PictureRequest>(&request)) return r->language;
  if (const auto* r = std::get_if<SweepRequest>(&request)) return r->language;
  return "de";
}

// The line that reports a shortage of memory, made before anything can run short.
std::string shortage_line = "kalderino-export: not enough memory\n";

// Qt's PDF writer finishes its page in the painter's destructor, where a shortage of memory
// cannot be caught; it ends the program here instead of by abort, as any exception that is let
// out would.
[[noreturn]] void on_terminate() {
  std::string_view line = "kalderino-export: internal error\n";
  try {
    throw;
  } catch (const std::bad_alloc&) {
    line = shortage_line;
  } catch (...) {
  }
  remove_leftovers_now();
  ::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(kWriteFailed);
}

int carry_out(const Request& request, char* program) {
  set_language(language_of(request));
  if (const auto* r = std::get_if<HelpRequest>(&request)) return print(r->text);
  if (const auto* r = std::get_if<NumbersRequest>(&request)) return print(numbers_text(*r));
  if (const auto* r = std::get_if<SweepRequest>(&request)) {
    if (r->picture) return run_picture(r->output, program, [&] { return write_sweep_picture(*r); });
    return reported(r->output, write_output(r->output, sweep_text(*r), r->force));
  }
  if (const auto* r = std::get_if<SoundRequest>(&request))
    return reported(r->output, write_output(r->output, wav_file(*r), r->force));
  const auto& picture = *std::get_if<PictureRequest>(&request);
  return run_picture(picture.output, program, [&] { return write_picture(picture); });
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto problem = control_character_variable(environ)) {
    complain(*problem);
    return kBadArguments;
  }
  std::set_terminate(on_terminate);
  const bool output_closed = occupy_closed_standard_descriptors();
  remove_leftovers_on_interruption();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  Request request;
  try {
    request = parse_arguments(args);
  } catch (const UsageError& e) {
    complain(e.what());
    return kBadArguments;
  }
  const std::string output = output_of(request);
  if (output == "-" && output_closed) {
    complain("standard output is closed");
    return kWriteFailed;
  }
  if (const auto binary = unforced_binary_output(request); binary && ::isatty(STDOUT_FILENO)) {
    complain("will not write " + *binary +
             " to a terminal; redirect standard output to a file or a pipe, or give --force");
    return kBadArguments;
  }
  const auto* picture = std::get_if<PictureRequest>(&request);
  shortage_line =
      "kalderino-export: " +
      failure_text(output, picture ? not_enough_memory(picture->scale) : "not enough memory") +
      "\n";
  try {
    return carry_out(request, argv[0]);
  } catch (const std::bad_alloc&) {
    std::fputs(shortage_line.c_str(), stderr);
    return kWriteFailed;
  }
}
