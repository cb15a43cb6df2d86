// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include "model/fourier.h"
#include "model/number_text.h"

namespace kalderino {
namespace {

// ---- Oracle: every formula evaluated directly, one library sine and cosine per sample ----

struct Direct {
  Coefficients a{}, b{};
  Real k = 100.0L;  // distortion factor in percent
  // Row k holds the samples of harmonic k, and psum their sum. Rows above s.summind stay zero.
  std::array<Samples, kCoefficients> rows{};
  Samples psum{};
  // Starting at -1 and 1 keeps the scale at least that wide, so the division by ps_max - ps_min in
  // pixel_row never meets zero.
  Real ps_min = -1.0L, ps_max = 1.0L;
  Real phi = 0.0L;
};

Direct direct_evaluation(int type, const ProgramState& s) {
  const Real al = s.alpha;
  const Real pi = kPi;
  Direct d;
  // At kMaxPosition the defaults stand: all coefficients zero, k at 100 percent.
  if (s.position != kMaxPosition) {
    if (type == 1) {
      d.a[0] = (std::cos(al) + 1.0L) / (2.0L * pi);
      d.a[1] = -(std::sin(al) * std::sin(al)) / (2.0L * pi);
      d.b[1] = std::sin(2.0L * al) / (4.0L * pi) + (0.5L - al / (2.0L * pi));
      // n = 1 has its own closed form above, because n2 and n3 would be zero there and divide by
      // zero.
      for (int n = 2; n <= kMaxHarmonic; ++n) {
        const Real n1 = n + 1, n2 = 1 - n, n3 = n - 1;
        d.a[n] = -((std::cos(n1 * pi) - std::cos(n1 * al)) / n1 +
                   (std::cos(n2 * pi) - std::cos(n2 * al)) / n2) *
                 (1.0L / (2.0L * pi));
        d.b[n] = (std::sin(n1 * al) / n1 - std::sin(n3 * al) / n3) * (1.0L / (2.0L * pi));
      }
    } else {
      d.a[1] = -(std::sin(al) * std::sin(al)) / pi;
      d.b[1] = (std::sin(2.0L * al) + 2.0L * (pi - al)) / (2.0L * pi);
      // Even harmonics and the mean keep their zeros. With al = pi/2 and n = 3, a is (2/2 -
      // 0/4)/pi = 1/pi and b is 0.
      for (int n = 3; n < kMaxHarmonic; n += 2) {
        const Real n1 = n - 1, n2 = n + 1, n3 = 1 - n;
        d.a[n] = ((1.0L - std::cos(n1 * al)) / n1 - (1.0L - std::cos(n2 * al)) / n2) / pi;
        d.b[n] = (std::sin(n1 * al) / n3 + std::sin(n2 * al) / n2) / pi;
      }
    }
    Real sum = 0.0L;
    // The sum starts at 2, so it holds the harmonics without the fundamental; total adds the
    // fundamental, and the mean a[0] enters neither.
    for (int n = 2; n <= kMaxHarmonic; ++n) sum = (d.a[n] * d.a[n] + sum) + d.b[n] * d.b[n];
    const Real total = (d.a[1] * d.a[1] + sum) + d.b[1] * d.b[1];
    // Rounding in thousandths leaves one decimal of a percent: a root of 0.42345 gives 423.45,
    // then 423, then 42.3.
    d.k = static_cast<Real>(round_half_even(1000.0L * std::sqrt(sum / total))) / 10.0L;
  }

  const Real dphi = 2.0L * pi / 710.0L;
  for (int k = 0; k <= s.summind; ++k) {
    const Real kr = k;
    const bool odd_bipolar = type == 2 && k >= 3 && k % 2 == 1;
    // P_k and Q_k of the odd bipolar harmonics: pi times their coefficients.
    Real p = 0.0L, q = 0.0L;
    if (odd_bipolar) {
      p = (1.0L - std::cos((kr - 1) * al)) / (kr - 1) - (1.0L - std::cos((kr + 1) * al)) / (kr + 1);
      q = std::sin((kr - 1) * al) / (1 - kr) + std::sin((kr + 1) * al) / (kr + 1);
    }
    // One step before zero, since the loop adds dphi before it uses the angle. The angle is
    // accumulated rather than computed as j * dphi, and its last value is compared exactly with
    // the model's, so the rounding of each addition counts.
    d.phi = -dphi;
    for (int j = 0; j < kSamples; ++j) {
      d.phi = d.phi + dphi;
      Real h = 0.0L;  // also the bipolar mean and the even bipolar harmonics
      if (s.position != kMaxPosition) {
        if (type == 1 && k == 0) {
          h = d.a[0];
        } else if (type == 1 || k == 1) {
          h = d.a[k] * std::cos(kr * d.phi) + d.b[k] * std::sin(kr * d.phi);
        } else if (odd_bipolar) {
          // p and q do not depend on the sample, so the division by pi is left until here.
          h = (p * std::cos(kr * d.phi) + q * std::sin(kr * d.phi)) / pi;
        }
      }
      d.rows[k][j] = h;
      d.ps_max = std::max(d.ps_max, h);
      d.ps_min = std::min(d.ps_min, h);
      d.psum[j] = h + d.psum[j];
    }
  }
  // The sum joins the extremes only once complete; a partial sum that reaches further on the way
  // does not widen the scale.
  for (const Real v : d.psum) {
    d.ps_max = std::max(d.ps_max, v);
    d.ps_min = std::min(d.ps_min, v);
  }
  return d;
}

// ---- Comparisons ----

constexpr Real kAgreement = 1e-15L;

template <std::size_t N>
::testing::AssertionResult agree(const std::array<Real, N>& got, const std::array<Real, N>& want) {
  for (std::size_t i = 0; i < N; ++i) {
    // Written as a negated <= so that a NaN on either side fails too.
    if (!(std::fabs(got[i] - want[i]) <= kAgreement)) {
      std::ostringstream out;
      out << std::setprecision(21) << "index " << i << ": " << got[i] << " against " << want[i];
      return ::testing::AssertionFailure() << out.str();
    }
  }
  return ::testing::AssertionSuccess();
}

// The function view's row of a value on a scale from ps_min (y 617) to ps_max (y 46).
int pixel_row(Real v, Real ps_min, Real ps_max) {
  // Rows count downwards. On a scale from -1 to 1 the value 0 gives 285.5, rounded to the even
  // 286, hence row 331.
  return 617 - static_cast<int>(round_half_even((v - ps_min) / (ps_max - ps_min) * 571.0L));
}

::testing::AssertionResult same_pixels(const Samples& got, Real got_min, Real got_max,
                                       const Samples& want, Real want_min, Real want_max) {
  for (int j = 0; j < kSamples; ++j) {
    // Each curve is scaled by its own extremes, so an error in those shows as well. A difference
    // within kAgreement can still cross a rounding boundary and move a pixel.
    const int y_got = pixel_row(got[j], got_min, got_max);
    const int y_want = pixel_row(want[j], want_min, want_max);
    if (y_got != y_want) {
      std::ostringstream out;
      out << std::setprecision(21) << "sample " << j << ": y " << y_got << " from " << got[j]
          << ", y " << y_want << " from " << want[j];
      return ::testing::AssertionFailure() << out.str();
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(DirectEvaluation, EveryNumberAndEveryPixelAtEveryPositionWithAllHarmonics) {
  for (int nr = 1; nr <= 2; ++nr) {
    for (int pos = 0; pos <= kMaxPosition; ++pos) {
      SCOPED_TRACE("function " + std::to_string(nr) + ", position " + std::to_string(pos));
      ProgramState s;
      init_on_create(s);
      set_position(s, pos);
      s.summind = kMaxHarmonic;
      FourierModel m;
      fkt_berechnen(m, s, nr);
      const Direct d = direct_evaluation(nr, s);

      EXPECT_TRUE(agree(m.a_n, d.a));
      EXPECT_TRUE(agree(m.b_n, d.b));
      // Exact equality is fair here, as the reference value is already rounded to a tenth.
      EXPECT_EQ(nr == 1 ? m.k1 : m.k2, d.k);
      // The other forms belong to the final coefficient set, index by index.
      FourierModel forms;
      // Copied from the model, not from d, whose values may differ by up to kAgreement and would
      // spoil the exact comparisons below.
      forms.a_n = m.a_n;
      forms.b_n = m.b_n;
      for (int n = 0; n <= kMaxHarmonic; ++n) koeff_umrechnen(forms, n);
      EXPECT_EQ(m.A_n, forms.A_n);
      EXPECT_EQ(m.phi_n, forms.phi_n);
      EXPECT_EQ(m.c_re_n, forms.c_re_n);
      EXPECT_EQ(m.c_im_n, forms.c_im_n);
      EXPECT_EQ(m.c_abs_n, forms.c_abs_n);
      EXPECT_EQ(m.c_phi_n, forms.c_phi_n);

      EXPECT_TRUE(std::fabs(m.ps_min - d.ps_min) <= kAgreement) << m.ps_min - d.ps_min;
      EXPECT_TRUE(std::fabs(m.ps_max - d.ps_max) <= kAgreement) << m.ps_max - d.ps_max;
      EXPECT_EQ(m.phi, d.phi);
      EXPECT_TRUE(agree(m.psum, d.psum));
      // After the full run harm still holds the last harmonic computed, the highest.
      EXPECT_TRUE(agree(m.harm, d.rows[kMaxHarmonic]));
      EXPECT_TRUE(same_pixels(m.psum, m.ps_min, m.ps_max, d.psum, d.ps_min, d.ps_max))
          << "partial sum";
      for (int k = 0; k <= kMaxHarmonic; ++k) {
        EXPECT_TRUE(agree(m.einzelkurven[k], d.rows[k])) << "harmonic " << k;
        EXPECT_TRUE(
            same_pixels(m.einzelkurven[k], m.ps_min, m.ps_max, d.rows[k], d.ps_min, d.ps_max))
            << "harmonic " << k;
      }

      // A harmonic computed on its own, a different one at every position.
      const int k = pos % kCoefficients;
      // This comes last because it overwrites m.harm, which the check above needs from the full
      // run.
      harm_berechnen(m, s, nr, k);
      EXPECT_TRUE(agree(m.harm, d.rows[k])) << "harm_berechnen of harmonic " << k;
      EXPECT_EQ(m.einzelkurven[k], m.harm);
    }
  }
}

}  // namespace
}  // namespace kalderino
