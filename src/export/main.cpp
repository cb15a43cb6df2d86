#include <QGuiApplication>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "export/export_args.h"
#include "export/export_numbers.h"
#include "export/export_picture.h"

namespace {

using namespace kalderino;

constexpr int kWriteFailed = 1;
constexpr int kBadArguments = 2;

void complain(const std::string& message) {
  std::fputs(("kalderino-export: " + message + "\n").c_str(), stderr);
}

// A full disk or a closed pipe must not pass for success.
int print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    complain(std::string("cannot write to standard output: ") + std::strerror(errno));
    return kWriteFailed;
  }
  return 0;
}

int run_picture(const PictureRequest& r, char* program) {
  // Pictures need fonts, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees only the program name: the options are ours.
  int qt_argc = 1;
  char* qt_argv[] = {program, nullptr};
  QGuiApplication app(qt_argc, qt_argv);
  // Qt has set the C locale from the environment; keep the numeric part neutral as the window does.
  std::setlocale(LC_NUMERIC, "C");
  if (const auto failure = write_picture(r)) {
    complain("cannot write '" + r.output + "': " + *failure);
    return kWriteFailed;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  Request request;
  try {
    request = parse_arguments(args);
  } catch (const UsageError& e) {
    complain(e.what());
    return kBadArguments;
  }
  if (std::holds_alternative<HelpRequest>(request)) return print(usage_text());
  if (const auto* r = std::get_if<NumbersRequest>(&request)) return print(numbers_text(*r));
  if (const auto* r = std::get_if<SweepRequest>(&request)) return print(sweep_text(*r));
  return run_picture(std::get<PictureRequest>(request), argv[0]);
}
