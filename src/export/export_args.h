// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "window_logic/link.h"

namespace kalderino {

// A command line that cannot be carried out: one line that names the argument, with every
// control character of a value shown as an escape.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Format { json, csv };
enum class PictureFormat { png, svg, pdf };

struct HelpRequest {
  std::string text;  // of the program, or of the command that --help follows
  bool operator==(const HelpRequest&) const = default;
};

struct NumbersRequest {
  int function = 0;
  int alpha_deg = 0;
  int n = -1;
  Format format = Format::json;
  std::string language = "de";  // of the captions
  bool operator==(const NumbersRequest&) const = default;
};

struct PictureRequest {
  Setting setting;
  std::string output;  // a file name as given, or "-" for standard output
  PictureFormat format = PictureFormat::png;
  double scale = 1;             // PNG only: device pixels per pixel of the window
  bool force = false;           // a read-only file of the output's name is replaced too
  std::string language = "de";  // of the picture's texts
  bool operator==(const PictureRequest&) const = default;
};

struct SweepRequest {
  std::optional<int> function;  // 1 or 2; none for both (pictures only)
  Format format = Format::csv;
  std::string output = "-";                // a file name, or "-" for standard output
  std::optional<PictureFormat> picture{};  // set when the output's ending names a picture
  bool force = false;
  std::string language = "de";  // of the picture's texts
  bool operator==(const SweepRequest&) const = default;
};

// How long a tone may be, in seconds.
inline constexpr int kMinSeconds = 1;
inline constexpr int kMaxSeconds = 60;

struct SoundRequest {
  int function = 0;
  int alpha_deg = 0;
  int n = -1;
  bool waveform = false;
  int f1 = 50;
  int seconds = 3;
  std::string output;  // a file name as given, or "-" for standard output
  bool force = false;
  bool operator==(const SoundRequest&) const = default;
};

using Request =
    std::variant<HelpRequest, NumbersRequest, PictureRequest, SweepRequest, SoundRequest>;

// The arguments after the program name. Throws UsageError.
Request parse_arguments(std::span<const std::string_view> args);

// The words of the command line as the parser knows them: each command with the long names of
// its options, and under "" the program's own options.
std::map<std::string, std::vector<std::string>> command_words();

}  // namespace kalderino
