// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/number_text.h"

#include <gtest/gtest.h>

#include "model/catalogue.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kalderino {
namespace {

struct FixedCase {
  Real x;
  int w, d;
  const char* text;
};

TEST(Fixed, WorkedExamplesAndEdges) {
  const FixedCase cases[] = {
      {39.9L, 4, 1, "39.9"},
      {5.3L, 4, 1, " 5.3"},
      {0.0L, 4, 1, " 0.0"},
      {100.0L, 4, 1, "100.0"},  // never cut
      {0.5L, 6, 4, "0.5000"},
      {0.0L, 10, 7, " 0.0000000"},
      {0.5L, 10, 7, " 0.5000000"},
      {-0.5L, 10, 7, "-0.5000000"},
      {180.0L, 6, 0, "   180"},  // no decimal point for d = 0
      {-90.0L, 6, 0, "   -90"},
      {1.2L, 8, 5, " 1.20000"},
      {-1.5L, 8, 5, "-1.50000"},
      {0.70710678118654752440L, 6, 4, "0.7071"},
      {9.99995L, 6, 4, "10.0000"},  // carry through every digit
      // 0.125 and 2.5 are exact binary values: a true tie, rounded away from zero.
      {0.125L, 4, 2, "0.13"},
      {-0.125L, 4, 2, "-0.13"},
      {2.5L, 1, 0, "3"},
      {-2.5L, 1, 0, "-3"},
      // 0.15 is not exact in binary, but its 18-digit form 0.150000000000000000 is a tie.
      {0.15L, 3, 1, "0.2"},
      {1234567.0L, 3, 1, "1234567.0"},
      {1e-12L, 10, 7, " 0.0000000"},
      {-1e-12L, 10, 7, "-0.0000000"},
      // A negative zero is zero: the text of +0, no sign and the usual digits.
      {-0.0L, 4, 1, " 0.0"},
      {-0.0L, 8, 5, " 0.00000"},
      {-0.0L, 1, 0, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fixed(c.x, c.w, c.d), c.text)
        << "x=" << static_cast<double>(c.x) << " w=" << c.w << " d=" << c.d;
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const std::pair<Real, long long> cases[] = {{285.5L, 286}, {856.5L, 856}, {2.5L, 2},
                                              {3.5L, 4},     {-2.5L, -2},   {0.49999L, 0},
                                              {-0.5L, 0},    {617.0L, 617}, {46.5000001L, 47}};
  for (const auto& [x, r] : cases) EXPECT_EQ(round_half_even(x), r) << static_cast<double>(x);
}

TEST(IntText, RightAlignedNeverCut) {
  EXPECT_EQ(int_text(5, 2), " 5");
  EXPECT_EQ(int_text(-30, 2), "-30");
  EXPECT_EQ(int_text(30), "30");
}

TEST(PhaseText, NineWideThreeDecimalsWithTheGivenSeparator) {
  EXPECT_EQ(phase_text(-32.4816L, "."), "  -32.482");
  EXPECT_EQ(phase_text(-32.4816L, ","), "  -32,482");
  EXPECT_EQ(phase_text(180.0L, ","), "  180,000");
  EXPECT_EQ(phase_text(5.0L, "."), "    5.000");
  // Arabic and Persian: U+066B, two bytes in UTF-8 but one place in the column.
  EXPECT_EQ(phase_text(-32.4816L, "\u066B"), "  -32\u066B482");
  EXPECT_EQ(phase_text(5.0L, "\u066B"), "    5\u066B000");
}

// Under a German numeric locale printf would write a comma; the texts must not change.
TEST(Fixed, IndependentOfTheProcessLocale) {
  const auto dir = std::filesystem::temp_directory_path() / "kalderino-locales";
  std::filesystem::create_directories(dir);
  const std::string cmd =
      "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0 && !std::filesystem::exists(dir / "de_DE.UTF-8"))
    GTEST_SKIP() << "localedef could not build de_DE.UTF-8";
  setenv("LOCPATH", dir.c_str(), 1);
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");  // the locale really is in force
  EXPECT_EQ(fixed(39.9L, 4, 1), "39.9");
  EXPECT_EQ(fixed(-0.5L, 10, 7), "-0.5000000");
  EXPECT_EQ(phase_text(-32.4816L, "."), "  -32.482");
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
}

// What German speech drops or misreads, in words; each case a text the program writes.
TEST(Spoken, SignsInWordsAndTheLanguagesDecimalSeparator) {
  const struct {
    const char* language;
    const char* text;
    const char* said;
  } cases[] = {
      {"de", "k2 =  1.2 % ,    F2 eff = 0.7070", "k2 gleich 1,2 Prozent, F2 eff gleich 0,7070"},
      {"en", "k2 =  1.2 % ,    F2 eff = 0.7070", "k2 equals 1.2 percent, F2 eff equals 0.7070"},
      {"de", "a [ 01 ] = -0.0008719", "a [ 01 ] gleich minus 0,0008719"},
      // A dash between blanks is a sign of its own, not the minus of a number.
      {"de", "n - 1, F2 ( - phi ), (-2)", "n - 1, F2 ( - phi ), ( minus 2)"},
      {"de", " STROMFLUSS VON   90 ° ...  180°", "STROMFLUSS VON 90 Grad bis 180 Grad"},
      {"en", " 0° <= phi < 360° ", "0 degrees less than or equal to phi less than 360 degrees"},
      // One degree in the singular, a fraction or a lone sign in the plural.
      {"en", "FROM 1 ° ... 180°, 1.5°, 21°, °", "FROM 1 degree to 180 degrees, 1.5 degrees, 21 degrees, degrees"},
      {"de", "VON 1 ° ... 180°", "VON 1 Grad bis 180 Grad"},
      // Arrows point at a caption, which says it all; a point after a word ends a sentence.
      {"de", "n = f / f1 -->", "n gleich f / f1"},
      {"de", "<--- GLEICHANTEIL. n = 0 … 30", "GLEICHANTEIL. n gleich 0 bis 30"},
      {"de", "a[n]·cos(n·phi), n = −30 … 30, n ≥ 1", "a[n] mal cos(n mal phi), n gleich minus 30 bis 30, n größer gleich 1"},
      {"en", "FOR n = 0 ....  30", "FOR n equals 0 to 30"},
      {"de", "", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(set_language(c.language));
    EXPECT_EQ(spoken(c.text), c.said) << c.text;
  }
  set_language("de");
}

}  // namespace
}  // namespace kalderino
