// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/power.h"

#include <algorithm>
#include <cmath>

#include "model/sweep.h"

namespace kalderino {

namespace {

constexpr Real kSqrtHalf = 0.7071067811865475244008443621048490393L;
constexpr Real kSqrtTwo = 1.414213562373095048801688724209698079L;

// A difference of squares that is 0 exactly, as for the pure sine (function 2 at 0 degrees),
// comes out of rounding a hair to either side of it; a negative one must not reach the root.
Real root_of_difference(Real radicand) { return std::sqrt(std::max<Real>(radicand, 0.0L)); }

}  // namespace

Power power_of(const FourierModel& m, const ProgramState& s) {
  Power w;
  w.U = kSqrtHalf;
  // At 180 degrees nothing conducts, while the RMS value is 0 only up to the rounding of pi;
  // the test is on the scroll bar's whole degrees, as for the coefficients.
  if (s.position == kMaxPosition) return w;
  w.I = m.f_eff;
  w.I_0 = std::fabs(m.a_n[0]);
  // For a pure sine (0 degrees, function 2) P / S and I_1 / I are 1, and neither may come out
  // of rounding above it: S = U I is formed as I / sqrt(2), since the product of the two
  // rounded roots of 1/2 is a hair below P, while I_1 takes the product, which meets I exactly.
  w.I_1 = m.A_n[1] * kSqrtHalf;
  w.P = m.b_n[1] / 2.0L;
  w.Q_1 = -m.a_n[1] / 2.0L;
  w.S = w.I / kSqrtTwo;
  w.D = root_of_difference(w.S * w.S - w.P * w.P - w.Q_1 * w.Q_1);
  w.lambda = w.P / w.S;
  w.cos_phi_1 = m.b_n[1] / m.A_n[1];
  w.g = w.I_1 / w.I;
  w.thd = 100.0L * root_of_difference(w.I * w.I - w.I_0 * w.I_0 - w.I_1 * w.I_1) / w.I_1;
  return w;
}

const PowerCurve& power_curve(int nr) {
  const auto curve_of = [](int function) {
    PowerCurve curve;
    const Sweep sweep = sweep_of(function);
    for (int position = 0; position <= kMaxPosition; ++position)
      curve[position] = sweep.points[position].power;
    return curve;
  };
  // Each on its own first use; the compiler makes that safe should two threads ask at once.
  if (nr == 1) {
    static const PowerCurve one = curve_of(1);
    return one;
  }
  static const PowerCurve two = curve_of(2);
  return two;
}

}  // namespace kalderino
