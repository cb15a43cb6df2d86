// SPDX-License-Identifier: GPL-3.0-or-later
// kalderino-texts, the tool that makes po/ into the program's table: what a translator's file
// may hold, and a message naming file and line for what it may not.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kalderino {
namespace {

namespace fs = std::filesystem;

// Runs the tool as a separate process on a small folder written for the test, and judges it by its
// exit status and its text alone. Each test hands the contents of LINGUAS and of one po file to
// make_texts, which builds the folder, starts the tool and returns either the table or the
// message. The tests then look for fragments in that text, so they fix the form of single entries
// but not the rest of the table.
struct ToolRun {
  int status;
  std::string output;  // the generated table, or the message on standard error
};

ToolRun make_texts(const std::string& linguas, const std::string& po) {
  // A folder of each test's own: ctest runs the tests of this file side by side.
  const fs::path dir = fs::path(testing::TempDir()) /
                       testing::UnitTest::GetInstance()->current_test_info()->name();
  // The cases of one test share its name and so its folder; clearing it keeps a table or message
  // of the run before from being read as this one's.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "LINGUAS") << linguas;
  // The file is xx.po whatever LINGUAS names, so a list with "yy" leads to a file that does not
  // exist.
  std::ofstream(dir / "xx.po") << po;
  const fs::path out = dir / "texts.cpp", err = dir / "err";
  const std::string command = std::string(KALDERINO_TEXTS_TOOL) + " " + dir.string() + " " +
                              out.string() + " 2>" + err.string();
  // system() gives a wait status, not the exit code: exit 1 arrives as 256 on Linux, hence
  // WEXITSTATUS below.
  const int status = std::system(command.c_str());
  std::ifstream in(WEXITSTATUS(status) == 0 ? out : err);
  std::ostringstream text;
  text << in.rdbuf();
  return {WEXITSTATUS(status), text.str()};
}

constexpr const char* kHeader = "msgid \"\"\nmsgstr \"Language: xx\\n\"\n\n";

TEST(MakeTexts, TakesTranslatedEntriesAndLeavesOutUntranslatedAndFuzzyOnes) {
  const ToolRun r =
      make_texts("# comment\nxx\n", std::string(kHeader) +
                                        "#. note\nmsgid \"Klang\"\nmsgstr \"Son\"\n\n"
                                        "msgid \"\"\n\"zwei \\\"Zeilen\\\"\\n\"\n\"hier\"\n"
                                        "msgstr \"deux\\n\"\n\"ici\\t\"\n\n"
                                        "msgid \"Ton\"\nmsgstr \"\"\n\n"
                                        "#, fuzzy\nmsgid \"Ton ein\"\nmsgstr \"Son\"\n\n"
                                        "#~ msgid \"alt\"\n#~ msgstr \"vieux\"\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("{\"Klang\",\n     \"Son\"}"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("{\"zwei \\\"Zeilen\\\"\\nhier\",\n     \"deux\\nici\\u0009\"}"),
            std::string::npos)
      << r.output;
  // The quotes around "Ton" belong to the search, which therefore does not match "Ton ein";
  // "Language" would show that the header had become an entry.
  for (const char* left_out : {"\"Ton\"", "\"Ton ein\"", "alt", "Language"})
    EXPECT_EQ(r.output.find(left_out), std::string::npos) << left_out;
  EXPECT_NE(r.output.find("{\"xx\", kEntries0}"), std::string::npos);
}

TEST(MakeTexts, TakesPluralFormsUnderGermansRule) {
  const ToolRun r = make_texts(
      "xx", "msgid \"\"\nmsgstr \"Language: xx\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n"
            "msgid \" Grad\"\nmsgid_plural \" Grad\"\nmsgstr[0] \" degree\"\nmsgstr[1] \" degrees\"\n\n"
            "msgid \"Tag\"\nmsgid_plural \"Tage\"\nmsgstr[0] \"day\"\nmsgstr[1] \"\"\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("{\" Grad\",\n     \" degree\",\n     \" degrees\"}"), std::string::npos)
      << r.output;
  // Without every form the text stays German.
  EXPECT_EQ(r.output.find("\"day\""), std::string::npos) << r.output;
}

TEST(MakeTexts, RefusesWhatItCannotTakeWithFileAndLine) {
  struct Case {
    const char* linguas;
    std::string po;
    const char* message;
  };
  const std::string h = kHeader;
  // Line numbers count from the header's three lines: msgstr[2] is the fourth line after them, so
  // 7, and the second "Klang" follows msgid, msgstr and a blank, so 7 too.
  const Case cases[] = {
      {"xx", h + "msgctxt \"Menü\"\nmsgid \"Klang\"\nmsgstr \"Son\"\n", "xx.po:4: not understood"},
      {"xx", h + "msgid \"Klang\"\nmsgid_plural \"Klänge\"\nmsgstr[0] \"Son\"\nmsgstr[2] \"x\"\n",
       "xx.po:7: not understood"},
      // A rule of plural forms other than German's would pick the wrong form.
      {"xx", h + "msgid \"Klang\"\nmsgid_plural \"Klänge\"\nmsgstr[0] \"Son\"\nmsgstr[1] \"Sons\"\n",
       "xx.po: plural forms need the header"},
      {"xx",
       "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);\\n\"\n\n"
       "msgid \"Klang\"\nmsgid_plural \"Klänge\"\nmsgstr[0] \"Son\"\nmsgstr[1] \"Sons\"\n",
       "xx.po: plural forms need the header"},
      {"xx", h + "msgid \"Klang\"\nmsgstr \"Son\"\n\nmsgid \"Klang\"\nmsgstr \"Bruit\"\n",
       "xx.po:7: msgid given twice"},
      {"xx", h + "msgid \"Klang\nmsgstr \"Son\"\n", "xx.po:4: expected a quoted string"},
      {"xx", h + "msgid \"Kl\\ang\"\nmsgstr \"Son\"\n", "xx.po:4: unknown escape"},
      {"de", h, "\"de\" is not a language code"},
      {"yy", h, "cannot read"},
  };
  for (const Case& c : cases) {
    const ToolRun r = make_texts(c.linguas, c.po);
    // Exactly 1, so that a shell's 127 for a command not found does not pass as a refusal.
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace kalderino
