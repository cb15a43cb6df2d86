// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/catalogue.h"

#include <gtest/gtest.h>

#include <tuple>

#include <string>
#include <vector>

namespace kalderino {
namespace {

// Each test leaves the program speaking German, as every other test expects.
class Catalogue : public testing::Test {
 protected:
  void TearDown() override { set_language("de"); }
};

TEST_F(Catalogue, GermanIsTheSourceTextItself) {
  EXPECT_EQ(languages().front(), "de");
  EXPECT_EQ(language(), "de");
  const char* german = "Klirrfaktor  k";
  EXPECT_EQ(tr(german), german);
}

// The expected texts are po/en.po's.
TEST_F(Catalogue, EnglishFromItsFileAndGermanWhereATextHasNone) {
  ASSERT_TRUE(set_language("en"));
  EXPECT_EQ(language(), "en");
  EXPECT_STREQ(tr("Klirrfaktor  k"), "Distortion factor  k");
  EXPECT_STREQ(tr("<--- GLEICHANTEIL"), "<--- DC COMPONENT");
  EXPECT_STREQ(tr("Deutsch"), "English");
  EXPECT_EQ(language_name("de"), "Deutsch");
  EXPECT_EQ(language_name("en"), "English");
  EXPECT_EQ(language_name("xx"), "xx");
  // The two ends of the byte order of the msgids.
  EXPECT_STREQ(tr("\n\nals Datei  >>"), "\n\nas the file  >>");
  EXPECT_STREQ(tr("Zündwinkel"), "Firing angle");
  EXPECT_STREQ(tr("kein Eintrag"), "kein Eintrag");
  EXPECT_STREQ(tr(""), "");
}

// A count takes the form of its number: one degree, but 0, 2 and 180 degrees.
TEST_F(Catalogue, PluralFormsByTheNumber) {
  for (const auto& [language, one, many] :
       {std::tuple{"de", " Grad", " Grad"}, std::tuple{"en", " degree", " degrees"}}) {
    ASSERT_TRUE(set_language(language));
    EXPECT_STREQ(trn(" Grad", " Grad", 1), one);
    for (const long long n : {0LL, 2LL, 180LL, -1LL}) EXPECT_STREQ(trn(" Grad", " Grad", n), many);
  }
  // German's own forms where the catalogue has none.
  EXPECT_STREQ(trn("Tag", "Tage", 1), "Tag");
  EXPECT_STREQ(trn("Tag", "Tage", 2), "Tage");
}

TEST_F(Catalogue, AnUnknownLanguageChangesNothing) {
  ASSERT_TRUE(set_language("en"));
  for (const char* code : {"fr", "", "EN", "en_GB", "deutsch"}) {
    EXPECT_FALSE(set_language(code)) << code;
    EXPECT_EQ(language(), "en") << code;
  }
  EXPECT_TRUE(set_language("de"));
  EXPECT_STREQ(tr("Klirrfaktor  k"), "Klirrfaktor  k");
}

TEST(PreferredLanguage, FirstOfTheUsersLanguagesThatTheProgramSpeaks) {
  struct Case {
    std::vector<std::string> wanted;
    const char* chosen;
  };
  const Case cases[] = {
      {{}, "de"},
      {{"fr"}, "de"},
      {{"fr", "en"}, "en"},                    // LANGUAGE=fr:en
      {{"fr_FR.UTF-8", "en_GB.UTF-8"}, "en"},  // locale names
      {{"fr-FR", "en-US", "de-DE"}, "en"},     // a browser's navigator.languages
      {{"de-AT", "en"}, "de"},
      {{"EN"}, "en"},
      {{"C", "en@quot"}, "en"},
      {{"english", "de"}, "de"},  // a word is not a code
  };
  for (const Case& c : cases) {
    EXPECT_EQ(preferred_language(c.wanted), c.chosen)
        << (c.wanted.empty() ? std::string("(none)") : c.wanted.front());
  }
  // One language at a time, as the page asks for each of a list of any length.
  EXPECT_EQ(spoken_language("EN-gb"), "en");
  EXPECT_EQ(spoken_language("de_AT.UTF-8"), "de");
  EXPECT_EQ(spoken_language("fr-FR"), "");
  EXPECT_EQ(spoken_language(""), "");
}

}  // namespace
}  // namespace kalderino
