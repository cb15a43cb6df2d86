// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "model/fourier.h"
#include "views/canvas.h"
#include "views/palette.h"

namespace kalderino {

// The line spectrum of the last preparation in the form the two flags select, with the
// coefficient table as its last step. decimal_separator is the user's, for the phase column.
void spektrum_zeichnen(Canvas& c, const FourierModel& m, const Palette& p, bool form_cos,
                       bool form_reell, std::string_view decimal_separator);

}  // namespace kalderino
