// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_args.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "model/catalogue.h"
#include "model/escaped_text.h"
#include "model/program_state.h"
#include "model/real.h"
#include "raster/baked_glyph_source.h"
#include "sound/tone.h"
#include "views/window_size.h"

namespace kalderino {

namespace {

// Turns a command line into the request of one command, or a request for help, and refuses
// anything else with a UsageError. parse_arguments passes the arguments to parsed, which builds a
// Commands object; its CLI11 options write straight into the request members of that object while
// the library parses. Each value is first checked alone by the validators, then finished applies
// the rules that involve several options and returns a copy of the request. The callbacks refer to
// the Commands object, so it has to stay in place until parsing is over. command_words builds the
// same object just to list its option names.
constexpr NameTable<Format, 2> kFormatNames{{"json", "csv"}};
constexpr NameTable<PictureFormat, 3> kPictureFormatNames{{"png", "svg", "pdf"}};

std::string in_quotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// A minus sign or none, then digits: the library alone would also take " 9", "+9" and "9.0"
// and read "010" as eight. The number goes on to the library in plain digits, so "010" is ten.
CLI::Validator whole_number() {
  return {[](std::string& text) {
            int value = 0;
            const char* end = text.data() + text.size();
            // std::from_chars takes neither leading spaces nor a plus sign and stops at the first
            // character that does not belong to the number. "9.0" therefore stops at the point,
            // before the end, and a number too large for int sets the error; both are refused.
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (text.empty() || error != std::errc() || stop != end)
              return in_quotes(text) + " is not a whole number";
            // The argument is a reference to the option's text, so this rewriting is what later
            // validators and the conversion see: "010" becomes "10" and "-0" becomes "0".
            text = std::to_string(value);
            // For CLI11 an empty result means accepted; any other text is the reason for the
            // refusal.
            return std::string();
          },
          ""};
}

// A whole number, as whole_number() leaves it, of lowest..highest. This refusal and the next are
// worded here rather than by the library, whose wording changes between its versions.
CLI::Validator in_range(int lowest, int highest) {
  return {[lowest, highest](const std::string& text) {
            // std::stoi throws on text without a number or beyond int, so this validator may only
            // follow whole_number(), which has excluded both.
            const int value = std::stoi(text);
            if (value >= lowest && value <= highest) return std::string();
            return "Value " + text + " not in range " + std::to_string(lowest) + " to " +
                   std::to_string(highest);
          },
          ""};
}

// One of `names`.
CLI::Validator member_of(const std::vector<std::string>& names) {
  // The names are captured by value because callers pass temporary vectors, while the validator
  // runs later, during parsing. The comparison is exact, so "PNG" is not "png".
  return {[names](const std::string& text) {
            if (std::find(names.begin(), names.end(), text) != names.end()) return std::string();
            return text + " not in {" + CLI::detail::join(names, ",") + "}";
          },
          ""};
}

// The largest --scale, in whole times the window's pixels.
constexpr int kMaxScale = 8;

// The fractional steps a screen may be scaled by, at which the page draws too, written in the
// fewest digits.
std::vector<std::string> fractional_scales() {
  std::vector<std::string> steps;
  for (const raster::GlyphTable& table : raster::glyph_tables()) {
    const double ratio = table.ratio;
    // Whole ratios are left out since picture_scale accepts 1..kMaxScale on its own.
    if (ratio == std::floor(ratio)) continue;
    std::array<char, 16> digits{};
    // std::to_chars without a precision writes the shortest text that reads back as the same
    // number, such as "1.5". It adds no terminating zero, so the string is built from the start
    // and the returned end.
    steps.emplace_back(digits.data(), std::to_chars(digits.begin(), digits.end(), ratio).ptr);
  }
  return steps;
}

// Every --scale, as the help and a refusal name them: "1..8, 1.25, 1.5, 1.75 or 2.5".
std::string scales_named() {
  const std::vector<std::string> steps = fractional_scales();
  std::string named = "1.." + std::to_string(kMaxScale);
  // The last step is joined with " or ", those before it with a comma. Without fractional steps
  // the text is just the range.
  for (std::size_t i = 0; i < steps.size(); ++i)
    named += (i + 1 < steps.size() ? ", " : " or ") + steps[i];
  return named;
}

// A whole number of 1 to 8, or one of the fractional steps: "1.50" or "2.0" is refused.
CLI::Validator picture_scale() {
  // Both lists are worked out once, when the validator is made, and kept in it.
  return {[steps = fractional_scales(), named = scales_named()](std::string& text) {
            // The fractional steps are compared as text, before the number check would refuse
            // their decimal point. "1.5" passes here, "1.50" matches nothing and is refused on the
            // next line.
            if (std::find(steps.begin(), steps.end(), text) != steps.end()) return std::string();
            // On success whole_number has rewritten the text in place, so "02" goes on as "2" to
            // the range check. On failure it leaves the text alone, and the message quotes what
            // was typed.
            if (!whole_number()(text).empty()) return in_quotes(text) + " is not " + named;
            return in_range(1, kMaxScale)(text);
          },
          ""};
}

template <class Number>
CLI::Option* add_whole(CLI::App& command, const std::string& name, Number& to, int lowest,
                       int highest, const std::string& type, const std::string& help) {
  // CLI11 runs a transform before the checks, so in_range gets the digits that whole_number
  // leaves.
  return command.add_option(name, to, help)
      ->transform(whole_number())
      ->check(in_range(lowest, highest))
      ->type_name(type);
}

// The option of a setting's field that takes a whole number.
CLI::Option* add_whole(CLI::App& command, const SettingField& field, int& to,
                       const std::string& type, const std::string& help) {
  // The limits come from the field itself, as do those named in the help, so the two cannot drift
  // apart.
  return add_whole(command, std::string(field.option), to, field.low, field.high, type, help);
}

// The values of a field as its help names them: "0|1|2".
std::string values_of(const SettingField& field) {
  std::string out;
  // Both ends of the range are included. The separator goes before each value but the first.
  for (int v = field.low; v <= field.high; ++v)
    out += (out.empty() ? "" : "|") + value_text(field, v);
  return out;
}

// The option takes one of `names` and nothing else; its help lists them.
CLI::Option* one_of(CLI::Option* option, const std::vector<std::string>& names) {
  // The check and the list in the help are made from the same names. The option is returned so
  // that callers can go on with required().
  return option->check(member_of(names))->type_name(CLI::detail::join(names, "|"));
}

// An option whose value is one of the table's names, stored as the named value.
template <class Enum, std::size_t N>
CLI::Option* add_choice(CLI::App& command, const std::string& name, Enum& to,
                        const NameTable<Enum, N>& table, const std::string& help) {
  // The result of find is used without a test because member_of has refused unknown names before
  // CLI11 calls the function. The function runs during parsing, after add_choice has returned, so
  // the target and the table must live until then.
  return one_of(
      command.add_option_function<std::string>(
          name, [&to, &table](const std::string& value) { to = *table.find(value); }, help),
      {table.names.begin(), table.names.end()});
}

// The option of a setting's field that takes one of its names.
CLI::Option* add_choice(CLI::App& command, const SettingField& field, Setting& to,
                        const std::string& help) {
  // As with the table above, value_of cannot come back empty for a name that passed the check. The
  // field and the setting are held by reference and must outlive the parsing.
  return one_of(
      command.add_option_function<std::string>(
          std::string(field.option),
          [&to, &field](const std::string& value) { field.set(to, *value_of(field, value)); },
          help),
      {field.names.begin(), field.names.end()});
}

// The language of what a command draws or writes, German unless asked: a script keeps its
// output. The help and the messages stay English.
void add_language(CLI::App& command, std::string& to, const std::string& what) {
  // The codes are views; one_of gets them as strings of its own, so this list may end with the
  // function.
  const std::vector<std::string_view> codes = languages();
  one_of(command.add_option("--lang", to, what + " (default de)"), {codes.begin(), codes.end()});
}

// A switch given twice is refused like any other option given twice.
void add_switch(CLI::App& command, const std::string& name, bool& to, const std::string& help) {
  command.add_flag(name, to, help)->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

// The function, firing angle and n of a setting, the same options in every command.
void add_setting(CLI::App& command, int& function, int& alpha, int& n) {
  // Limits, option names and help texts are all read from the setting's field table, so a changed
  // range there reaches each command that calls this.
  const SettingField& f = setting_field("f");
  const SettingField& a = setting_field("alpha");
  const SettingField& i = setting_field("n");
  // Function and angle have to be given; n may be left out and then keeps the value its request
  // starts with.
  add_whole(command, f, function, values_of(f), "1: unipolar, 2: bipolar waveform")->required();
  add_whole(
      command, a, alpha, "DEG",
      "firing angle in whole degrees, " + std::to_string(a.low) + ".." + std::to_string(a.high))
      ->required();
  add_whole(command, i, n, "N",
            "partial sum up to n, " + std::to_string(i.low) + ".." + std::to_string(i.high) +
                " (default " + std::to_string(i.get(Setting{})) + ": none)");
}

void add_force(CLI::App& command, bool& force) {
  add_switch(command, "--force", force,
             "replace a read-only file of the output's name too; write PNG, PDF or WAV to a "
             "terminal");
}

bool ends_with_ignoring_case(std::string_view s, std::string_view suffix) {
  // Without this test a name shorter than the suffix would make the iterator below point before
  // its beginning.
  if (s.size() < suffix.size()) return false;
  // Only the name's characters are lowered, so the suffix must be given in lower case: "Curve.PNG"
  // matches ".png". The cast is needed because std::tolower is undefined for negative char values,
  // which bytes outside ASCII can be.
  return std::equal(suffix.begin(), suffix.end(), s.end() - suffix.size(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

// The picture format the name's ending names, if any.
std::optional<PictureFormat> picture_format_of(std::string_view name) {
  // Only the very end counts: "a.png.pdf" is a PDF. A name that is nothing but ".png" matches too.
  for (std::string_view format : kPictureFormatNames.names)
    if (ends_with_ignoring_case(name, "." + std::string(format)))
      return kPictureFormatNames.find(format);
  return std::nullopt;
}

// 1..kFunctions as the help names them: "1, 2".
std::string function_list() {
  std::string list = "1";
  for (int f = 2; f <= kFunctions; ++f) list += ", " + std::to_string(f);
  return list;
}

// The raw strings are printed with their line breaks as they stand, here and in the notes below. A
// longer inserted number or list lengthens its line, so breaks have to be adjusted by hand.
std::string program_notes() {
  return "k is the distortion factor of the window (harmonics 1.." + std::to_string(kMaxHarmonic) +
         R"(, one decimal);
k_exact takes in every harmonic, from the RMS value and the fundamental.
Real numbers are written with 21 significant digits and '.' as decimal point.
An option's value may follow as the next argument or after '=' (--alpha=90);
the next argument is the value whatever it looks like: --output -h names a
file "-h", and an option left without its value takes the next option's name.
Exit status: 0 done, 1 the output could not be written, 2 bad arguments.)";
}

std::string picture_notes() {
  return "The window's drawing area, " + std::to_string(kPictureWidth) + " x " +
         std::to_string(kPictureHeight) + R"( pixels, with its caption strip.
FILE ending in .png: pixels as in the window; .svg: the same as vectors;
.pdf: the same vectors on a page of the picture's size at 96 dpi.
Colour schemes: 0 colours on white, 1 colours on black, 2 black on white.
--scale S draws S times as many pixels each way, lines and texts at that
resolution, e.g. for print. The file appears only when it is complete; a
regular file of that name is replaced, a read-only one only with --force.
With --output - the picture goes to standard output as --format says.)";
}

std::string sweep_notes() {
  return R"(alpha_deg, f_eff, k, a_0, A_1, phi_1, k_exact and the power P, Q_1, S, D,
lambda, cos_phi_1 and g as numbers gives it (at )" +
         std::to_string(kMaxPosition) + R"( degrees the last three
empty in CSV, null in JSON) for every firing angle 0..)" +
         std::to_string(kMaxPosition) + R"(, to standard
output or FILE. FILE ending in .png, .svg or .pdf gives the characteristic curves as a
picture (RMS value, A_1 and k over the firing angle), for function )" +
         function_list() + R"( or
both.)";
}

