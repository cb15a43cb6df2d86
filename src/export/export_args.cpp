// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_args.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>

#include "model/program_state.h"
#include "model/real.h"
#include "sound/tone.h"

namespace kalderino {

namespace {

struct Option {
  std::string_view name;
  std::string_view allowed;  // what the value may be; empty for a switch without value
  bool required = false;
};

constexpr Option kFunction{"--function", "1 or 2", true};
constexpr Option kAlpha{"--alpha", "a whole number of degrees 0..180", true};
constexpr Option kN{"--n", "a whole number -1..30", false};
constexpr Option kView{"--view", "function, spectrum or even-odd", true};
constexpr Option kForm{"--form", "cos-sin, amplitude-phase, re-im or magnitude-phase", false};
constexpr Option kHarmonics{"--harmonics", "", false};
constexpr Option kScheme{"--scheme", "0, 1 or 2", false};
constexpr Option kOutput{
    "--output", "a file name ending in .png, .svg or .pdf, or - for standard output", true};
constexpr Option kPictureFormat{"--format", "png, svg or pdf", false};
constexpr Option kScale{"--scale", "a whole number 1..8", false};
constexpr Option kSweepFunction{"--function", "1, 2 or both", true};
constexpr Option kSweepOutput{"--output",
                              "a file name (ending in .png, .svg or .pdf for the picture), or - "
                              "for standard output",
                              false};
constexpr Option kWaveform{"--waveform", "", false};
constexpr Option kF1{"--f1", "50, 100, 200 or 400", false};
constexpr Option kSeconds{"--seconds", "a whole number 1..60", false};
constexpr Option kSoundOutput{"--output", "a file name ending in .wav, or - for standard output",
                              true};
constexpr Option kForce{"--force", "", false};
constexpr Option kNumbersFormat{"--format", "json or csv", false};
constexpr Option kSweepFormat{"--format", "csv or json", false};

constexpr std::array kNumbersOptions{kFunction, kAlpha, kN, kNumbersFormat};
constexpr std::array kPictureOptions{kView,   kForm,   kFunction,      kAlpha, kN,    kHarmonics,
                                     kScheme, kOutput, kPictureFormat, kScale, kForce};
constexpr std::array kSweepOptions{kSweepFunction, kSweepFormat, kSweepOutput, kForce};
constexpr std::array kSoundOptions{kFunction, kAlpha,   kN,           kWaveform,
                                   kF1,       kSeconds, kSoundOutput, kForce};

constexpr std::array<std::string_view, 3> kPictureFormats{"png", "svg", "pdf"};  // enum order

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

bool is_help(std::string_view arg) { return arg == "--help" || arg == "-h"; }

bool is_option(std::span<const Option> options, std::string_view arg) {
  return std::any_of(options.begin(), options.end(),
                     [&](const Option& o) { return o.name == arg; });
}

[[noreturn]] void not_allowed(const Option& o, std::string_view value) {
  throw UsageError(std::string(o.name) + ": " + quoted(value) + " is not allowed; use " +
                   std::string(o.allowed));
}

// The options of one command as given, each at most once. Values are checked as they are
// read, in the order the command reads them, so the first complaint is about the first option.
class Given {
 public:
  Given(std::string_view command, std::span<const Option> options,
        std::span<const std::string_view> args)
      : command_(command) {
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (is_help(args[i])) {
        help_ = true;
        return;
      }
      const auto known = std::find_if(options.begin(), options.end(),
                                      [&](const Option& o) { return o.name == args[i]; });
      if (known == options.end()) {
        std::string names;
        for (const Option& o : options) names += (names.empty() ? "" : ", ") + std::string(o.name);
        throw UsageError(std::string(command) + ": unknown argument " + quoted(args[i]) +
                         "; allowed are " + names);
      }
      if (values_.contains(known->name))
        throw UsageError(std::string(known->name) + " is given twice");
      std::string_view value;
      if (!known->allowed.empty()) {
        // The next argument is the value whatever it looks like ("--output -h" names a file);
        // only another option of the command means the value was forgotten.
        if (i + 1 == args.size() || is_option(options, args[i + 1]))
          throw UsageError(std::string(known->name) + ": value missing; use " +
                           std::string(known->allowed));
        value = args[++i];
      }
      values_.emplace(known->name, value);
    }
  }

  bool wants_help() const { return help_; }

  bool has(const Option& o) const {
    if (o.required && !values_.contains(o.name))
      throw UsageError(std::string(command_) + ": " + std::string(o.name) + " is required; use " +
                       std::string(o.allowed));
    return values_.contains(o.name);
  }

