// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/fourier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "model/catalogue.h"
#include "model/number_text.h"

namespace kalderino {

namespace {

// Below this a reference part is replaced by +threshold, so the phase never divides by zero
// and a pair of zeros gets the phase 0.
constexpr Real kPhaseThreshold = 1e-10L;

// Harmonic k at phi_j is c cos(k phi_j) + s sin(k phi_j), the cosine term first as in the
// series. For the odd bipolar harmonics from 3 on, c and s are P_k and Q_k, pi times the
// coefficients, and the sum is divided by pi, which differs in the last bit from taking a[k]
// and b[k]. The mean of the unipolar waveform is a[0] cos 0 + b[0] sin 0, a[0] exactly.
enum class Kind { zero, plain, over_pi };

struct Term {
  Kind kind = Kind::zero;  // zero: 0 in every sample
  Real c = 0.0L, s = 0.0L;
};

using Terms = std::array<Term, kCoefficients>;

Harmonic unipolar_first(Real alpha) {
  const Real s = std::sin(alpha);
  return {-(s * s) / kTwoPi, std::sin(2 * alpha) / kFourPi + (Real(0.5L) - alpha / kTwoPi)};
}

// n >= 2.
Harmonic unipolar_harmonic(int n, Real alpha) {
  const Real np1 = n + 1;
  const Real onemn = 1 - n;
  const Real nm1 = n - 1;
  // cos(m*pi) is taken as it comes out of the cosine, not as +-1: the last bits of the
  // coefficients depend on it.
  return {-((std::cos(np1 * kPi) - std::cos(np1 * alpha)) / np1 +
            (std::cos(onemn * kPi) - std::cos(onemn * alpha)) / onemn) *
              kOneOverTwoPi,
          (std::sin(np1 * alpha) / np1 - std::sin(nm1 * alpha) / nm1) * kOneOverTwoPi};
}

void unipolar_coefficients(FourierModel& m, Real alpha) {
  m.a_n[0] = (std::cos(alpha) + 1.0L) / kTwoPi;
  for (int n = 1; n <= kMaxHarmonic; ++n) {
    const Harmonic h = n == 1 ? unipolar_first(alpha) : unipolar_harmonic(n, alpha);
    m.a_n[n] = h.a;
    m.b_n[n] = h.b;
  }
}

// pi times the bipolar coefficients a[k], b[k] of odd k >= 3; the harmonic samples divide by
// pi only after adding the cosine and sine terms.
Real bipolar_p(int k, Real alpha) {
  const Real km1 = k - 1;
  const Real kp1 = k + 1;
  return (1.0L - std::cos(km1 * alpha)) / km1 - (1.0L - std::cos(kp1 * alpha)) / kp1;
}

Real bipolar_q(int k, Real alpha) {
  const Real km1 = k - 1;
  const Real onemk = 1 - k;
  const Real kp1 = k + 1;
  return std::sin(km1 * alpha) / onemk + std::sin(kp1 * alpha) / kp1;
}

Harmonic bipolar_first(Real alpha) {
  const Real s = std::sin(alpha);
  return {-(s * s) / kPi, (std::sin(2 * alpha) + 2 * (kPi - alpha)) / kTwoPi};
}

void bipolar_coefficients(FourierModel& m, Real alpha, Terms& terms) {
  m.a_n[0] = 0.0L;
  const Harmonic first = bipolar_first(alpha);
  m.a_n[1] = first.a;
  m.b_n[1] = first.b;
  terms[1] = {Kind::plain, m.a_n[1], m.b_n[1]};
  for (int n = 3; n <= kMaxHarmonic; n += 2) {
    terms[n] = {Kind::over_pi, bipolar_p(n, alpha), bipolar_q(n, alpha)};
    m.a_n[n] = terms[n].c / kPi;
    m.b_n[n] = terms[n].s / kPi;
  }
}

Real distortion_factor(const FourierModel& m) {
  Real s = 0.0L;
  for (int n = 2; n <= kMaxHarmonic; ++n) s = (m.a_n[n] * m.a_n[n] + s) + m.b_n[n] * m.b_n[n];
  const Real t = (m.a_n[1] * m.a_n[1] + s) + m.b_n[1] * m.b_n[1];
  const Real k = std::sqrt(s / t);
  return static_cast<Real>(round_half_even(1000.0L * k)) / 10.0L;
}

// Parseval: F_eff^2 = a[0]^2 + (A[1]^2 + A[2]^2 + ...) / 2, so the harmonics from 2 on carry
// F_eff^2 - a[0]^2 - A[1]^2 / 2 of the power that the harmonics from 1 on carry.
Real exact_distortion_factor(const FourierModel& m, const ProgramState& s) {
  // Nothing conducts at 180 degrees; the factor keeps the value the summed one takes there.
  if (s.position == kMaxPosition) return 100.0L;
  const Real ac = m.f_eff * m.f_eff - m.a_n[0] * m.a_n[0];
  // A pure sine leaves 0 up to rounding, which must not turn into a negative radicand.
  const Real harmonics = std::max(ac - m.A_n[1] * m.A_n[1] / 2.0L, 0.0L);
  return 100.0L * std::sqrt(harmonics / ac);
}

// Degrees of the angle whose tangent is num / ref, in -180 < value <= 180.
Real phase_degrees(Real num, Real ref) {
  const Real d = std::fabs(ref) >= kPhaseThreshold ? ref : kPhaseThreshold;
  Real p = std::atan(num / d);
  if (d < 0.0L) p = p + kPi;
  p = (p * 180.0L) / kPi;
  if (p > 180.0L) p = p - 360.0L;
  if (p < -180.0L) p = p + 360.0L;
  return p;
}

// The sample grid is the same in every preparation: phi_j, the j-fold sum of dphi, and the
// cosine and sine of k * phi_j for every harmonic, taken once from the library exactly as a
// sample needs them. A preparation then spends two products and a sum on a sample instead of
// an extended-precision cosine and sine (computed in software, about 100 ns each), and every
// sample keeps the value those two calls give. Stored by sample, so that one pass over the
// grid computes all harmonics of a sample together.
struct CosSin {
  Real c, s;
};

struct Grid {
  Samples phi{};
  std::array<std::array<CosSin, kCoefficients>, kSamples> k_phi{};

