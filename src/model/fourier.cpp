#include "model/fourier.h"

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
  m.a_n.fill(0.0L);
  m.b_n.fill(0.0L);
  m.A_n.fill(0.0L);
  m.phi_n.fill(0.0L);
  m.phi = -m.dphi;

  const Real alpha = s.alpha;
  // At 180 degrees nothing conducts and the ratio of the harmonics would be 0/0; the test is
  // on the scroll bar's whole degrees because alpha is only pi up to rounding.
  const bool blocked = s.position == kMaxPosition;
  if (blocked) {
    (t == 1 ? m.k1 : m.k2) = 100.0L;
  } else {
    if (t == 1) {
      unipolar_coefficients(m, alpha);
      m.k1 = distortion_factor(m);
    } else {
      bipolar_coefficients(m, alpha);
      m.k2 = distortion_factor(m);
    }
  }
  for (int n = 0; n <= kMaxHarmonic; ++n) koeff_umrechnen(m, n);

  const Real kr = k;
  const bool odd_bipolar = t == 2 && k >= 3 && k % 2 == 1 && !blocked;
  const Real p = odd_bipolar ? bipolar_p(k, alpha) : 0.0L;
  const Real q = odd_bipolar ? bipolar_q(k, alpha) : 0.0L;
  Samples& row = m.einzelkurven[k];
  for (int j = 0; j < kSamples; ++j) {
    m.phi = m.phi + m.dphi;
    Real h = 0.0L;  // also the blocked waveform, the bipolar mean and even bipolar harmonics
    if (t == 1 && !blocked) {
      h = k == 0 ? m.a_n[0] : m.a_n[k] * std::cos(kr * m.phi) + m.b_n[k] * std::sin(kr * m.phi);
    } else if (t == 2 && k == 1 && !blocked) {
      h = m.a_n[1] * std::cos(m.phi) + m.b_n[1] * std::sin(m.phi);
    } else if (odd_bipolar) {
      h = (p * std::cos(kr * m.phi) + q * std::sin(kr * m.phi)) / kPi;
    }
    m.harm[j] = h;
    if (h > m.ps_max) m.ps_max = h;
    if (h < m.ps_min) m.ps_min = h;
    row[j] = h;
  }
}

void fkt_berechnen(FourierModel& m, const ProgramState& s, int nr) {
  const int t = s.fkttyp[nr];
  const Real alpha = s.alpha;
  m.dphi = kDphi;
  m.ps_min = -1.0L;
  m.ps_max = 1.0L;
  m.psum.fill(0.0L);

  harm_berechnen(m, s, t, 0);
  for (int k = 0; k <= s.summind; ++k) {
    harm_berechnen(m, s, t, k);
    for (int j = 0; j < kSamples; ++j) m.psum[j] = m.harm[j] + m.psum[j];
  }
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
