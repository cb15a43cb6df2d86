// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/power.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "support/waveform_integral.h"

namespace kalderino {
namespace {

using testing::alpha_at;
using testing::integrate_power;
using testing::IntegratedPower;

::testing::AssertionResult near(std::optional<Real> got, Real want, Real tolerance) {
  if (got && std::fabs(*got - want) <= tolerance) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << std::setprecision(21);
  if (got)
    out << *got;
  else
    out << "no value";
  out << " differs from " << want << " by more than " << tolerance;
  return ::testing::AssertionFailure() << out.str();
}

ProgramState state_at(int nr, int position) {
  ProgramState s;
  init_on_create(s);
  s.fktnr = nr;
  set_position(s, position);
  return s;
}

Power power_at(int nr, int position, int summind = -1) {
  ProgramState s = state_at(nr, position);
  s.summind = summind;
  FourierModel m;
  fkt_berechnen(m, s, nr);
  return power_of(m, s);
}

using Field = std::variant<Real Power::*, std::optional<Real> Power::*>;

std::optional<Real> field(const Power& w, Field f) {
  return std::visit([&](auto member) { return std::optional<Real>(w.*member); }, f);
}

TEST(Power, MatchesTheWorkedValues) {
  // From a numerical integration of the waveforms, to the digits given: each must agree to
  // half a unit of its last digit.
  struct Worked {
    int function, position;
    Field quantity;
    const char* name;
    std::string_view value;
  };
  const Worked cases[] = {
      {2, 90, &Power::P, "P", "0.25"},
      {2, 90, &Power::Q_1, "Q_1", "0.159155"},  // 1 / (2 pi)
      {2, 90, &Power::S, "S", "0.353553"},
      {2, 90, &Power::D, "D", "0.192794"},
      {2, 90, &Power::lambda, "lambda", "0.707107"},
      {2, 90, &Power::cos_phi_1, "cos_phi_1", "0.843564"},
      {2, 90, &Power::g, "g", "0.838238"},
      {2, 90, &Power::thd, "thd", "65.0538"},
      // the half-wave
      {1, 0, &Power::P, "P", "0.25"},
      {1, 0, &Power::Q_1, "Q_1", "0"},
      {1, 0, &Power::S, "S", "0.353553"},
      {1, 0, &Power::D, "D", "0.25"},
      {1, 0, &Power::lambda, "lambda", "0.707107"},
      {1, 0, &Power::g, "g", "0.707107"},
      {1, 0, &Power::I_0, "I_0", "0.318309886183790672"},  // 1 / pi
      {1, 0, &Power::thd, "thd", "43.5236"},
      {1, 90, &Power::P, "P", "0.125"},
      {1, 90, &Power::lambda, "lambda", "0.5"},
      {1, 90, &Power::thd, "thd", "112.676"},
      // the whole sine: no reactive power, no distortion
      {2, 0, &Power::lambda, "lambda", "1"},
      {2, 0, &Power::cos_phi_1, "cos_phi_1", "1"},
      {2, 0, &Power::g, "g", "1"},
      {2, 0, &Power::Q_1, "Q_1", "0"},
      {2, 0, &Power::D, "D", "0"},
  };
  for (const Worked& c : cases) {
    const std::size_t point = c.value.find('.');
    const int decimals = point == std::string_view::npos ? 0 : int(c.value.size() - point - 1);
    const Real half_unit = 0.5L * std::pow(10.0L, -decimals);
    const Real want = std::strtold(std::string(c.value).c_str(), nullptr);
    EXPECT_TRUE(near(field(power_at(c.function, c.position), c.quantity), want, half_unit))
        << c.name << " of F" << c.function << " at " << c.position;
  }
  // Where the exact value is 0, rounding must not leave a negative radicand (a NaN) nor a trace.
  const Power sine = power_at(2, 0);
  EXPECT_EQ(sine.D, 0.0L);
  EXPECT_EQ(sine.thd, 0.0L);
}

TEST(Power, AgreesWithIntegrationAtEveryPosition) {
  // The integrals reach ~1e-20; the closed forms lose a few bits to cancellation, and a ratio
  // loses as many more as its denominator is small beside 1 (towards 180 degrees).
  constexpr Real kAgreement = 1e-16L;
  for (int nr = 1; nr <= 2; ++nr) {
    for (int position = 0; position < kMaxPosition; ++position) {
      SCOPED_TRACE("F" + std::to_string(nr) + " at " + std::to_string(position));
      const Power w = power_at(nr, position, position % 31 - 1);  // n does not matter
      const IntegratedPower ref = integrate_power(nr, alpha_at(position));
      EXPECT_TRUE(near(w.U, std::sqrt(0.5L), 1e-19L));
      EXPECT_TRUE(near(w.I, ref.I, kAgreement));
      EXPECT_TRUE(near(w.I_0, ref.I_0, kAgreement));
      EXPECT_TRUE(near(w.I_1, ref.I_1, kAgreement));
      EXPECT_TRUE(near(w.P, ref.P, kAgreement));
      EXPECT_TRUE(near(w.Q_1, ref.Q_1, kAgreement));
      EXPECT_TRUE(near(w.S, ref.S, kAgreement));
      // D and the harmonics' RMS value are square roots of differences that vanish at 0
      // degrees, where the root magnifies rounding: compared as their squares.
      EXPECT_TRUE(near(w.D * w.D, ref.D2, kAgreement));
      ASSERT_TRUE(w.thd.has_value());
      const Real harmonics = *w.thd / 100.0L * w.I_1;
      EXPECT_TRUE(near(harmonics * harmonics, ref.harmonics2, kAgreement));
      EXPECT_TRUE(near(w.lambda, ref.P / ref.S, kAgreement / ref.S));
      EXPECT_TRUE(near(w.cos_phi_1, ref.P / (ref.U * ref.I_1), kAgreement / ref.I_1));
      EXPECT_TRUE(near(w.g, ref.I_1 / ref.I, kAgreement / ref.I));
    }
  }
}

TEST(Power, ActivePowerIsTheSquareOfTheRmsValue) {
  // For a resistance of 1, P = I^2, an identity the formulas do not use: P comes from b[1], I
  // from the RMS value's own closed form. Both are formed from terms of the size of the full
  // conduction's power, so they agree to a few units in the last place of that power; towards
  // 180 degrees the terms cancel to far less, and relative to P itself no closer is possible.
  for (int nr = 1; nr <= 2; ++nr) {
    const Real full = power_at(nr, 0).P;
    const Real ulp = std::nextafter(full, 1.0L) - full;
    for (int position = 0; position <= kMaxPosition; ++position) {
      const Power w = power_at(nr, position);
      EXPECT_TRUE(near(w.P, w.I * w.I, 4 * ulp)) << "F" << nr << " at " << position;
    }
  }
}

TEST(Power, NoFactorExceedsOne) {
  // Each is 1 exactly for the pure sine at 0 degrees; a hair above would be a power factor no
  // load can have, and the exporter would write it as such.
  for (int nr = 1; nr <= 2; ++nr) {
    for (int position = 0; position < kMaxPosition; ++position) {
      const Power w = power_at(nr, position);
      EXPECT_LE(*w.lambda, 1.0L) << "F" << nr << " at " << position;
      EXPECT_LE(*w.cos_phi_1, 1.0L) << "F" << nr << " at " << position;
      EXPECT_LE(*w.g, 1.0L) << "F" << nr << " at " << position;
    }
  }
  const Power sine = power_at(2, 0);
  EXPECT_EQ(sine.lambda, 1.0L);
  EXPECT_EQ(sine.cos_phi_1, 1.0L);
  EXPECT_EQ(sine.g, 1.0L);
}

TEST(Power, CurveOfAFunctionIsItsPowerAtEveryPosition) {
  for (int nr = 1; nr <= 2; ++nr) {
    const PowerCurve& curve = power_curve(nr);
    EXPECT_EQ(&power_curve(nr), &curve) << "worked out once";
    for (int position = 0; position <= kMaxPosition; ++position) {
      const Power w = power_at(nr, position, 7);
      EXPECT_EQ(curve[position].P, w.P) << "F" << nr << " at " << position;
      EXPECT_EQ(curve[position].S, w.S) << "F" << nr << " at " << position;
      EXPECT_EQ(curve[position].lambda, w.lambda) << "F" << nr << " at " << position;
    }
  }
}

TEST(Power, NothingConductsAt180Degrees) {
  for (int nr = 1; nr <= 2; ++nr) {
    SCOPED_TRACE("F" + std::to_string(nr));
    const Power w = power_at(nr, kMaxPosition, 30);
    EXPECT_TRUE(near(w.U, std::sqrt(0.5L), 1e-19L));
    for (const Real v : {w.I, w.I_0, w.I_1, w.P, w.Q_1, w.S, w.D}) EXPECT_EQ(v, 0.0L);
    EXPECT_FALSE(w.lambda.has_value());
    EXPECT_FALSE(w.cos_phi_1.has_value());
    EXPECT_FALSE(w.g.has_value());
    EXPECT_FALSE(w.thd.has_value());
  }
}

}  // namespace
}  // namespace kalderino
