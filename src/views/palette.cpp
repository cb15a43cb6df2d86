// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/palette.h"

#include <array>

namespace kalderino {

namespace {

// Keeps the colour schemes in a constant table, where an entry's position is its scheme number,
// and switches the program to one of them. A lookup hands out a reference into that table;
// applying a scheme copies the entry into the caller's palette, so the two stay independent
// afterwards.
constexpr std::array<Palette, kSchemes> kSchemeTable{{
    // coloured on white
    {.farbe_vg = clBlack,
     .farbe_ps = clFuchsia,
     .farbe_fkt = clRed,
     .farbe_einzel = clNavy,
     .farbe_eff = clBlue,
     .farbe_spek1 = clNavy,
     .farbe_spek2 = clRed,
     .farbe_gu1 = clRed,
     .farbe_gu2 = clBlue,
     .farbe_gu3 = clPurple,
     .farbe_gu4 = clGreen,
     .background = clWhite},
    // coloured on black
    {.farbe_vg = clWhite,
     .farbe_ps = clFuchsia,
     .farbe_fkt = clYellow,
     .farbe_einzel = clAqua,
     .farbe_eff = clAqua,
     .farbe_spek1 = clLime,
     .farbe_spek2 = clYellow,
     .farbe_gu1 = clRed,
     .farbe_gu2 = clAqua,
     .farbe_gu3 = clFuchsia,
     .farbe_gu4 = clLime,
     .background = clBlack},
    // black on white, for print-outs and projectors
    {.farbe_vg = clBlack,
     .farbe_ps = clBlack,
     .farbe_fkt = clBlack,
     .farbe_einzel = clBlack,
     .farbe_eff = clBlack,
     .farbe_spek1 = clBlack,
     .farbe_spek2 = clBlack,
     .farbe_gu1 = clBlack,
     .farbe_gu2 = clBlack,
     .farbe_gu3 = clBlack,
     .farbe_gu4 = clBlack,
     .background = clWhite},
}};

}  // namespace

// The cast turns a negative s into a huge index, so at() throws std::out_of_range for -1 just as
// it does for 3.
const Palette& scheme(int s) { return kSchemeTable.at(static_cast<std::size_t>(s)); }

void apply_scheme(int s, ProgramState& state, Palette& palette, Canvas& canvas) {
  // This lookup stands first because it throws on a bad s, which leaves state, palette and canvas
  // as they were.
  palette = scheme(s);
  select_scheme(state, s);
  canvas.WindowColor = palette.background;
  canvas.Font.Color = palette.farbe_vg;
}

}  // namespace kalderino