std::string sound_notes() {
  return R"(The partial sum 1..n, or with --waveform the waveform itself with every
harmonic below )" +
         std::to_string(kSampleRate / 2) + R"( Hz, without the mean, at a fixed peak of half full
scale; silent for n = -1 and 0 and at )" +
         std::to_string(kMaxPosition) + R"( degrees. 16-bit PCM, )" + std::to_string(kSampleRate) +
         R"( Hz,
mono. The file appears only when it is complete, like the pictures.)";
}

// "50 (default), 100, 200 or 400 Hz"
std::string fundamental_list() {
  // The first entry is called the default, but the value used without --f1 is the one SoundRequest
  // starts with, so the two have to agree.
  std::string list = std::to_string(kFundamentals.front()) + " (default)";
  for (std::size_t i = 1; i < kFundamentals.size(); ++i)
    list += (i + 1 < kFundamentals.size() ? ", " : " or ") + std::to_string(kFundamentals[i]);
  return list + " Hz";
}

// The program's commands and options, each option writing into its command's request; what
// spans several options is checked after parsing.
struct Commands {
  CLI::App app{"Numbers, pictures and sounds of KALDERINO without its window.", "kalderino-export"};
  NumbersRequest numbers;
  PictureRequest picture;
  SweepRequest sweep;
  SoundRequest sound;
  // The app owns its commands and options; these pointers are only for telling afterwards which
  // command was given and whether an option was.
  CLI::App* numbers_command = nullptr;
  CLI::App* picture_command = nullptr;
  CLI::App* sweep_command = nullptr;
  CLI::App* sound_command = nullptr;
  CLI::Option* form = nullptr;
  CLI::Option* picture_format = nullptr;
  // Kept apart from the picture's own format because for a file the ending decides, and --format
  // is then only compared with it.
  PictureFormat named_format = PictureFormat::png;
  CLI::Option* sweep_format = nullptr;
  // Held as text since it may be "both", which finished_sweep turns into an empty function.
  std::string sweep_function;

