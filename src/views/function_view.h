// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "model/fourier.h"
#include "model/program_state.h"
#include "views/canvas.h"
#include "views/palette.h"

namespace kalderino {

// Draws the function view of function n from the last preparation and returns the caption
// for L_Fkt_text (the view stays free of widgets; the caller shows the text).
std::string funktion_zeichnen(Canvas& c, const ProgramState& s, const FourierModel& m,
                              const Palette& p, int n);

// Whether the picture has a distortion factor: at 180° the waveform vanishes, so there is no
// fundamental to relate the harmonics to.
inline bool has_distortion(const ProgramState& s) { return s.position != kMaxPosition; }

// The distortion factor as the caption shows it: "k2 = 53.6 %", or the words that say there is
// none.
std::string distortion_caption(const ProgramState& s, const FourierModel& m);

// The caption of function n after the last preparation: title, distortion factor, RMS value.
std::string function_caption(const ProgramState& s, const FourierModel& m, int n);

}  // namespace kalderino
