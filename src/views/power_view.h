// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

#include "model/power.h"
#include "views/canvas.h"
#include "views/palette.h"

namespace kalderino {

// The characteristic curves of the power factor, the displacement factor, the fundamental
// content and the active power relative to its value at 0 degrees over the firing angle, from
// the power curve of the shown function, with the firing angle of `position` marked on them,
// and below them the table of the power at that angle.
void leistungen_zeichnen(Canvas& c, const Palette& p, const PowerCurve& curve, int position);

// One row of the power table as the picture prints it: the quantity's name, its symbol, its
// number and the number's unit; a factor without a value has no number.
struct PowerRow {
  std::string name;
  std::string symbol;
  std::string number;
  std::string unit;  // "%" or none

  // The number with its unit, or the words that say there is none.
  std::string value() const;
};

// The table's two columns: the supply and the current, and the powers with their factors.
inline constexpr int kPowerRows = 6;
struct PowerTable {
  std::string left_head, right_head;
  std::array<PowerRow, kPowerRows> left, right;
};

// The table that leistungen_zeichnen prints for the power w, text for text.
PowerTable power_table(const Power& w);

// The power factor, the displacement factor, the fundamental content and the active power of
// w, each with its name, symbol and value as the table prints them: what the curves show at
// the firing angle, for a reader who cannot see them.
std::string power_in_words(const Power& w);

}  // namespace kalderino
