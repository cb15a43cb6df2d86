// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "views/canvas.h"
#include "views/palette.h"

namespace kalderino {

// What one panel of the even/odd view names: its curve (the top panel also F(-phi), drawn
// beside it) and its symmetries, one or two lines, none for a waveform type without them.
struct EvenOddPanel {
  std::string curve;
  std::string mirrored;
  std::vector<std::string> symmetries;
};

// The three panels, top to bottom, as the view writes them for function n.
std::array<EvenOddPanel, 3> even_odd_panels(const ProgramState& s, int n);

// F(phi), F(-phi), the even and the odd part of function n in three panels. Evaluates the
// waveform itself at whole degrees of the scroll-bar position; uses nothing of the model.
void ger_unger_zeichnen(Canvas& c, const ProgramState& s, const Palette& p, int n);

}  // namespace kalderino
