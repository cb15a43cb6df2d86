// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>

#include "model/fourier.h"
#include "model/program_state.h"
#include "model/real.h"

namespace kalderino {

// What a resistive load of 1 draws from the supply u(phi) = sin(phi) when the current is the
// prepared waveform itself: RMS values, the powers and the factors between them. The factors
// are ratios of powers or currents that all vanish at 180 degrees, where they have no value.
struct Power {
  Real U = 0.0L;    // the supply's RMS value, 1 / sqrt(2)
  Real I = 0.0L;    // the current's RMS value over the whole waveform
  Real I_0 = 0.0L;  // its mean, in magnitude
  Real I_1 = 0.0L;  // its fundamental's RMS value
  Real P = 0.0L;    // active power
  Real Q_1 = 0.0L;  // the fundamental's reactive power, positive when the fundamental lags
  Real S = 0.0L;    // apparent power U I
  Real D = 0.0L;    // distortion power, what S leaves beside P and Q_1
  std::optional<Real> lambda;     // power factor P / S
  std::optional<Real> cos_phi_1;  // displacement factor
  std::optional<Real> g;          // fundamental content I_1 / I
  std::optional<Real> thd;        // total harmonic distortion of the current, in percent
};

// The power of the function that m was prepared for in state s.
Power power_of(const FourierModel& m, const ProgramState& s);

// The power of one function at every scroll-bar position 0..180.
using PowerCurve = std::array<Power, kMaxPosition + 1>;

// Function nr's, as sweep_of finds it. It depends on nothing else, so it is worked out once, when
// it is first asked for: a step of the firing angle only looks it up.
const PowerCurve& power_curve(int nr);

}  // namespace kalderino
