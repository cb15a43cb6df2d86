// SPDX-License-Identifier: GPL-3.0-or-later
// The exporter's command line read in-process: what each argument list asks for, and the one
// line that a refused one gets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_args.h"
#include "model/catalogue.h"

namespace kalderino {
namespace {

using Args = std::vector<std::string>;

// The views borrow the characters of `args`, so they hold only as long as the caller's list does.
// No program name is passed: the first element is the command itself. A refusal leaves as a
// UsageError, which nothing catches in the tests that expect acceptance, so it fails them.
Request parse(const Args& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  return parse_arguments(views);
}

// The message of a refused argument list, or "accepted".
std::string refusal(const Args& args) {
  // Only UsageError counts as a refusal; another exception escapes and fails the test instead of
  // being compared with a message. The word returned at the end equals no message in the table, so
  // a list that is accepted by mistake shows up as a mismatch.
  try {
    parse(args);
  } catch (const UsageError& e) {
    return e.what();
  }
  return "accepted";
}

// The left list is taken by value, so a shared beginning such as `picture` stays as it is for the
// next row: its 7 strings plus {"--output", "a.png"} give a new list of 9. Args is only an alias
// of a std type, so argument-dependent lookup does not search this namespace; the operator must be
// declared before its uses.
Args operator+(Args a, const Args& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Whole requests are compared, not single fields, so a row also checks that the options it leaves
// out have their defaults. The expected requests are copies of one another with a field or two
// changed, which keeps visible what each option adds.
TEST(Arguments, ValuesFollowTheOptionOrAnEqualsSign) {
  PictureRequest picture;
  // The values stand in the order of --function, --alpha, --n, --harmonics, --view, --form and
  // --scheme. They are positional, so a member put between them shifts the rest.
  picture.setting = {1, 90, 5, true, View::spectrum, SpectrumForm::re_im, 2};
  picture.output = "a.svg";
  picture.format = PictureFormat::svg;
  // Copied once the setting is complete, so `print` differs from `picture` only in name, format
  // and scale. `english` below is copied from `picture` and not from here, which leaves its scale
  // at the default.
  PictureRequest print = picture;
  print.output = "a.png";
  print.format = PictureFormat::png;
  // 1.75 is 7/4 and exact in binary, so comparing with == is sound here.
  print.scale = 1.75;
  // The function is left at its default, and the rows with --function both must equal that: the
  // default therefore means both curves. `named_dash` sets it to 1 for the row that asks for one.
  SweepRequest curves;
  curves.output = "curves.pdf";
  curves.picture = PictureFormat::pdf;
  PictureRequest english = picture;
  english.language = "en";
  // The word --format is used up as the file name here. It must not also act as an option, so the
  // format stays at its default.
  SweepRequest named_dash;
  named_dash.function = 1;
  named_dash.output = "--format";
  SweepRequest english_curves = curves;
  english_curves.language = "en";
  // The -1 is what a request holds when --n is absent, and JSON what it holds without --format. A
  // later row gives --n -1 in so many words and expects the same -1, so the request does not tell
  // the two apart.
  NumbersRequest english_numbers{2, 0, -1, Format::json};
  english_numbers.language = "en";
  // Besides the spellings, the rows fix defaults and tolerances. The sound row without --f1 and
  // --seconds expects 50 and 3, the third picture row gives the options in another order, and
  // T.WAV shows that the ending is accepted in capitals too.
  const std::vector<std::pair<Args, Request>> cases = {
      {{"picture", "--view", "spectrum", "--form", "re-im", "--function", "1", "--alpha", "90",
        "--n", "5", "--harmonics", "--scheme", "2", "--output", "a.svg"},
       picture},
      {{"picture", "--view=spectrum", "--form=re-im", "--function=1", "--alpha=90", "--n=5",
        "--harmonics", "--scheme=2", "--output=a.svg"},
       picture},
      // Leading zeros are decimal, not octal.
      {{"picture", "--output", "a.svg", "--scheme", "02", "--n", "05", "--alpha", "090",
        "--function", "1", "--harmonics", "--form", "re-im", "--view", "spectrum"},
       picture},
      // A screen scaled to 175 %, for print.
      {{"picture", "--view=spectrum", "--form=re-im", "--function=1", "--alpha=90", "--n=5",
        "--harmonics", "--scheme=2", "--output=a.png", "--scale=1.75"},
       print},
      {{"picture", "--view=spectrum", "--form=re-im", "--function=1", "--alpha=90", "--n=5",
        "--harmonics", "--scheme=2", "--output=a.svg", "--lang", "en"},
       english},
      {{"numbers", "--function", "2", "--alpha", "0"}, NumbersRequest{2, 0, -1, Format::json}},
      {{"numbers", "--lang=en", "--function", "2", "--alpha", "0"}, english_numbers},
      {{"numbers", "--function", "1", "--alpha", "180", "--n", "-1", "--format", "csv"},
       NumbersRequest{1, 180, -1, Format::csv}},
      {{"sweep", "--function", "both", "--output", "curves.pdf"}, curves},
      {{"sweep", "--function", "both", "--output", "curves.pdf", "--lang", "en"}, english_curves},
      // The next argument is the value, whatever it looks like.
      {{"sweep", "--function", "1", "--output", "--format"}, named_dash},
      {{"sound", "--function", "2", "--alpha", "45", "--output", "-"},
       SoundRequest{2, 45, -1, false, 50, 3, "-", false}},
      {{"sound", "--function", "1", "--alpha", "30", "--n", "7", "--waveform", "--f1", "400",
        "--seconds", "60", "--output", "T.WAV", "--force"},
       SoundRequest{1, 30, 7, true, 400, 60, "T.WAV", true}},
  };
  for (const auto& [args, expected] : cases) {
    // EXPECT_TRUE reports only that the comparison was false; the trace adds which list it was.
    SCOPED_TRACE(testing::PrintToString(args));
    EXPECT_TRUE(parse(args) == expected);
  }
}

TEST(Arguments, HelpIsOfTheCommandItFollows) {
  // std::get throws when the request is of another kind, so a --help that is overlooked fails the
  // test. The lambda's plain `auto` return drops references, so the text is handed out by value
  // and does not point into the temporary request.
  const auto help = [](const Args& args) { return std::get<HelpRequest>(parse(args)).text; };
  const std::string program = help({"--help"});
  for (const char* word : {"numbers", "picture", "sweep", "sound", "Exit status"})
    EXPECT_THAT(program, testing::HasSubstr(word));
  // The second list has no --output, which is otherwise refused as missing. Help must therefore
  // win over the check for required options, and -h must work like --help.
  for (const Args& args :
       {Args{"picture", "--help"}, Args{"picture", "--view", "function", "-h"}}) {
    const std::string picture = help(args);
    for (const char* word : {"Usage: kalderino-export picture", "--view", "--scheme", "--scale"})
      EXPECT_THAT(picture, testing::HasSubstr(word));
    // Options of the sound and the name of another command: finding one would mean that the help
    // of the whole program was printed in place of the command's own.
    for (const char* word : {"--seconds", "--waveform", "sweep"})
      EXPECT_THAT(picture, testing::Not(testing::HasSubstr(word)));
  }
  EXPECT_THAT(help({"sound", "--help"}), testing::HasSubstr("--seconds"));
}

// Today's table of refused argument lists; each message is one line that names the argument.
std::string repeated(const std::string& text, int times) {
  // Copies whole strings, where std::string(n, c) can repeat a single byte only.
  // repeated("\xc3\xa4", 81) is 81 code points in 162 bytes, which the rows about the length limit
  // need.
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Messages are compared in full, so wording, quotes and order count. Where a list has several
// faults, the row also fixes which one is reported: in `numbers --function --alpha 9` the bad
// value of --function wins over the stray 9 and the missing --alpha.
TEST(Arguments, RefusedWithOneLineNamingTheArgument) {
  // Complete except for --output, so a row that adds options gets its refusal from those, and the
  // bare list gets "--output is required". `sound` below is built the same way.
  const Args picture = {"picture", "--view", "function", "--function", "1", "--alpha", "30"};
  // Every language that po/LINGUAS lists besides German, which is always there.
  std::string codes;
  // Builds the set as the parser prints it: "de" and "en" would give "{de,en}". The opening brace
  // comes with the first code, so the result is well formed only for a list that is not empty. The
  // order must be that of languages().
  for (const std::string_view code : languages())
    codes += (codes.empty() ? "{" : ",") + std::string(code);
  codes += "}";
  const Args sound = {"sound", "--function", "2", "--alpha", "45", "--n", "9"};
  // Range rows use the nearest whole number outside, such as 181, 31, -2 and 61. The limit of 80
  // is tried from both sides: 80 two-byte letters stay whole, 81 are cut. For the long unknown
  // option the two dashes count, which leaves 78 of the 300 letters. The literal "\xc2\x9b" is
  // split from "31m" because a hex escape takes in all hex digits that follow it.
  const std::vector<std::pair<Args, std::string>> cases = {
      {{}, "no command given; use numbers, picture, sweep or sound (see --help)"},
      {{"draw"}, "The following argument was not expected: draw"},
      {{"numbers", "--function", "3", "--alpha", "0"}, "--function: Value 3 not in range 1 to 2"},
      {{"numbers", "--function", "1", "--alpha", "181"},
       "--alpha: Value 181 not in range 0 to 180"},
      // Whole numbers are written as such and nothing else.
      {{"numbers", "--function", "1", "--alpha", "4.5"}, "--alpha: '4.5' is not a whole number"},
      {{"numbers", "--function", "1", "--alpha", " 9"}, "--alpha: ' 9' is not a whole number"},
      {{"numbers", "--function", "1", "--alpha", "+9"}, "--alpha: '+9' is not a whole number"},
      {{"numbers", "--function", "1", "--alpha", "9.0"}, "--alpha: '9.0' is not a whole number"},
      {{"numbers", "--function", "1", "--alpha", "0x9"}, "--alpha: '0x9' is not a whole number"},
      {{"numbers", "--function", "1", "--alpha", "9", "--n", "31"},
       "--n: Value 31 not in range -1 to 30"},
      {{"numbers", "--function", "1", "--alpha", "9", "--n", "-2"},
       "--n: Value -2 not in range -1 to 30"},
      {{"numbers", "--function", "1", "--alpha", "9", "--format", "xml"},
       "--format: xml not in {json,csv}"},
      {{"numbers", "--function", "1"}, "--alpha is required"},
      {{"numbers", "--function", "1", "--alpha"}, "--alpha: 1 required DEG missing"},
      // The value of --function is "--alpha", which is no number.
      {{"numbers", "--function", "--alpha", "9"}, "--function: '--alpha' is not a whole number"},
      {{"numbers", "--function", "1", "--function", "2", "--alpha", "9"},
       "--function: At Most 1 required but received 2"},
      {{"numbers", "--function", "1", "--alpha", "9", "--view", "function"},
       "The following arguments were not expected: function --view"},
      {{"picture", "--view", "plot", "--function", "1", "--alpha", "30", "--output", "a.png"},
       "--view: plot not in {function,even-odd,spectrum,power}"},
      {{"picture", "--view", "spectrum", "--function", "1", "--alpha", "30", "--form", "polar",
        "--output", "a.png"},
       "--form: polar not in {cos-sin,amplitude-phase,re-im,magnitude-phase}"},
      {picture + Args{"--form", "re-im", "--output", "a.png"}, "--form: only with --view spectrum"},
      {picture + Args{"--scheme", "3", "--output", "a.png"},
       "--scheme: Value 3 not in range 0 to 2"},
      {picture + Args{"--output", "a.bmp"},
       "--output: 'a.bmp' is not allowed; use a file name ending in .png, .svg or .pdf, or - for "
       "standard output"},
      // A value is a value, even when it looks like a switch.
      {picture + Args{"--output", "-h"},
       "--output: '-h' is not allowed; use a file name ending in .png, .svg or .pdf, or - for "
       "standard output"},
      {picture + Args{"--output", "a.png", "--format", "svg"},
       "--format: 'svg' does not match the ending of 'a.png'"},
      {picture, "--output is required"},
      {picture + Args{"--harmonics", "yes", "--output", "a.png"},
       "The following argument was not expected: yes"},
      // Vectors have no pixels to multiply; a PNG has 1 to 8 times the window's.
      {picture + Args{"--output", "a.svg", "--scale", "2"},
       "--scale: only for a PNG picture; SVG and PDF are drawn as vectors"},
      {picture + Args{"--output", "-", "--format", "pdf", "--scale", "3"},
       "--scale: only for a PNG picture; SVG and PDF are drawn as vectors"},
      {picture + Args{"--output", "a.png", "--scale", "9"}, "--scale: Value 9 not in range 1 to 8"},
      {picture + Args{"--output", "a.png", "--scale", "0"}, "--scale: Value 0 not in range 1 to 8"},
      // Between 1 and 4 only the steps a screen is scaled by; others are not baked for the page.
      {picture + Args{"--output", "a.png", "--scale", "1.3"},
       "--scale: '1.3' is not 1..8, 1.25, 1.5, 1.75 or 2.5"},
      {picture + Args{"--output", "a.png", "--scale", "1.50"},
       "--scale: '1.50' is not 1..8, 1.25, 1.5, 1.75 or 2.5"},
      // The languages the program speaks, by their codes; the sound has no texts.
      {picture + Args{"--output", "a.png", "--lang", "english"}, "--lang: english not in " + codes},
      {picture + Args{"--output", "a.png", "--lang", "EN"}, "--lang: EN not in " + codes},
      {{"numbers", "--function", "1", "--alpha", "9", "--lang", "en_GB"},
       "--lang: en_GB not in " + codes},
      {sound + Args{"--output", "a.wav", "--lang", "en"},
       "The following arguments were not expected: en --lang"},
      {{"sweep", "--function", "0"}, "--function: 0 not in {1,2,both}"},
      {{"sweep", "--function", "1", "--format", "xls"}, "--format: xls not in {json,csv}"},
      {sound + Args{"--f1", "60", "--output", "a.wav"}, "--f1: 60 not in {50,100,200,400}"},
      {sound + Args{"--f1", "050", "--output", "a.wav", "--f1", "50"},
       "--f1: At Most 1 required but received 2"},
      {sound + Args{"--seconds", "0", "--output", "a.wav"},
       "--seconds: Value 0 not in range 1 to 60"},
      {sound + Args{"--seconds", "61", "--output", "a.wav"},
       "--seconds: Value 61 not in range 1 to 60"},
      {sound + Args{"--seconds", "2.5", "--output", "a.wav"},
       "--seconds: '2.5' is not a whole number"},
      {sound + Args{"--output", "a.mp3"},
       "--output: 'a.mp3' is not allowed; use a file name ending in .wav, or - for standard "
       "output"},
      {sound + Args{"--waveform", "--waveform", "--output", "a.wav"},
       "--waveform: At Most 1 required but received 2"},
      {sound, "--output is required"},
      {{"sound", "--function", "1", "--output", "a.wav"}, "--alpha is required"},
      {{"sweep", "--function", "both"},
       "--function: 'both' only for a picture (--output ending in .png, .svg or .pdf)"},
      {{"sweep", "--function", "both", "--output", "curves.csv"},
       "--function: 'both' only for a picture (--output ending in .png, .svg or .pdf)"},
      {{"sweep", "--function", "1", "--format", "json", "--output", "curves.pdf"},
       "--format: not with a picture; the ending of 'curves.pdf' chooses it"},
      // Control characters of a value are shown as escapes: one line, nothing for the terminal
      // to obey.
      {{"numbers", "--function", "1", "--alpha", "90\n"}, "--alpha: '90\\n' is not a whole number"},
      {{"numbers", "--function", "1", "--alpha", "\x1b[31m9"},
       "--alpha: '\\x1b[31m9' is not a whole number"},
      {picture + Args{"--output", "a\tb\r\x7f.bmp"},
       "--output: 'a\\tb\\r\\x7f.bmp' is not allowed; use a file name ending in .png, .svg or "
       ".pdf, or - for standard output"},
      {{"\xc2\x9b"
        "31m"},
       "The following argument was not expected: \\u009b31m"},
      {{"numbers", "--function", "1", "--alpha", "9", "--n", "\xc3\xa4"},
       "--n: '\xc3\xa4' is not a whole number"},
      // A long value is shown by its first 80 code points, counted before the escapes.
      {{"numbers", "--function", "1", "--alpha", std::string(100000, '9')},
       "--alpha: '" + std::string(80, '9') + "…' is not a whole number"},
      {{"numbers", "--function", "1", "--alpha", "9", "--lang", std::string(100000, 'x')},
       "--lang: " + std::string(80, 'x') + "… not in " + codes},
      {{"numbers", "--function", "1", "--alpha=" + repeated("\x1b", 81)},
       "--alpha: '" + repeated("\\x1b", 80) + "…' is not a whole number"},
      {{"numbers", "--function", "1", "--alpha", "9", "--n", repeated("\xc3\xa4", 80)},
       "--n: '" + repeated("\xc3\xa4", 80) + "' is not a whole number"},
      {{"numbers", "--function", "1", "--alpha", "9", "--n", repeated("\xc3\xa4", 81)},
       "--n: '" + repeated("\xc3\xa4", 80) + "…' is not a whole number"},
      {{"--" + std::string(300, 'q')},
       "The following argument was not expected: --" + std::string(78, 'q') + "…"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    EXPECT_EQ(refusal(args), message);
  }
}

std::string source_file(const std::string& path) {
  // The path is taken from the source folder that the build passes in as a macro, so the test does
  // not depend on the directory it is started in.
  std::ifstream in(std::string(KALDERINO_SOURCE_DIR) + "/" + path);
  // An ASSERT needs a function that returns void, so this one only records the failure and goes on
  // with an empty text.
  EXPECT_TRUE(in) << path;
  // istreambuf_iterator hands over each character, blanks and line ends included; istream_iterator
  // would skip white space, and phrases of several words would no longer be found.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the completion offers for the command line `words`, the last one being completed.
std::set<std::string> completed(const QStringList& words) {
  QProcess bash;
  // bash -c takes the argument after the script as $0, here the completion file, and the words
  // after it as "$@". The script fills the variables that bash sets for a completion. For
  // {"kalderino-export", "pic"} $# is 2, so COMP_CWORD is 1 and points at "pic".
  const QStringList script = {
      "-c",
      "source \"$0\"; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _kalderino_export; "
      "printf '%s\\n' \"${COMPREPLY[@]}\"",
      QString(KALDERINO_SOURCE_DIR) + "/packaging/kalderino-export.bash-completion"};
  // As installed: the program beside its completion on the PATH.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The build's folder goes in front, so that a lookup of the program's name finds this build
  // before an installed one. The old PATH stays behind it for other tools.
  environment.insert("PATH", QFileInfo(KALDERINO_EXPORT).path() + ":" + environment.value("PATH"));
  bash.setProcessEnvironment(environment);
  // Each list element reaches the shell as an argument of its own, even an empty one. A last word
  // "" therefore asks for everything that fits at that place.
  bash.start("bash", script + words);
  // Waiting comes before reading, since the output is complete only when the shell has ended. The
  // result is false after ten seconds, and also when bash could not be started.
  EXPECT_TRUE(bash.waitForFinished(10000));
  EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
  std::set<std::string> out;
  // With an empty COMPREPLY, printf still prints one blank line, so blank lines are dropped and
  // "no offer" becomes an empty set. The set also makes the order of the offers irrelevant.
  for (const QString& line : QString::fromUtf8(bash.readAllStandardOutput()).split('\n'))
    if (!line.isEmpty()) out.insert(line.toStdString());
  return out;
}

TEST(Completion, CompletesAPartialCommandLine) {
  using Words = std::set<std::string>;
  EXPECT_EQ(completed({"kalderino-export", "pic"}), Words{"picture"});
  EXPECT_EQ(completed({"kalderino-export", "picture", "--vi"}), Words{"--view"});
  EXPECT_EQ(completed({"kalderino-export", "picture", "--view", "s"}), Words{"spectrum"});
  // The extra parentheses are for the macro: the preprocessor does not see braces as grouping and
  // would split the set at its commas.
  EXPECT_EQ(completed({"kalderino-export", "sweep", "--function", ""}), (Words{"1", "2", "both"}));
  EXPECT_EQ(completed({"kalderino-export", "picture", "--format", ""}),
            (Words{"png", "svg", "pdf"}));
  // An angle is a free number, so nothing is offered, and the script must still end with status 0,
  // which completed() checks.
  EXPECT_EQ(completed({"kalderino-export", "sound", "--alpha", ""}), Words{});
  // The expected codes come from the program and not from a list here, so a new language needs no
  // change in this test. The sound is left out of the loop because it refuses --lang.
  const std::vector<std::string_view> codes = languages();
  for (const char* command : {"numbers", "picture", "sweep"})
    EXPECT_EQ(completed({"kalderino-export", command, "--lang", ""}),
              Words(codes.begin(), codes.end()))
        << command;
  // Filtered from the same codes, so another language whose code begins with e is expected as
  // well. emplace is needed because a string_view turns into a string only explicitly.
  Words starting_with_e;
  for (const std::string_view code : codes)
    if (code.starts_with('e')) starting_with_e.emplace(code);
  EXPECT_EQ(completed({"kalderino-export", "picture", "--lang", "e"}), starting_with_e);
}

// The completion, the manual page and the README offer the parser's words, so that none of
// them can fall behind it.
TEST(Completion, ManualAndReadmeKnowTheParsersWords) {
  const std::string manual = source_file("packaging/kalderino-export.1");
  const std::string readme = source_file("README.md");
  const auto roff = [](std::string word) {
    // Puts a backslash before each hyphen, as the manual page's source writes them: "--view"
    // becomes "\-\-view". The step of 2 passes the new backslash and its hyphen; with a smaller
    // one the same hyphen would be found again without end.
    for (std::size_t at = 0; (at = word.find('-', at)) != std::string::npos; at += 2)
      word.insert(at, "\\");
    return word;
  };
  std::set<std::string> commands;
  // The entry with an empty name holds the options that are valid before a command. It is checked
  // like the others but does not go into `commands`.
  for (const auto& [command, options] : command_words()) {
    SCOPED_TRACE(command);
    if (!command.empty()) commands.insert(command);
    QStringList line = {"kalderino-export"};
    if (!command.empty()) line << QString::fromStdString(command);
    // A lone "-" as the last word is the beginning of every option, so the whole list comes back.
    // Comparing sets finds an option too many as well as one that is missing.
    const std::set<std::string> offered = completed(line << "-");
    EXPECT_EQ(offered, std::set<std::string>(options.begin(), options.end()));
    for (const std::string& option : options) {
      EXPECT_THAT(manual, testing::HasSubstr(roff(option))) << option;
      // The manual has to name --help too; the README need not.
      if (option != "--help") {
        EXPECT_THAT(readme, testing::HasSubstr(option)) << option;
      }
    }
  }
  // An empty word right after the program's name offers the commands and --help together. --help
  // is taken out, so that what remains can be compared with the parser's commands.
  std::set<std::string> offered = completed({"kalderino-export", ""});
  offered.erase("--help");
  EXPECT_EQ(offered, commands);
  // How a value that looks like an option is read, as the parser reads it above.
  EXPECT_THAT(manual, testing::HasSubstr("the next argument is that value, whatever it looks"));
}

}  // namespace
}  // namespace kalderino
