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

// One row of the power table: the quantity's name, its symbol and its value as the picture
// prints them, with its unit, or the words that say there is none.
struct PowerRow {
  std::string name;
  std::string symbol;
  std::string value;
  bool has_value = true;
};

// The table's two columns: the supply and the current, and the powers with their factors.
inline constexpr int kPowerRows = 6;
struct PowerTable {
  std::string left_head, right_head;
  std::array<PowerRow, kPowerRows> left, right;
};

// The table that leistungen_zeichnen prints for the power w, text for text.
PowerTable power_table(const Power& w);

}  // namespace kalderino
