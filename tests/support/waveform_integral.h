// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "model/program_state.h"
#include "model/real.h"

namespace kalderino::testing {

// Independent oracle for the Fourier coefficients: Gauss-Legendre quadrature of the waveform
// itself, never its closed formulas.

inline constexpr int kGaussNodes = 16;

// The firing angle the program takes for a scroll-bar position, which the oracle is asked for.
inline Real alpha_at(int position) {
  ProgramState s;
  init_on_create(s);
  set_position(s, position);
  return s.alpha;
}

struct GaussRule {
  std::array<Real, kGaussNodes> x{}, w{};
};

inline GaussRule make_gauss_rule() {
  GaussRule g;
  for (int i = 0; i < kGaussNodes; ++i) {
    Real x = std::cos(kPi * (i + 0.75L) / (kGaussNodes + 0.5L));
    Real dp = 0.0L;
    for (int iter = 0; iter < 100; ++iter) {
      Real p0 = 1.0L, p1 = x;
      for (int k = 2; k <= kGaussNodes; ++k) {
        const Real p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      dp = kGaussNodes * (x * p1 - p0) / (x * x - 1.0L);
      const Real dx = p1 / dp;
      x -= dx;
      if (std::fabs(dx) < 1e-19L) break;
    }
    g.x[i] = x;
    g.w[i] = 2.0L / ((1.0L - x * x) * dp * dp);
  }
  return g;
}

struct Integrated {
  std::vector<Real> a, b;  // index 0..highest
  Real rms = 0.0L;
};

// a[n] = 1/pi * integral of F cos(n phi) for n = 0..highest, a[0] the mean, F_eff^2 the mean
// of F^2.
inline Integrated integrate_waveform(int type, Real alpha, int highest = kMaxHarmonic) {
  static const GaussRule g = make_gauss_rule();
  // 16 pieces per conduction interval for 30 harmonics: (highest + 1) * pi / pieces rad per
  // piece leaves ~1e-20; more harmonics need proportionally more pieces.
  const int pieces = 16 * ((highest + kCoefficients) / kCoefficients);
  std::vector<std::pair<Real, Real>> intervals{{alpha, kPi}};
  if (type == 2) intervals.emplace_back(kPi + alpha, 2.0L * kPi);
  std::vector<Real> ca(highest + 1), sb(highest + 1);
  Real sq = 0.0L;
  for (const auto& [lo, hi] : intervals) {
    const Real h = (hi - lo) / pieces;
    for (int p = 0; p < pieces; ++p) {
      const Real mid = lo + (p + 0.5L) * h;
      for (int i = 0; i < kGaussNodes; ++i) {
        const Real phi = mid + 0.5L * h * g.x[i];
        const Real wf = 0.5L * h * g.w[i] * std::sin(phi);
        sq += wf * std::sin(phi);
        // cos and sin of n phi by turning on by phi: each step adds about one unit of
        // 2^-64, far below what the comparisons allow even at n = 440.
        const Real c1 = std::cos(phi), s1 = std::sin(phi);
        Real c = 1.0L, s = 0.0L;
        for (int n = 0; n <= highest; ++n) {
          ca[n] += wf * c;
          sb[n] += wf * s;
          const Real next_c = c * c1 - s * s1;
          s = s * c1 + c * s1;
          c = next_c;
        }
      }
    }
  }
  Integrated r{std::vector<Real>(highest + 1), std::vector<Real>(highest + 1)};
  r.a[0] = ca[0] / (2.0L * kPi);
  for (int n = 1; n <= highest; ++n) {
    r.a[n] = ca[n] / kPi;
    r.b[n] = sb[n] / kPi;
  }
  r.rms = std::sqrt(sq / (2.0L * kPi));
  return r;
}

// The mean over the period 2 pi of f(phi), integrated from lo to hi (f is 0 elsewhere).
template <typename F>
Real mean_over_period(Real lo, Real hi, F f) {
  static const GaussRule g = make_gauss_rule();
  constexpr int kPieces = 16;
  const Real h = (hi - lo) / kPieces;
  Real sum = 0.0L;
  for (int p = 0; p < kPieces; ++p) {
    const Real mid = lo + (p + 0.5L) * h;
    for (int i = 0; i < kGaussNodes; ++i) sum += 0.5L * h * g.w[i] * f(mid + 0.5L * h * g.x[i]);
  }
  return sum / (2.0L * kPi);
}

// The power of a resistive load of 1 on the supply u(phi) = sin(phi), each quantity by its
// definition from integrals of the waveform: the RMS values of u and i, the mean of u i, and
// the fundamental of i from the coefficients above.
struct IntegratedPower {
  Real U = 0.0L, I = 0.0L, I_0 = 0.0L, I_1 = 0.0L;
  Real P = 0.0L, Q_1 = 0.0L, S = 0.0L;
  Real D2 = 0.0L;          // D squared, what S^2 leaves beside P^2 and Q_1^2
  Real harmonics2 = 0.0L;  // the squared RMS value of the harmonics from 2 on
};

inline IntegratedPower integrate_power(int type, Real alpha) {
  const auto u = [](Real phi) { return std::sin(phi); };
  const auto i = u;  // where current flows; elsewhere 0
  std::vector<std::pair<Real, Real>> conducting{{alpha, kPi}};
  if (type == 2) conducting.emplace_back(kPi + alpha, 2.0L * kPi);
  Real ui = 0.0L, i2 = 0.0L;
  for (const auto& [lo, hi] : conducting) {
    ui += mean_over_period(lo, hi, [&](Real phi) { return u(phi) * i(phi); });
    i2 += mean_over_period(lo, hi, [&](Real phi) { return i(phi) * i(phi); });
  }
  const Integrated r = integrate_waveform(type, alpha, 1);
  IntegratedPower w;
  w.U = std::sqrt(mean_over_period(0.0L, 2.0L * kPi, [&](Real phi) { return u(phi) * u(phi); }));
  w.I = std::sqrt(i2);
  w.I_0 = std::fabs(r.a[0]);
  // The fundamental a[1] cos(phi) + b[1] sin(phi) = sqrt(2) I_1 sin(phi - phi_1), lagging the
  // supply by phi_1.
  const Real amplitude = std::hypot(r.a[1], r.b[1]);
  w.I_1 = amplitude / std::sqrt(2.0L);
  w.P = ui;
  w.Q_1 = w.U * w.I_1 * (-r.a[1] / amplitude);
  w.S = w.U * w.I;
  w.D2 = w.S * w.S - w.P * w.P - w.Q_1 * w.Q_1;
  w.harmonics2 = w.I * w.I - w.I_0 * w.I_0 - w.I_1 * w.I_1;
  return w;
}

}  // namespace kalderino::testing