  // The options keep references to this object's members, so a Commands object must not be moved
  // once built.
  Commands() {
    // More than one command is refused by the library. None at all is let through, so that
    // finished can answer with a message that names the commands.
    app.require_subcommand(0, 1);
    app.footer(program_notes());

    numbers_command =
        app.add_subcommand("numbers", "coefficients, distortion, RMS value and captions");
    numbers_command->footer(
        "The coefficients in all forms (n = 0.." + std::to_string(kCoefficients - 1) +
        "), distortion factor, RMS value,\n"
        "extremes of the partial sum, the caption texts, k_exact and, last, what a\n"
        "resistive load of 1 draws on the supply sin(phi): U, I, I_0, I_1, P, Q_1,\n"
        "S, D, lambda, cos_phi_1, g and thd_i (in %); at " +
        std::to_string(kMaxPosition) +
        " degrees, where no\n"
        "current flows, the last four are null.");
    add_setting(*numbers_command, numbers.function, numbers.alpha_deg, numbers.n);
    add_choice(*numbers_command, "--format", numbers.format, kFormatNames, "default json");
    add_language(*numbers_command, numbers.language, "the language of the captions");

    CLI::App& p = *(picture_command = app.add_subcommand(
                        "picture", "the window's drawing area as PNG, SVG or PDF"));
    p.footer(picture_notes());
    Setting& s = picture.setting;
    add_choice(p, setting_field("view"), s, "the view to draw")->required();
    const SettingField& form_field = setting_field("form");
    // The option is kept because a --form that repeats the default still counts as given, and only
    // its count shows that.
    form = add_choice(p, form_field, s,
                      "spectrum only; default " + value_text(form_field, form_field.get(s)));
    add_setting(p, s.function, s.alpha, s.n);
    // add_switch writes a bool, which suits the field only as long as it is a plain on or off; the
    // build stops if that changes.
    static_assert(is_switch(setting_field("harm")));
    add_switch(p, std::string(setting_field("harm").option), s.harmonics,
               "also draw every harmonic 0..n");
    const SettingField& scheme = setting_field("scheme");
    add_whole(p, scheme, s.scheme, values_of(scheme),
              "colour scheme (default " + value_text(scheme, scheme.get(s)) + "), see below");
    p.add_option("--output", picture.output, "a file ending in .png, .svg or .pdf, or -")
        ->required()
        ->type_name("FILE|-");
    picture_format = add_choice(p, "--format", named_format, kPictureFormatNames,
                                "the format on standard output (default png)");
    // The transform does all the checking here, since a scale may be a whole number or one of the
    // fractional steps.
    p.add_option("--scale", picture.scale,
                 "PNG only: " + scales_named() + " times the pixels (default 1)")
        ->transform(picture_scale())
        ->type_name("S");
    add_force(p, picture.force);
    add_language(p, picture.language, "the language of the picture's texts");

    CLI::App& w = *(sweep_command = app.add_subcommand(
                        "sweep", "the values of every firing angle, or their curves"));
    w.footer(sweep_notes());
    std::vector<std::string> functions;
    functions.reserve(kFunctions + 1);
    for (int nr = 1; nr <= kFunctions; ++nr) functions.push_back(std::to_string(nr));
    // "both" stands beside the function numbers as one more accepted word; whether it fits the
    // output is decided in finished_sweep.
    functions.emplace_back("both");
    one_of(w.add_option("--function", sweep_function, function_list() + ", or both (pictures only)")
               ->required(),
           functions);
    sweep_format = add_choice(w, "--format", sweep.format, kFormatNames, "default csv");
    // The ending is not checked: one that names no picture format simply means a table.
    w.add_option("--output", sweep.output, "a file, or - (default)")->type_name("FILE|-");
    add_force(w, sweep.force);
    add_language(w, sweep.language, "the language of the picture's texts");

    CLI::App& t = *(sound_command =
                        app.add_subcommand("sound", "the tone of the sound button as a WAV file"));
    t.footer(sound_notes());
    add_setting(t, sound.function, sound.alpha_deg, sound.n);
    add_switch(t, "--waveform", sound.waveform, "the waveform instead of the partial sum");
    std::vector<std::string> fundamentals;
    fundamentals.reserve(kFundamentals.size());
    // The allowed fundamentals are compared as text with what whole_number leaves, so "050" is
    // accepted as "50" and "60" is refused.
    for (const int f1 : kFundamentals) fundamentals.push_back(std::to_string(f1));
    t.add_option("--f1", sound.f1, "fundamental: " + fundamental_list())
        ->transform(whole_number())
        ->check(member_of(fundamentals))
        ->type_name("HZ");
    // The default named in the help is read from a fresh SoundRequest, the same source the option
    // falls back on.
    add_whole(t, "--seconds", sound.seconds, kMinSeconds, kMaxSeconds, "S",
              "the length, " + std::to_string(kMinSeconds) + ".." + std::to_string(kMaxSeconds) +
                  " (default " + std::to_string(SoundRequest{}.seconds) + ")");
    t.add_option("--output", sound.output, "a file ending in .wav, or -")
        ->required()
        ->type_name("FILE|-");
    add_force(t, sound.force);
  }

