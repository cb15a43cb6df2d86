// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "export/export_args.h"
#include "export/export_numbers.h"
#include "export/export_picture.h"
#include "export/export_sound.h"
#include "export/output_file.h"

namespace {

using namespace kalderino;

constexpr int kWriteFailed = 1;
constexpr int kBadArguments = 2;

void complain(const std::string& message) {
  std::fputs(("kalderino-export: " + message + "\n").c_str(), stderr);
}

// Turns the failure of writing `output` into the complaint and the exit status: a full disk or
// a closed pipe must not pass for success.
int reported(const std::string& output, const std::optional<std::string>& failure) {
  if (!failure) return 0;
  complain((output == "-" ? std::string("cannot write to standard output")
                          : "cannot write '" + output + "'") +
           ": " + *failure);
  return kWriteFailed;
}

int print(std::string_view text) { return reported("-", write_output("-", text)); }

// Runs `write` with the Qt that drawing needs and reports its failure for `output`.
template <typename Write>
int run_picture(const std::string& output, char* program, const Write& write) {
  // Pictures need fonts, not a display: whatever the environment names, a display that is not
  // there (cron, ssh) must not stop them.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt looks into the session's runtime folder on start and warns when there is none (cron,
  // root without a login) or it is someone else's (sudo); a private empty one keeps a
  // successful run silent and nothing there is needed.
  const QTemporaryDir runtime_folder;
  if (runtime_folder.isValid())
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_folder.path()));
  // Qt sees only the program name: the options are ours.
  int qt_argc = 1;
  char* qt_argv[] = {program, nullptr};
  QGuiApplication app(qt_argc, qt_argv);
  // Qt has set the C locale from the environment; keep the numeric part neutral as the window does.
  std::setlocale(LC_NUMERIC, "C");
  return reported(output, write());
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
  if (const auto* r = std::get_if<SweepRequest>(&request)) {
    if (r->picture) return run_picture(r->output, argv[0], [&] { return write_sweep_picture(*r); });
    return reported(r->output, write_output(r->output, sweep_text(*r), r->force));
  }
  if (const auto* r = std::get_if<SoundRequest>(&request))
    return reported(r->output, write_output(r->output, wav_file(*r), r->force));
  const auto& picture = *std::get_if<PictureRequest>(&request);
  return run_picture(picture.output, argv[0], [&] { return write_picture(picture); });
}
