// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/real.h"

namespace kalderino {

// F(phi), the waveform of type t (1 unipolar, 2 bipolar) fired at alpha: sin phi while current
// flows, from alpha to half a period and, for the bipolar type, again from half a period plus
// alpha to the end of the period; 0 elsewhere. phi lies within one period, 0 ... 2 half_period.
// The angles are in whichever unit the caller samples in (radians on the model's grid, whole or
// half degrees), so that where current starts and stops is decided exactly in that unit; the
// sine of phi comes from the caller, who takes it once for every firing angle.
template <class Angle>
constexpr Real waveform(int t, Angle alpha, Angle phi, Angle half_period, const Real& sine) {
  const bool first_half = alpha <= phi && phi <= half_period;
  const bool second_half = t == 2 && phi >= half_period + alpha;
  return first_half || second_half ? sine : Real{0};
}

}  // namespace kalderino