  // The rules that span options, for the command that was given.
  Request finished() {
    // Called without a filter, this returns the commands found while parsing, at most one here, so
    // looking at the front is enough.
    const std::vector<CLI::App*> given = app.get_subcommands();
    if (given.empty())
      throw UsageError("no command given; use numbers, picture, sweep or sound (see --help)");
    if (given.front() == numbers_command) return numbers;
    if (given.front() == picture_command) return finished_picture();
    if (given.front() == sweep_command) return finished_sweep();
    // A file name must end in .wav in either case of letters; "-" is exempt because standard
    // output has no name to judge by.
    if (sound.output != "-" && !ends_with_ignoring_case(sound.output, ".wav"))
      throw UsageError("--output: " + in_quotes(sound.output) +
                       " is not allowed; use a file name ending in .wav, or - for standard output");
    return sound;
  }

  PictureRequest finished_picture() {
    PictureRequest& r = picture;
    const SettingField& form_field = setting_field("form");
    // Asks whether --form was given, not what it holds, so it is refused with another view even
    // when it names the default.
    if (form->count() > 0 && r.setting.view != *form_field.only_with)
      throw UsageError(std::string(form_field.option) + ": only with " +
                       std::string(setting_field("view").option) + " " +
                       std::string(kViewNames[*form_field.only_with]));
    if (r.output == "-") {
      // Without a name there is no ending to go by, so --format decides, or PNG if it was left
      // out.
      r.format = named_format;
    } else {
      const std::optional<PictureFormat> ending = picture_format_of(r.output);
      if (!ending)
        throw UsageError("--output: " + in_quotes(r.output) +
                         " is not allowed; use a file name ending in .png, .svg or .pdf, or - "
                         "for standard output");
      r.format = *ending;
      // Saying the same twice is allowed: "a.svg" with --format svg passes, with --format png it
      // is refused.
      if (picture_format->count() > 0 && named_format != r.format)
        throw UsageError("--format: " + in_quotes(kPictureFormatNames[named_format]) +
                         " does not match the ending of " + in_quotes(r.output));
    }
    // SVG and PDF are vectors: they have no pixels to multiply.
    if (r.scale != 1 && r.format != PictureFormat::png)
      throw UsageError("--scale: only for a PNG picture; SVG and PDF are drawn as vectors");
    return r;
  }

