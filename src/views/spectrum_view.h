// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/fourier.h"
#include "model/picture_names.h"
#include "views/canvas.h"
#include "views/palette.h"

namespace kalderino {

// The line spectrum of the last preparation in the given form, with the coefficient table as
// its last step. decimal_separator is the user's, for the phase column.
void spektrum_zeichnen(Canvas& c, const FourierModel& m, const Palette& p, SpectrumForm form,
                       std::string_view decimal_separator);

// A number as the coefficient table writes it: seven decimals, right-aligned to ten
// characters, and " 0.00" for what counts as zero there.
std::string coefficient_text(Real v);

// One row of the coefficient table, its two texts as the picture prints them, and their
// numbers alone with the user's decimal separator, for copying.
struct CoefficientRow {
  int n;
  std::string left;
  std::string right;  // the lower panel's coefficient, or the note on the direct component
  std::string left_number;
  std::string right_number;  // empty beside the note
  Real upper;                // the upper panel's coefficient, which `left` prints
};

// The coefficient table of the spectrum view as texts, for a reader that cannot see the
// picture and for copying its numbers.
struct CoefficientTable {
  std::string left_head, right_head;
  // The two quantities with their units, "a [ n ]" or "phi [ n ] in °".
  std::string left_quantity, right_quantity;
  std::vector<CoefficientRow> rows;
};

// The table that spektrum_zeichnen prints for the same arguments, text for text.
CoefficientTable coefficient_table(const FourierModel& m, SpectrumForm form,
                                   std::string_view decimal_separator);

}  // namespace kalderino
