#include "model/fourier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "model/number_text.h"

namespace kalderino {

namespace {

constexpr Real kDphi = kTwoPi / 710.0L;

// Below this a reference part is replaced by +threshold, so the phase never divides by zero
// and a pair of zeros gets the phase 0.
constexpr Real kPhaseThreshold = 1e-10L;

void unipolar_coefficients(FourierModel& m, Real alpha) {
  m.a_n[0] = (std::cos(alpha) + 1.0L) / kTwoPi;
  const Real s = std::sin(alpha);
  m.a_n[1] = -(s * s) / kTwoPi;
  m.b_n[1] = std::sin(2.0L * alpha) / kFourPi + (0.5L - alpha / kTwoPi);
  for (int n = 2; n <= kMaxHarmonic; ++n) {
    const Real np1 = n + 1;
    const Real onemn = 1 - n;
    const Real nm1 = n - 1;
    // cos(m*pi) is taken as it comes out of the cosine, not as +-1: the last bits of the
    // coefficients depend on it.
    m.a_n[n] = -((std::cos(np1 * kPi) - std::cos(np1 * alpha)) / np1 +
                 (std::cos(onemn * kPi) - std::cos(onemn * alpha)) / onemn) *
               kOneOverTwoPi;
    m.b_n[n] = (std::sin(np1 * alpha) / np1 - std::sin(nm1 * alpha) / nm1) * kOneOverTwoPi;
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

void bipolar_coefficients(FourierModel& m, Real alpha) {
  m.a_n[0] = 0.0L;
  const Real s = std::sin(alpha);
  m.a_n[1] = -(s * s) / kPi;
  m.b_n[1] = (std::sin(2.0L * alpha) + 2.0L * (kPi - alpha)) / kTwoPi;
  for (int n = 3; n <= kMaxHarmonic; n += 2) {
    m.a_n[n] = bipolar_p(n, alpha) / kPi;
    m.b_n[n] = bipolar_q(n, alpha) / kPi;
  }
}

Real distortion_factor(const FourierModel& m) {
  Real s = 0.0L;
  for (int n = 2; n <= kMaxHarmonic; ++n) s = (m.a_n[n] * m.a_n[n] + s) + m.b_n[n] * m.b_n[n];
  const Real t = (m.a_n[1] * m.a_n[1] + s) + m.b_n[1] * m.b_n[1];
  const Real k = std::sqrt(s / t);
  return static_cast<Real>(round_half_even(1000.0L * k)) / 10.0L;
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

// Harmonic k at phi_j is (c cos k phi_j + s sin k phi_j), divided by pi when over_pi is set.
// The mean of the unipolar waveform is a[0] cos 0 + b[0] sin 0, which is a[0] exactly.
struct Term {
  Real c = 0.0L, s = 0.0L;
  bool over_pi = false;
  bool zero = true;  // 0 in every sample
};

using Terms = std::array<Term, kCoefficients>;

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
    (t == 1 ? m.k1 : m.k2) = 100.0L;
  } else if (t == 1) {
    unipolar_coefficients(m, s.alpha);
    m.k1 = distortion_factor(m);
    for (int k = 0; k <= kMaxHarmonic; ++k) terms[k] = {m.a_n[k], m.b_n[k], false, false};
  } else {
    bipolar_coefficients(m, s.alpha);
    m.k2 = distortion_factor(m);
    terms[1] = {m.a_n[1], m.b_n[1], false, false};
    // The samples take P_k and Q_k themselves: dividing their sum by pi is not the same in
    // the last bit as adding a[k] and b[k] terms.
    for (int k = 3; k <= kMaxHarmonic; k += 2)
      terms[k] = {bipolar_p(k, s.alpha), bipolar_q(k, s.alpha), true, false};
  }
  for (int n = 0; n <= kMaxHarmonic; ++n) koeff_umrechnen(m, n);
  return terms;
}

Real sample(const Term& term, const CosSin& g) {
  // The cosine term first, then the sine term, as in the series.
  const Real h = term.c * g.c + term.s * g.s;
  return term.over_pi ? h / kPi : h;
}

// Rows first..last of einzelkurven in one pass over the grid: all harmonics of a sample at
// once, so that their sum and the extremes stay in registers. With `sum`, psum takes the sum
// of the rows, harmonic 0 first.
void sample_harmonics(FourierModel& m, const Terms& terms, int first, int last, bool sum) {
  const Grid& g = grid();
  Real ps_min = m.ps_min, ps_max = m.ps_max;
  // A row of zeros neither moves the extremes (which start at -1 and +1) nor changes the sum:
  // that starts at +0 and so never becomes -0, and adding +0 changes no bit of it.
  for (int k = first; k <= last; ++k) {
    if (terms[k].zero) m.einzelkurven[k].fill(0.0L);
  }
  for (int j = 0; j < kSamples; ++j) {
    const std::array<CosSin, kCoefficients>& cs = g.k_phi[j];
    Real psum = 0.0L;
    for (int k = first; k <= last; ++k) {
      if (terms[k].zero) continue;
      const Real h = sample(terms[k], cs[k]);
      m.einzelkurven[k][j] = h;
      psum = h + psum;
      if (h > ps_max) ps_max = h;
      if (h < ps_min) ps_min = h;
    }
    if (sum) {
      m.psum[j] = psum;
      if (psum > ps_max) ps_max = psum;
      if (psum < ps_min) ps_min = psum;
    }
  }
  m.ps_min = ps_min;
  m.ps_max = ps_max;
  m.phi = g.phi[kSamples - 1];
}

}  // namespace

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

  Real radicand;
  if (t == 1) {
    m.titel = "PHASENKALDERINO SINUS UNIPOLAR";
    m.k_text = "k1 = " + fixed(m.k1, 4, 1) + " %";
    radicand = std::sin(2.0L * alpha) / kTwoPi + (1.0L - alpha / kPi);
  } else {
    m.titel = "PHASENKALDERINO SINUS BIPOLAR";
    m.k_text = "k2 = " + fixed(m.k2, 4, 1) + " %";
    radicand = std::sin(2.0L * alpha) / kFourPi + (0.5L - alpha / kTwoPi);
  }
  // At 180 degrees the exact radicand is 0; rounding leaves a tiny value of either sign, and a
  // negative one must not reach the square root.
  if (radicand < 0.0L) radicand = 0.0L;
  m.f_eff = t == 1 ? 0.5L * std::sqrt(radicand) : std::sqrt(radicand);
  m.eff_text = "F" + std::to_string(nr) + " eff = " + fixed(m.f_eff, 6, 4);
}

}  // namespace kalderino