  SweepRequest finished_sweep() {
    SweepRequest& r = sweep;
    // The option admits only the function numbers and "both", so the conversion cannot fail. For
    // "both" the function stays empty.
    if (sweep_function != "both") r.function = std::stoi(sweep_function);
    // Standard output never gets a picture from this command. For a file, an ending that is no
    // picture format leaves this empty and a table is written.
    if (r.output != "-") r.picture = picture_format_of(r.output);
    // Refused whatever its value, since json and csv describe the table and a picture has none.
    if (r.picture && sweep_format->count() > 0)
      throw UsageError("--format: not with a picture; the ending of " + in_quotes(r.output) +
                       " chooses it");
    // A table holds the values of one function; only the curves can show both at once.
    if (!r.function && !r.picture)
      throw UsageError(
          "--function: 'both' only for a picture (--output ending in .png, .svg or .pdf)");
    return r;
  }
};

Request parsed(std::span<const std::string_view> args) {
  Commands commands;
  // The library reads the arguments from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // In CLI11 the request for help is itself a kind of ParseError. It has to be caught here, or
  // parse_arguments would turn it into a UsageError.
  try {
    commands.app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Of the command it follows, if any.
    return HelpRequest{commands.app.help()};
  }
  // The request is returned by value, so it outlives the Commands object that the options wrote
  // into.
  return commands.finished();
}

}  // namespace

