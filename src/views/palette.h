// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/program_state.h"
#include "views/canvas.h"

namespace kalderino {

// The colours the views take from the chosen scheme; frames and grids are a fixed grey and some
// texts of the spectrum view a fixed black, which no scheme changes. All hold black until the
// window applies its first scheme. The curves over the firing angle (the exporter's
// characteristic curves, the power view) take their colours from the roles below.
struct Palette {
  // Foreground ("Vordergrund"): scales, axes, axis labels and fixed texts of the function, even/odd
  // and curves views; also the canvas's font colour once a scheme is applied.
  TColor farbe_vg = 0;
  TColor farbe_ps = 0;      // the partial sum ("Partialsumme") of the function view and its text
  TColor farbe_fkt = 0;     // the exact waveform ("Funktion") in the function view
  TColor farbe_einzel = 0;  // the single harmonics ("Einzelschwingungen") and their text
  TColor farbe_eff = 0;     // the RMS value ("Effektivwert") line and its label "F eff"
  // Spectrum view: the upper panel and its table column (a[n], A[n], c re[n] or |c[n]|), and the
  // lower panel with its column (b[n], phi[n], c im[n] or the phase).
  TColor farbe_spek1 = 0, farbe_spek2 = 0;
  // Even/odd view ("gerade/ungerade"): F(phi), its mirror image F(-phi), the even part g(phi) and
  // the odd part u(phi).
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
