// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/program_state.h"
#include "views/canvas.h"

namespace kalderino {

struct Palette {
  TColor farbe_vg = 0, farbe_ps = 0, farbe_fkt = 0, farbe_einzel = 0, farbe_eff = 0;
  TColor farbe_spek1 = 0, farbe_spek2 = 0;
  TColor farbe_gu1 = 0, farbe_gu2 = 0, farbe_gu3 = 0, farbe_gu4 = 0;
  TColor background = 0;  // the window colour of the scheme
  bool operator==(const Palette&) const = default;
};

inline constexpr int kSchemes = 3;

// The palette of scheme s (0, 1 or 2).
const Palette& scheme(int s);

// Records the scheme in the state (hg_weiss with it) and sets the roles, the window colour and
// the canvas font colour.
void apply_scheme(int s, ProgramState& state, Palette& palette, Canvas& canvas);

}  // namespace kalderino
