// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "model/program_state.h"
#include "model/real.h"

namespace kalderino {

// Everything one preparation leaves behind for the views.
struct FourierModel {
  Coefficients a_n{}, b_n{};
  Coefficients A_n{}, phi_n{};                            // sine form, phase in degrees
  Coefficients c_re_n{}, c_im_n{}, c_abs_n{}, c_phi_n{};  // complex form, phase in degrees
  Samples harm{};
  std::array<Samples, kCoefficients> einzelkurven{};
  Samples psum{};
  Real ps_min = 0.0L, ps_max = 0.0L;
  Real f_eff = 0.0L;
  Real k1 = 0.0L, k2 = 0.0L;  // distortion factors in percent, from the harmonics 1..30
  // The distortion factor of the prepared function over all harmonics, in percent, unrounded:
  // the power of the harmonics from 2 on is what the RMS value leaves beside the mean and
  // the fundamental.
  Real k_exact = 0.0L;
  Real dphi = 0.0L, phi = 0.0L;
  std::string titel, k_text, eff_text;
};

// The decimals that the caption strip prints of k and of F eff.
inline constexpr int kDistortionDecimals = 1;
inline constexpr int kEffDecimals = 4;

// Which distortion factor belongs to waveform type t: k1 to the unipolar, k2 to the bipolar.
inline Real& distortion_of(FourierModel& m, int t) { return t == 1 ? m.k1 : m.k2; }
inline Real distortion_of(const FourierModel& m, int t) { return t == 1 ? m.k1 : m.k2; }

struct Harmonic {
  Real a = 0.0L, b = 0.0L;
};

// a[n] and b[n] of waveform type t (1 or 2) for any n >= 1 by the closed formulas: a tone
// without aliasing needs every harmonic below half the sample rate, far beyond the 30 that a
// preparation keeps. For n up to 30 these are the preparation's values to the last bit. The
// caller handles the 180-degree position, where alpha is pi only up to rounding.
Harmonic closed_form_harmonic(int t, int n, Real alpha);

// The one entry point: coefficients, harmonics 0..summind, partial sum, extremes, captions.
void fkt_berechnen(FourierModel& m, const ProgramState& s, int nr);

// One harmonic k of waveform type t over the sample grid; recomputes the coefficient set.
void harm_berechnen(FourierModel& m, const ProgramState& s, int t, int k);

// Amplitude/phase and complex forms of coefficient n.
void koeff_umrechnen(FourierModel& m, int n);

}  // namespace kalderino