Request parse_arguments(std::span<const std::string_view> args) {
  // An own copy of the arguments for the error path: a message may quote them, and shortened_in is
  // given them together with the message.
  const std::vector<std::string> arguments(args.begin(), args.end());
  try {
    return parsed(args);
  } catch (const CLI::ParseError& e) {
    // Refusals by the library and, below, those from finished take the same way out, so a caller
    // has one type to catch for bad arguments. Other exceptions pass through unchanged.
    throw UsageError(printable(shortened_in(e.what(), arguments)));
  } catch (const UsageError& e) {
    throw UsageError(printable(shortened_in(e.what(), arguments)));
  }
}

std::map<std::string, std::vector<std::string>> command_words() {
  // Nothing is parsed here; building the object is enough to define the commands and options.
  const Commands commands;
  std::map<std::string, std::vector<std::string>> words;
  const auto options = [](const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* o : command.get_options())
      for (const std::string& name : o->get_lnames()) names.push_back("--" + name);
    return names;
  };
  // The empty key holds the options of the program itself, outside any command.
  words[""] = options(commands.app);
  // The empty filter makes this return every command defined. Without an argument it would return
  // those parsed, which are none here.
  for (const CLI::App* command : commands.app.get_subcommands({}))
    words[command->get_name()] = options(*command);
  return words;
}

}  // namespace kalderino