  int whole_number(const Option& o, int lowest, int highest, int absent = 0) const {
    if (!has(o)) return absent;
    const std::string_view v = values_.at(o.name);
    int result = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), result);
    if (error != std::errc() || end != v.data() + v.size() || result < lowest || result > highest)
      not_allowed(o, v);
    return result;
  }

  // The index of the value among the names.
  template <std::size_t N>
  int choice(const Option& o, const std::array<std::string_view, N>& names, int absent) const {
    if (!has(o)) return absent;
    const std::string_view v = values_.at(o.name);
    const auto it = std::find(names.begin(), names.end(), v);
    if (it == names.end()) not_allowed(o, v);
    return static_cast<int>(it - names.begin());
  }

  std::string_view text(const Option& o) const { return has(o) ? values_.at(o.name) : ""; }

 private:
  std::string_view command_;
  bool help_ = false;
  std::map<std::string_view, std::string_view> values_;
};

Format format_of(const Given& g, const Option& o, Format absent) {
  static constexpr std::array<std::string_view, 2> kNames{"json", "csv"};  // in enum order
  return static_cast<Format>(g.choice(o, kNames, static_cast<int>(absent)));
}

bool ends_with_ignoring_case(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), s.end() - suffix.size(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

// The picture format the name's ending names, if any.
std::optional<PictureFormat> picture_format_of(std::string_view name) {
  const auto ending = std::find_if(
      kPictureFormats.begin(), kPictureFormats.end(),
      [&](std::string_view f) { return ends_with_ignoring_case(name, "." + std::string(f)); });
  if (ending == kPictureFormats.end()) return std::nullopt;
  return static_cast<PictureFormat>(ending - kPictureFormats.begin());
}

// The function, firing angle and n of a setting, the same options in every command.
void read_setting(const Given& g, int& function, int& alpha_deg, int& n) {
  function = g.whole_number(kFunction, 1, 2);
  alpha_deg = g.whole_number(kAlpha, 0, kMaxPosition);
  n = g.whole_number(kN, -1, kMaxHarmonic, -1);
}

Request numbers(std::span<const std::string_view> args) {
  const Given g("numbers", kNumbersOptions, args);
  if (g.wants_help()) return HelpRequest{};
  NumbersRequest r;
  read_setting(g, r.function, r.alpha_deg, r.n);
  r.format = format_of(g, kNumbersFormat, Format::json);
  return r;
}

Request picture(std::span<const std::string_view> args) {
  const Given g("picture", kPictureOptions, args);
  if (g.wants_help()) return HelpRequest{};
  PictureRequest r;
  Setting& s = r.setting;
  s.view = static_cast<View>(g.choice(kView, kViewNames.names, 0));
  if (g.has(kForm) && s.view != View::spectrum)
    throw UsageError("--form: only with --view spectrum");
  s.form = static_cast<SpectrumForm>(g.choice(kForm, kSpectrumFormNames.names, 0));
  read_setting(g, s.function, s.alpha, s.n);
  s.harmonics = g.has(kHarmonics);
  s.scheme = g.whole_number(kScheme, 0, 2);
  r.output = std::string(g.text(kOutput));
  const int named = g.choice(kPictureFormat, kPictureFormats, -1);
  if (r.output == "-") {
    r.format = named < 0 ? PictureFormat::png : static_cast<PictureFormat>(named);
  } else {
    const auto ending = picture_format_of(r.output);
    if (!ending) not_allowed(kOutput, r.output);
    r.format = *ending;
    if (named >= 0 && named != static_cast<int>(r.format))
      throw UsageError("--format: '" + std::string(kPictureFormats[named]) +
                       "' does not match the ending of " + quoted(r.output));
  }
  r.scale = g.whole_number(kScale, 1, 8, 1);
  // SVG and PDF are vectors: they have no pixels to multiply.
  if (r.scale != 1 && r.format != PictureFormat::png)
    throw UsageError("--scale: only for a PNG picture; SVG and PDF are drawn as vectors");
  r.force = g.has(kForce);
  return r;
}

Request sweep(std::span<const std::string_view> args) {
  const Given g("sweep", kSweepOptions, args);
  if (g.wants_help()) return HelpRequest{};
  SweepRequest r;
  static constexpr std::array<std::string_view, 3> kFunctions{"both", "1", "2"};  // by number
  const int function = g.choice(kSweepFunction, kFunctions, 0);
  if (function != 0) r.function = function;
  if (g.has(kSweepOutput)) r.output = std::string(g.text(kSweepOutput));
  if (r.output != "-") r.picture = picture_format_of(r.output);
  if (r.picture && g.has(kSweepFormat))
    throw UsageError("--format: not with a picture; the ending of " + quoted(r.output) +
                     " chooses it");
  r.format = format_of(g, kSweepFormat, Format::csv);
  if (!r.function && !r.picture)
    throw UsageError(
        "--function: 'both' only for a picture (--output ending in .png, .svg or "
        ".pdf)");
  r.force = g.has(kForce);
  return r;
}

Request sound(std::span<const std::string_view> args) {
  const Given g("sound", kSoundOptions, args);
  if (g.wants_help()) return HelpRequest{};
  SoundRequest r;
  read_setting(g, r.function, r.alpha_deg, r.n);
  r.waveform = g.has(kWaveform);
  r.f1 = g.whole_number(kF1, 0, kFundamentals.back(), kFundamentals.front());
  if (std::find(kFundamentals.begin(), kFundamentals.end(), r.f1) == kFundamentals.end())
    not_allowed(kF1, g.text(kF1));
  r.seconds = g.whole_number(kSeconds, 1, 60, 3);
  r.output = std::string(g.text(kSoundOutput));
  if (r.output != "-" && !ends_with_ignoring_case(r.output, ".wav"))
    not_allowed(kSoundOutput, r.output);
  r.force = g.has(kForce);
  return r;
}

}  // namespace