  Grid() {
    Real p = -kDphi;
    for (int j = 0; j < kSamples; ++j) {
      p = p + kDphi;
      phi[j] = p;
      for (int k = 0; k <= kMaxHarmonic; ++k) {
        const Real kr = k;
        k_phi[j][k] = {std::cos(kr * p), std::sin(kr * p)};
      }
    }
  }
};

const Grid& grid() {
  static const Grid g;
  return g;
}

// a_n, b_n, the distortion factor of type t and the other forms for the current position,
// and the terms of the harmonics' samples.
Terms coefficient_set(FourierModel& m, const ProgramState& s, int t) {
  m.a_n.fill(0.0L);
  m.b_n.fill(0.0L);
  m.A_n.fill(0.0L);
  m.phi_n.fill(0.0L);
  Terms terms{};
  // At 180 degrees nothing conducts and the ratio of the harmonics would be 0/0; the test is
  // on the scroll bar's whole degrees because alpha is only pi up to rounding.
  if (s.position == kMaxPosition) {
    distortion_of(m, t) = 100.0L;
  } else {
    if (t == 1) {
      unipolar_coefficients(m, s.alpha);
      for (int k = 0; k <= kMaxHarmonic; ++k) terms[k] = {Kind::plain, m.a_n[k], m.b_n[k]};
    } else {
      bipolar_coefficients(m, s.alpha, terms);
    }
    distortion_of(m, t) = distortion_factor(m);
  }
  for (int n = 0; n <= kMaxHarmonic; ++n) koeff_umrechnen(m, n);
  return terms;
}

// A sample of a harmonic is at most |c| + |s| in magnitude (divided by pi for the divided
// ones), give or take a few units of 2^-64 from rounding; this much below the extremes leaves
// room for that.
constexpr Real kSafety = 1.0L - 1e-12L;

// Rows first..last of einzelkurven in one pass over the grid: all harmonics of a sample at
// once, so that their sum stays in a register. With `sum`, psum takes the sum of the rows,
// harmonic 0 first.
void sample_harmonics(FourierModel& m, const Terms& terms, int first, int last, bool sum) {
  // The harmonics to compute, ascending within each list; all plain ones come before all
  // divided ones, so the sum still adds them by ascending k. Only the rows in `scan` can
  // reach the extremes (in a preparation, those start at -1 and +1).
  std::array<int, kCoefficients> plain{}, over_pi{}, scan{};
  int plain_count = 0, over_pi_count = 0, scan_count = 0;
  const Real reach = std::min(m.ps_max, -m.ps_min) * kSafety;
  for (int k = first; k <= last; ++k) {
    const Term& term = terms[k];
    if (term.kind == Kind::zero) {
      // Such a row does not move the extremes, nor does it change the sum: that starts at +0,
      // so it never becomes -0, and adding +0 changes none of its bits.
      m.einzelkurven[k].fill(0.0L);
      continue;
    }
    Real bound = std::fabs(term.c) + std::fabs(term.s);
    if (term.kind == Kind::plain) {
      plain[plain_count++] = k;
    } else {
      over_pi[over_pi_count++] = k;
      bound = bound / kPi;
    }
    if (bound >= reach) scan[scan_count++] = k;
  }

  const Grid& g = grid();
  Real ps_min = m.ps_min, ps_max = m.ps_max;
  for (int j = 0; j < kSamples; ++j) {
    const std::array<CosSin, kCoefficients>& cs = g.k_phi[j];
    Real psum = 0.0L;
    for (int i = 0; i < plain_count; ++i) {
      const int k = plain[i];
      const Real h = terms[k].c * cs[k].c + terms[k].s * cs[k].s;
      m.einzelkurven[k][j] = h;
      psum = h + psum;
    }
    for (int i = 0; i < over_pi_count; ++i) {
      const int k = over_pi[i];
      const Real h = (terms[k].c * cs[k].c + terms[k].s * cs[k].s) / kPi;
      m.einzelkurven[k][j] = h;
      psum = h + psum;
    }
    if (sum) {
      m.psum[j] = psum;
      if (psum > ps_max) ps_max = psum;
      if (psum < ps_min) ps_min = psum;
    }
  }
  for (int i = 0; i < scan_count; ++i) {
    for (const Real h : m.einzelkurven[scan[i]]) {
      if (h > ps_max) ps_max = h;
      if (h < ps_min) ps_min = h;
    }
  }
  m.ps_min = ps_min;
  m.ps_max = ps_max;
  m.phi = g.phi[kSamples - 1];
}

}  // namespace

Harmonic closed_form_harmonic(int t, int n, Real alpha) {
  if (t == 1) return n == 1 ? unipolar_first(alpha) : unipolar_harmonic(n, alpha);
  if (n == 1) return bipolar_first(alpha);
  if (n % 2 == 0) return {};
  return {bipolar_p(n, alpha) / kPi, bipolar_q(n, alpha) / kPi};
}

void koeff_umrechnen(FourierModel& m, int n) {
  const Real a = m.a_n[n];
  const Real b = m.b_n[n];
  m.A_n[n] = std::sqrt(a * a + b * b);
  m.phi_n[n] = phase_degrees(a, b);
  const Real re = n == 0 ? a : a / 2.0L;
  const Real im = -b / 2.0L;
  m.c_re_n[n] = re;
  m.c_im_n[n] = im;
  m.c_abs_n[n] = std::sqrt(re * re + im * im);
  m.c_phi_n[n] = phase_degrees(im, re);
}

void harm_berechnen(FourierModel& m, const ProgramState& s, int t, int k) {
  sample_harmonics(m, coefficient_set(m, s, t), k, k, false);
  m.harm = m.einzelkurven[k];
}

void fkt_berechnen(FourierModel& m, const ProgramState& s, int nr) {
  const int t = s.fkttyp[nr];
  const Real alpha = s.alpha;
  m.dphi = kDphi;
  m.ps_min = -1.0L;
  m.ps_max = 1.0L;
  m.psum.fill(0.0L);

  // The coefficient set does not depend on the harmonic, so it is computed once. Harmonic 0 is
  // sampled even when nothing is summed, so that its row and harm are current all the same.
  const Terms terms = coefficient_set(m, s, t);
  const int last = std::max(s.summind, 0);
  sample_harmonics(m, terms, 0, last, s.summind >= 0);
  m.harm = m.einzelkurven[last];

  // The sine of 2 * alpha, not of 2.0L * alpha: where Real is double, a long double argument
  // takes the sine in software, at every step.
  Real radicand;
  if (t == 1) {
    m.titel = tr("PHASENKALDERINO SINUS UNIPOLAR");
    m.k_text = "k1 = " + fixed(distortion_of(m, t), 4, kDistortionDecimals) + " %";
    radicand = std::sin(2 * alpha) / kTwoPi + (1.0L - alpha / kPi);
  } else {
    m.titel = tr("PHASENKALDERINO SINUS BIPOLAR");
    m.k_text = "k2 = " + fixed(distortion_of(m, t), 4, kDistortionDecimals) + " %";
    radicand = std::sin(2 * alpha) / kFourPi + (0.5L - alpha / kTwoPi);
  }
  // At 180 degrees the exact radicand is 0; rounding leaves a tiny value of either sign, and a
  // negative one must not reach the square root.
  if (radicand < 0.0L) radicand = 0.0L;
  m.f_eff = t == 1 ? 0.5L * std::sqrt(radicand) : std::sqrt(radicand);
  m.k_exact = exact_distortion_factor(m, s);
  m.eff_text = "F" + std::to_string(nr) + " eff = " + fixed(m.f_eff, 6, kEffDecimals);
}

}  // namespace kalderino
