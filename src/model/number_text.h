// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "model/real.h"

namespace kalderino {

// Nearest integer, an exact half going to the even neighbour.
long long round_half_even(Real x);

// x rounded to d decimals (halves away from zero, decided on its 18-digit decimal form),
// '.' as separator whatever the locale, right-aligned to at least w characters, never cut.
std::string fixed(Real x, int w, int d);

// A whole number right-aligned to at least w characters.
std::string int_text(long long v, int w = 0);

// "%9.3f" with the user's decimal separator, which the caller passes in.
std::string phase_text(Real x, std::string_view decimal_separator);

// A number as fixed() or phase_text() wrote it, without the blanks that align it, with the
// user's decimal separator: the same digits for a spreadsheet.
inline std::string number_alone(std::string_view printed, std::string_view decimal_separator) {
  std::string out;
  for (const char ch : printed) {
    if (ch == '.')
      out += decimal_separator;
    else if (ch != ' ')
      out += ch;
  }
  return out;
}

// A text of the program as a speech synthesizer should say it, in the chosen language: a
// decimal point between digits becomes the language's decimal separator; "=", "%", "°", "·",
// the comparisons, a range's dots and a minus before a number become words; arrows go, and
// runs of blanks become one blank. A German synthesizer drops or misreads those signs
// ("0.7070" as "null siebentausendsiebzig").
std::string spoken(std::string_view text);

}  // namespace kalderino