Request parse_arguments(std::span<const std::string_view> args) {
  if (args.empty())
    throw UsageError("no command given; use numbers, picture, sweep or sound (see --help)");
  if (is_help(args.front())) return HelpRequest{};
  const std::string_view command = args.front();
  const auto rest = args.subspan(1);
  if (command == "numbers") return numbers(rest);
  if (command == "picture") return picture(rest);
  if (command == "sweep") return sweep(rest);
  if (command == "sound") return sound(rest);
  throw UsageError("unknown command " + quoted(command) +
                   "; use numbers, picture, sweep or sound (see --help)");
}

std::string_view usage_text() {
  return R"(Usage: kalderino-export COMMAND [OPTIONS]

Numbers, pictures and sounds of KALDERINO without its window.

Commands:
  numbers --function 1|2 --alpha DEG [--n N] [--format json|csv]
      The coefficients in all forms (n = 0..30), distortion factor, RMS value,
      extremes of the partial sum, the caption texts and, last, k_exact.
      Default format: json.
  picture --view function|spectrum|even-odd [--form FORM] --function 1|2
          --alpha DEG [--n N] [--harmonics] [--scheme 0|1|2] --output FILE|-
          [--format png|svg|pdf] [--scale S] [--force]
      The window's drawing area (751 x 714 pixels) with its caption strip.
      FILE ending in .png: pixels as in the window; .svg: the same as vectors;
      .pdf: the same vectors on a page of the picture's size at 96 dpi.
      --scale S (PNG only, 1..8, default 1) draws S times as many pixels each
      way, lines and texts at that resolution, e.g. for print.
      The file appears only when it is complete; a regular file of that name
      is replaced, a read-only one only with --force. With --output - the
      picture goes to standard output as --format says (default png).
      FORM (spectrum only): cos-sin (default), amplitude-phase, re-im,
      magnitude-phase.
  sweep --function 1|2|both [--format csv|json] [--output FILE|-] [--force]
      alpha_deg, f_eff, k, a_0, A_1, phi_1 and k_exact for every firing angle
      0..180, to standard output or FILE. Default format: csv.
      FILE ending in .png, .svg or .pdf: the characteristic curves as a
      picture (RMS value, A_1 and k over the firing angle), for function 1,
      2 or both.
  sound --function 1|2 --alpha DEG [--n N] [--waveform] [--f1 HZ]
        [--seconds S] --output FILE|- [--force]
      The tone of the window's sound button as a WAV file (16-bit PCM,
      44100 Hz, mono): the partial sum 1..n, or with --waveform the waveform
      itself with every harmonic below 22050 Hz, without the mean, at a fixed
      peak of half full scale; silent for n = -1 and 0 and at 180 degrees.
      HZ is the fundamental, 50 (default), 100, 200 or 400; S the length in
      whole seconds, 1..60 (default 3). FILE must end in .wav; it appears only
      when complete, like the pictures.

k is the distortion factor of the window (harmonics 1..30, one decimal);
k_exact takes in every harmonic, from the RMS value and the fundamental.

Options:
  --function 1|2   1: unipolar, 2: bipolar waveform
  --alpha DEG      firing angle in whole degrees, 0..180
  --n N            upper index of the partial sum, -1..30 (default -1: none)
  --harmonics      also draw every harmonic 0..n
  --scheme S       0 colours on white (default), 1 colours on black,
                   2 black on white
  --force          replace a read-only file of the output's name too
  -h, --help       show this text

Real numbers are written with 21 significant digits and '.' as decimal point.
Exit status: 0 done, 1 the output could not be written, 2 bad arguments.
)";
}

}  // namespace kalderino
