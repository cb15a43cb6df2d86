// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "window_logic/link.h"

namespace kalderino {

// A command line that cannot be carried out; the text names the argument and what it allows.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Format { json, csv };
enum class PictureFormat { png, svg, pdf };

struct HelpRequest {};

struct NumbersRequest {
  int function = 0;
  int alpha_deg = 0;
  int n = -1;
  Format format = Format::json;
};

struct PictureRequest {
  Setting setting;
  std::string output;  // a file name as given, or "-" for standard output
  PictureFormat format = PictureFormat::png;
  double scale = 1;    // PNG only: device pixels per pixel of the window
  bool force = false;  // a read-only file of the output's name is replaced too
};

struct SweepRequest {
  std::optional<int> function;  // 1 or 2; none for both (pictures only)
  Format format = Format::csv;
  std::string output = "-";              // a file name, or "-" for standard output
  std::optional<PictureFormat> picture;  // set when the output's ending names a picture
  bool force = false;
};

struct SoundRequest {
  int function = 0;
  int alpha_deg = 0;
  int n = -1;
  bool waveform = false;
  int f1 = 50;
  int seconds = 3;
  std::string output;  // a file name as given, or "-" for standard output
  bool force = false;
};

using Request =
    std::variant<HelpRequest, NumbersRequest, PictureRequest, SweepRequest, SoundRequest>;

// The arguments after the program name. Throws UsageError.
Request parse_arguments(std::span<const std::string_view> args);

std::string_view usage_text();

}  // namespace kalderino
