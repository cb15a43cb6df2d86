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
// an extended-precision sine and cosine (computed in software, about 100 ns each), and every
// sample keeps the value those two calls give.
struct Grid {
  Samples phi{};
  std::array<Samples, kCoefficients> cos_k{}, sin_k{};

  Grid() {
    Real p = -kDphi;
    for (int j = 0; j < kSamples; ++j) {
      p = p + kDphi;
      phi[j] = p;
      for (int k = 0; k <= kMaxHarmonic; ++k) {
        const Real kr = k;
        cos_k[k][j] = std::cos(kr * p);
        sin_k[k][j] = std::sin(kr * p);
      }
    }
  }
};

const Grid& grid() {
  static const Grid g;
  return g;
}

// a_n, b_n, the distortion factor of type t and the other forms, all for the current position.
void coefficient_set(FourierModel& m, const ProgramState& s, int t) {
  m.a_n.fill(0.0L);
  m.b_n.fill(0.0L);
  m.A_n.fill(0.0L);
  m.phi_n.fill(0.0L);
  // At 180 degrees nothing conducts and the ratio of the harmonics would be 0/0; the test is
  // on the scroll bar's whole degrees because alpha is only pi up to rounding.
  if (s.position == kMaxPosition) {
    (t == 1 ? m.k1 : m.k2) = 100.0L;
  } else if (t == 1) {
    unipolar_coefficients(m, s.alpha);
    m.k1 = distortion_factor(m);
  } else {
    bipolar_coefficients(m, s.alpha);
    m.k2 = distortion_factor(m);
  }
  for (int n = 0; n <= kMaxHarmonic; ++n) koeff_umrechnen(m, n);
}

// Row k of einzelkurven from the coefficient set in m; returns false for a row that is 0
// throughout (the blocked waveform, the bipolar mean and even bipolar harmonics), which
// neither adds to the partial sum nor moves the extremes.
bool sample_harmonic(FourierModel& m, const ProgramState& s, int t, int k) {
  Samples& row = m.einzelkurven[k];
  m.phi = grid().phi[kSamples - 1];
  if (s.position == kMaxPosition || (t == 2 && k % 2 == 0)) {
    row.fill(0.0L);
    return false;
  }
  if (t == 1 && k == 0) {
    row.fill(m.a_n[0]);
  } else {
    const Samples& c = grid().cos_k[k];
    const Samples& sn = grid().sin_k[k];
    if (t == 1 || k == 1) {
      // The cosine term first, then the sine term, as in the series.
      const Real a = m.a_n[k];
      const Real b = m.b_n[k];
      for (int j = 0; j < kSamples; ++j) row[j] = a * c[j] + b * sn[j];
    } else {
      // The bipolar terms are divided by pi only after they are added.
      const Real p = bipolar_p(k, s.alpha);
      const Real q = bipolar_q(k, s.alpha);
      for (int j = 0; j < kSamples; ++j) row[j] = (p * c[j] + q * sn[j]) / kPi;
    }
  }
  for (const Real h : row) {
    if (h > m.ps_max) m.ps_max = h;
    if (h < m.ps_min) m.ps_min = h;
  }
  return true;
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
  coefficient_set(m, s, t);
  sample_harmonic(m, s, t, k);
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
  // sampled even when nothing is summed: its row and harm are then current all the same.
  coefficient_set(m, s, t);
  bool nonzero = sample_harmonic(m, s, t, 0);
  for (int k = 0; k <= s.summind; ++k) {
    if (k > 0) nonzero = sample_harmonic(m, s, t, k);
    // The sum starts at +0 and so never becomes -0: adding a row of zeros would change no bit.
    if (!nonzero) continue;
    const Samples& row = m.einzelkurven[k];
    for (int j = 0; j < kSamples; ++j) m.psum[j] = row[j] + m.psum[j];
  }
  m.harm = m.einzelkurven[std::max(s.summind, 0)];
  for (const Real v : m.psum) {
    if (v > m.ps_max) m.ps_max = v;
    if (v < m.ps_min) m.ps_min = v;
  }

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
