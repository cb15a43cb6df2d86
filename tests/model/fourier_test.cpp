// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/fourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "support/waveform_integral.h"

namespace kalderino {
namespace {

using testing::integrate_waveform;
using testing::Integrated;

// Far above the quadrature's own error; the closed formulas lose a few bits to cancellation.
constexpr Real kAgreement = 1e-15L;

// EXPECT_NEAR works in double; this keeps the full extended precision.
::testing::AssertionResult near(Real got, Real want, Real tolerance) {
  if (std::fabs(got - want) <= tolerance) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << std::setprecision(21) << got << " differs from " << want << " by more than " << tolerance;
  return ::testing::AssertionFailure() << out.str();
}

ProgramState state_at(int position, int summind) {
  ProgramState s;
  init_on_create(s);
  set_position(s, position);
  s.summind = summind;
  return s;
}

FourierModel prepared(int nr, int position, int summind) {
  FourierModel m;
  fkt_berechnen(m, state_at(position, summind), nr);
  return m;
}

// ---- Coefficients, distortion factor and RMS against the integrals ----

TEST(FourierCoefficients, AgreeWithIntegrationAtEveryPosition) {
  for (int nr = 1; nr <= 2; ++nr) {
    for (int pos = 0; pos <= kMaxPosition; ++pos) {
      SCOPED_TRACE("function " + std::to_string(nr) + ", position " + std::to_string(pos));
      const FourierModel m = prepared(nr, pos, -1);
      const Integrated ref = integrate_waveform(nr, state_at(pos, -1).alpha);
      for (int n = 0; n <= kMaxHarmonic; ++n) {
        EXPECT_TRUE(near(m.a_n[n], ref.a[n], kAgreement)) << "a[" << n << "]";
        EXPECT_TRUE(near(m.b_n[n], ref.b[n], kAgreement)) << "b[" << n << "]";
      }
      // At 180 degrees the radicand is 0 only up to the rounding of pi, and its square root
      // magnifies that to about 1e-10.
      EXPECT_TRUE(near(m.f_eff, ref.rms, pos == kMaxPosition ? 1e-10L : kAgreement));

      const Real k = nr == 1 ? m.k1 : m.k2;
      if (pos == kMaxPosition) {
        EXPECT_EQ(k, 100.0L);
        continue;
      }
      Real s = 0.0L;
      for (int n = 2; n <= kMaxHarmonic; ++n) s += ref.a[n] * ref.a[n] + ref.b[n] * ref.b[n];
      const Real t = s + ref.a[1] * ref.a[1] + ref.b[1] * ref.b[1];
      const Real permille = 1000.0L * std::sqrt(s / t);
      // Near a tie the last bits decide the rounding, which an integral cannot settle.
      if (std::fabs(permille - std::floor(permille) - 0.5L) < 1e-9L) {
        EXPECT_NEAR(k, permille / 10.0L, 0.05L + 1e-12L);
      } else {
        EXPECT_EQ(k, std::nearbyint(permille) / 10.0L);
      }
    }
  }
}

// A tone at 50 Hz without aliasing takes its harmonics up to 440 from the same closed formulas.
TEST(FourierCoefficients, ClosedFormOfAnyHarmonic) {
  constexpr int kHighest = 440;
  for (int nr = 1; nr <= 2; ++nr) {
    for (const int pos : {0, 45, 90, 179}) {  // 179: the shortest conduction, the sharpest jump
      SCOPED_TRACE("function " + std::to_string(nr) + ", position " + std::to_string(pos));
      const FourierModel m = prepared(nr, pos, -1);
      const Real alpha = state_at(pos, -1).alpha;
      const Integrated ref = integrate_waveform(nr, alpha, kHighest);
      for (int n = 1; n <= kHighest; ++n) {
        const Harmonic h = closed_form_harmonic(nr, n, alpha);
        if (n <= kMaxHarmonic) {
          EXPECT_EQ(h.a, m.a_n[n]) << "a[" << n << "]";
          EXPECT_EQ(h.b, m.b_n[n]) << "b[" << n << "]";
        }
        EXPECT_TRUE(near(h.a, ref.a[n], kAgreement)) << "a[" << n << "]";
        EXPECT_TRUE(near(h.b, ref.b[n], kAgreement)) << "b[" << n << "]";
      }
    }
  }
}

TEST(FourierCoefficients, DistortionFactorTable) {
  struct Row {
    int position;
    Real k1, k2;
  };
  const Row rows[] = {{0, 39.9L, 0.0L},     {30, 48.0L, 14.3L},  {45, 55.0L, 24.4L},
                      {60, 62.0L, 34.5L},   {90, 74.3L, 53.6L},  {120, 84.4L, 70.7L},
                      {135, 88.7L, 78.5L},  {150, 92.7L, 85.8L}, {179, 98.3L, 96.6L},
                      {180, 100.0L, 100.0L}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.position);
    // Exact equality: the factor is an integer number of per mille divided by ten.
    EXPECT_EQ(prepared(1, r.position, -1).k1, r.k1);
    EXPECT_EQ(prepared(2, r.position, -1).k2, r.k2);
  }
}

TEST(FourierCoefficients, ExactValuesAndSignedZerosAtZeroDegrees) {
  const FourierModel uni = prepared(1, 0, -1);
  EXPECT_EQ(uni.a_n[1], 0.0L);
  EXPECT_TRUE(std::signbit(uni.a_n[1]));  // the negated square of sin 0
  EXPECT_EQ(uni.b_n[1], 0.5L);
  for (int n = 3; n <= kMaxHarmonic; n += 2) EXPECT_EQ(uni.a_n[n], 0.0L) << n;
  for (int n = 2; n <= kMaxHarmonic; ++n) EXPECT_EQ(uni.b_n[n], 0.0L) << n;

  const FourierModel bi = prepared(2, 0, -1);
  EXPECT_EQ(bi.b_n[1], 1.0L);
  EXPECT_TRUE(std::signbit(bi.a_n[1]));
  for (int n = 0; n <= kMaxHarmonic; ++n) {
    EXPECT_EQ(bi.a_n[n], 0.0L) << n;
    if (n != 1) {
      EXPECT_EQ(bi.b_n[n], 0.0L) << n;
    }
  }
  EXPECT_EQ(bi.k2, 0.0L);
}

TEST(FourierCoefficients, Position180IsTestedOnTheScrollBarNotOnAlpha) {
  // alpha is pi in both states; only the whole-degree position marks the blocked waveform.
  ProgramState s = state_at(180, 30);
  FourierModel m;
  fkt_berechnen(m, s, 1);
  EXPECT_EQ(m.k1, 100.0L);
  for (int n = 0; n <= kMaxHarmonic; ++n) EXPECT_EQ(m.a_n[n], 0.0L) << n;

  s.position = 179;
  fkt_berechnen(m, s, 1);
  EXPECT_NE(m.k1, 100.0L);
}

// The power of everything above the fundamental, integrated as the square of what is left of
// the waveform once the integrated mean and fundamental are taken off, over every smooth piece
// of the period: no Parseval, no closed form.
Real residual_distortion_percent(int type, Real alpha) {
  constexpr int kPiecesPerInterval = 16;
  static const testing::GaussRule g = testing::make_gauss_rule();
  const Integrated ref = integrate_waveform(type, alpha);
  const auto f = [&](Real phi) {
    const bool on = (alpha <= phi && phi <= kPi) || (type == 2 && phi >= kPi + alpha);
    return on ? std::sin(phi) : 0.0L;
  };
  const Real edges[] = {0.0L, alpha, kPi, kPi + alpha, 2.0L * kPi};
  Real ac = 0.0L, rest = 0.0L;
  for (int e = 0; e + 1 < 5; ++e) {
    const Real h = (edges[e + 1] - edges[e]) / kPiecesPerInterval;
    for (int p = 0; p < kPiecesPerInterval; ++p) {
      const Real mid = edges[e] + (p + 0.5L) * h;
      for (int i = 0; i < testing::kGaussNodes; ++i) {
        const Real phi = mid + 0.5L * h * g.x[i];
        const Real w = 0.5L * h * g.w[i];
        const Real v = f(phi) - ref.a[0];
        const Real r = v - ref.a[1] * std::cos(phi) - ref.b[1] * std::sin(phi);
        ac += w * v * v;
        rest += w * r * r;
      }
    }
  }
  return 100.0L * std::sqrt(rest / ac);
}

TEST(FourierCoefficients, ExactDistortionFactorAgreesWithTheIntegratedResidual) {
  // Both ends, where the distortion is smallest (a near pure sine) and largest, and between.
  std::vector<int> positions{1, 2, 179};
  for (int pos = 0; pos < kMaxPosition; pos += 5) positions.push_back(pos);
  for (int nr = 1; nr <= 2; ++nr) {
    for (const int pos : positions) {
      SCOPED_TRACE("function " + std::to_string(nr) + ", position " + std::to_string(pos));
      const FourierModel m = prepared(nr, pos, -1);
      const Real ref = residual_distortion_percent(nr, state_at(pos, -1).alpha);
      EXPECT_TRUE(near(m.k_exact, ref, 1e-9L));
      // The harmonics above 30 only add to the distortion.
      EXPECT_GE(std::nearbyint(10.0L * m.k_exact) / 10.0L, nr == 1 ? m.k1 : m.k2);
    }
  }
  // The worked values: 74.3 % from 30 harmonics, 74.8 % over all of them.
  EXPECT_EQ(std::nearbyint(10.0L * prepared(1, 90, -1).k_exact), 748);
  EXPECT_EQ(prepared(1, 90, -1).k1, 74.3L);
  // At 180 degrees there is no waveform: the same 100 % as the summed factor.
  EXPECT_EQ(prepared(1, kMaxPosition, -1).k_exact, 100.0L);
  EXPECT_EQ(prepared(2, kMaxPosition, -1).k_exact, 100.0L);
  // A pure sine has no distortion at all.
  EXPECT_EQ(prepared(2, 0, -1).k_exact, 0.0L);
}

// ---- Sampled harmonics and partial sum ----

TEST(FourierHarmonics, EveryRowMatchesTheIntegratedSeriesTerm) {
  for (int nr = 1; nr <= 2; ++nr) {
    for (int pos : {0, 1, 30, 45, 90, 133, 179}) {
      SCOPED_TRACE("function " + std::to_string(nr) + ", position " + std::to_string(pos));
      const FourierModel m = prepared(nr, pos, kMaxHarmonic);
      const Integrated ref = integrate_waveform(nr, state_at(pos, -1).alpha);
      for (int k = 0; k <= kMaxHarmonic; ++k) {
        for (int j = 0; j < kSamples; ++j) {
          const Real phi = j * (2.0L * kPi) / 710.0L;
          const Real expected =
              k == 0 ? ref.a[0] : ref.a[k] * std::cos(k * phi) + ref.b[k] * std::sin(k * phi);
          ASSERT_TRUE(near(m.einzelkurven[k][j], expected, kAgreement)) << "k " << k << ", j " << j;
        }
      }
    }
  }
}

TEST(FourierHarmonics, RowsAddUpToThePartialSumAndTheLastRowIsHarm) {
  for (int nr = 1; nr <= 2; ++nr) {
    const FourierModel m = prepared(nr, 90, kMaxHarmonic);
    for (int j = 0; j < kSamples; ++j) {
      Real sum = 0.0L;
      for (int k = 0; k <= kMaxHarmonic; ++k) sum = m.einzelkurven[k][j] + sum;
      ASSERT_EQ(m.psum[j], sum) << j;
      ASSERT_EQ(m.einzelkurven[kMaxHarmonic][j], m.harm[j]) << j;
    }
  }
}

TEST(FourierHarmonics, DirectCallWritesItsRowAndTheWholeCoefficientSet) {
  const ProgramState s = state_at(60, -1);
  FourierModel m;
  fkt_berechnen(m, s, 2);
  const FourierModel before = m;
  harm_berechnen(m, s, 2, 5);
  EXPECT_EQ(m.einzelkurven[5], m.harm);
  EXPECT_EQ(m.a_n, before.a_n);
  EXPECT_EQ(m.b_n, before.b_n);
  EXPECT_EQ(m.A_n, before.A_n);
  EXPECT_EQ(m.c_phi_n, before.c_phi_n);
  EXPECT_NE(m.harm, before.harm);
}

TEST(FourierPartialSum, SpecialSummationIndices) {
  const Samples zeros{};
  // summind -1: nothing summed, but coefficients and factor are current.
  for (int nr = 1; nr <= 2; ++nr) {
    const FourierModel none = prepared(nr, 90, -1);
    const FourierModel all = prepared(nr, 90, kMaxHarmonic);
    EXPECT_EQ(none.psum, zeros);
    EXPECT_EQ(none.a_n, all.a_n);
    EXPECT_EQ(none.b_n, all.b_n);
    EXPECT_EQ(none.c_abs_n, all.c_abs_n);
    EXPECT_EQ(nr == 1 ? none.k1 : none.k2, nr == 1 ? all.k1 : all.k2);
  }
  // summind 0: the mean value alone.
  const FourierModel uni = prepared(1, 90, 0);
  for (const Real v : uni.psum) ASSERT_EQ(v, uni.a_n[0]);
  EXPECT_EQ(prepared(2, 90, 0).psum, zeros);
  // Blocked waveform: every sample of every harmonic is 0.
  for (int nr = 1; nr <= 2; ++nr) {
    const FourierModel m = prepared(nr, 180, kMaxHarmonic);
    EXPECT_EQ(m.psum, zeros);
    for (int k = 0; k <= kMaxHarmonic; ++k) EXPECT_EQ(m.einzelkurven[k], zeros) << k;
  }
  // At 0 degrees the bipolar series is the sine itself.
  const FourierModel sine = prepared(2, 0, kMaxHarmonic);
  for (int j = 0; j < kSamples; ++j)
    ASSERT_TRUE(near(sine.psum[j], std::sin(j * (2.0L * kPi) / 710.0L), kAgreement)) << j;
}

TEST(FourierPartialSum, Extremes) {
  struct Row {
    int nr, position, summind;
    Real min, max;
  };
  // About 1.084: the overshoot of 30 harmonics at the jump at the firing angle.
  const Row rows[] = {
      {1, 90, 30, -1.0L, 1.084L}, {2, 90, 30, -1.084L, 1.084L}, {1, 90, -1, -1.0L, 1.0L},
      {2, 90, -1, -1.0L, 1.0L},   {1, 90, 0, -1.0L, 1.0L},      {2, 0, 30, -1.0L, 1.0L},
      {1, 180, 30, -1.0L, 1.0L},  {2, 180, 30, -1.0L, 1.0L},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("function " + std::to_string(r.nr) + ", position " + std::to_string(r.position) +
                 ", n " + std::to_string(r.summind));
    const FourierModel m = prepared(r.nr, r.position, r.summind);
    // The start values -1 and +1 survive exactly unless a sample goes beyond them.
    for (const auto& [got, want] : {std::pair{m.ps_min, r.min}, std::pair{m.ps_max, r.max}}) {
      if (std::fabs(want) == 1.0L) {
        EXPECT_EQ(got, want);
      } else {
        EXPECT_NEAR(got, want, 5e-4L);
      }
    }
  }
}

// ---- Captions ----

TEST(FourierCaptions, Texts) {
  struct Row {
    int nr, position, summind;
    const char* k_text;
    const char* eff_text;
  };
  const Row rows[] = {
      {1, 0, -1, "k1 = 39.9 %", "F1 eff = 0.5000"},
      {2, 0, -1, "k2 =  0.0 %", "F2 eff = 0.7071"},
      {1, 90, 30, "k1 = 74.3 %", "F1 eff = 0.3536"},
      {2, 90, 30, "k2 = 53.6 %", "F2 eff = 0.5000"},
      {1, 180, -1, "k1 = 100.0 %", "F1 eff = 0.0000"},
      {2, 180, -1, "k2 = 100.0 %", "F2 eff = 0.0000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("function " + std::to_string(r.nr) + ", position " + std::to_string(r.position));
    const FourierModel m = prepared(r.nr, r.position, r.summind);
    EXPECT_EQ(m.k_text, r.k_text);
    EXPECT_EQ(m.eff_text, r.eff_text);
    EXPECT_EQ(m.titel,
              r.nr == 1 ? "PHASENKALDERINO SINUS UNIPOLAR" : "PHASENKALDERINO SINUS BIPOLAR");
  }
  EXPECT_EQ(prepared(1, 0, -1).titel.size(), 30u);
  EXPECT_EQ(prepared(2, 0, -1).titel.size(), 29u);
}

// ---- Amplitude/phase and complex forms ----

TEST(KoeffUmrechnen, Forms) {
  struct Row {
    int n;
    Real a, b;
    Real A, phi, c_re, c_im, c_abs, c_phi;
    Real tolerance, degree_tolerance;  // the printed digits of the example
  };
  const Real r2 = std::sqrt(2.0L);
  const Row rows[] = {
      {1, -1.0L, 0.0L, 1.0L, -90.0L, -0.5L, 0.0L, 0.5L, 180.0L, 0.0L, 1e-7L},
      {1, 0.0L, -1.0L, 1.0L, 180.0L, 0.0L, 0.5L, 0.5L, 90.0L, 0.0L, 1e-7L},
      {1, -1.0L, -1.0L, r2, -135.0L, -0.5L, 0.5L, r2 / 2.0L, 135.0L, 1e-18L, 1e-15L},
      {1, 1.0L, -1.0L, r2, 135.0L, 0.5L, 0.5L, r2 / 2.0L, 45.0L, 1e-18L, 1e-15L},
      // Unipolar waveform at 90 degrees, harmonics 1 and 2.
      {1, -1.0L / (2.0L * kPi), 0.25L, 0.2964L, -32.48L, -0.0796L, -0.125L, 0.1482L, -122.48L,
       5e-5L, 5e-3L},
      {2, -1.0L / (3.0L * kPi), -2.0L / (3.0L * kPi), 0.2373L, -153.43L, -0.0531L, 0.1061L, 0.1186L,
       116.57L, 5e-5L, 5e-3L},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("a " + std::to_string(static_cast<double>(r.a)) + ", b " +
                 std::to_string(static_cast<double>(r.b)));
    FourierModel m;
    m.a_n[r.n] = r.a;
    m.b_n[r.n] = r.b;
    koeff_umrechnen(m, r.n);
    EXPECT_NEAR(m.A_n[r.n], r.A, r.tolerance);
    EXPECT_NEAR(m.phi_n[r.n], r.phi, r.degree_tolerance);
    EXPECT_NEAR(m.c_re_n[r.n], r.c_re, r.tolerance);
    EXPECT_NEAR(m.c_im_n[r.n], r.c_im, r.tolerance);
    EXPECT_NEAR(m.c_abs_n[r.n], r.c_abs, r.tolerance);
    EXPECT_NEAR(m.c_phi_n[r.n], r.c_phi, r.degree_tolerance);
  }
}

TEST(KoeffUmrechnen, ThresholdAndSignedZeros) {
  FourierModel m;
  // A pair of zeros: phase 0, and the complex phase a negative zero from -(+0)/2.
  koeff_umrechnen(m, 3);
  EXPECT_EQ(m.phi_n[3], 0.0L);
  EXPECT_FALSE(std::signbit(m.phi_n[3]));
  EXPECT_TRUE(std::signbit(m.c_im_n[3]));
  EXPECT_EQ(m.c_phi_n[3], 0.0L);
  EXPECT_TRUE(std::signbit(m.c_phi_n[3]));

  // b = 0 is replaced by 1e-10: 90 degrees less the arctangent residue of 1e10.
  m.a_n[1] = 1.0L;
  koeff_umrechnen(m, 1);
  EXPECT_NEAR(90.0L - m.phi_n[1], 1e-10L * 180.0L / kPi, 1e-16L);
  EXPECT_GT(90.0L - m.phi_n[1], 0.0L);
  EXPECT_TRUE(std::signbit(m.c_phi_n[1]));

  // -180 folds to +180 exactly.
  m.a_n[2] = 0.0L;
  m.b_n[2] = -1.0L;
  koeff_umrechnen(m, 2);
  EXPECT_EQ(m.phi_n[2], 180.0L);

  // Both parts below the threshold: the negative b is replaced by +1e-10, so no pi is added.
  m.a_n[4] = 1e-11L;
  m.b_n[4] = -5e-11L;
  koeff_umrechnen(m, 4);
  EXPECT_NEAR(m.phi_n[4], 5.710593137499643L, 1e-9L);

  // The mean value: not halved, phase of the complex form a negative zero.
  m.a_n[0] = 0.3L;
  koeff_umrechnen(m, 0);
  EXPECT_EQ(m.A_n[0], 0.3L);
  EXPECT_NEAR(m.phi_n[0], 90.0L, 1e-7L);
  EXPECT_EQ(m.c_re_n[0], 0.3L);
  EXPECT_EQ(m.c_abs_n[0], 0.3L);
  EXPECT_EQ(m.c_phi_n[0], 0.0L);
  EXPECT_TRUE(std::signbit(m.c_phi_n[0]));
}

}  // namespace
}  // namespace kalderino
