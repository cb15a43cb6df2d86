// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/program_state.h"
#include "views/canvas.h"
#include "views/palette.h"

namespace kalderino {

// F(phi), F(-phi), the even and the odd part of function n in three panels. Evaluates the
// waveform itself at whole degrees of the scroll-bar position; uses nothing of the model.
void ger_unger_zeichnen(Canvas& c, const ProgramState& s, const Palette& p, int n);

}  // namespace kalderino
