// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "model/sweep.h"
#include "views/canvas.h"
#include "views/palette.h"

namespace kalderino {

// The characteristic curves over the firing angle 0..180 degrees, a picture as wide and high as
// the window's drawing area (window_size.h): RMS value and amplitude of
// the fundamental on the left axis (0..1, in units of the peak), the distortion factor over
// all harmonics in percent on the right axis, with a legend, for one function or for both.
void kennlinien_zeichnen(Canvas& c, const Palette& p, std::span<const Sweep> sweeps);

}  // namespace kalderino
