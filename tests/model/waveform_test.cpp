// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/waveform.h"

#include <gtest/gtest.h>

namespace kalderino {
namespace {

// Where current flows, in half degrees (a period of 720): the unipolar type from the firing
// angle to 180°, the bipolar one from the firing angle to 180° and from 180° plus it to 360°.
// The sine passed in stands for sin phi, so a case that flows gives it back unchanged.
TEST(Waveform, FlowsFromTheFiringAngleToTheZeroOfEachHalfPeriod) {
  struct Case {
    int type, alpha, phi;
    bool flows;
  };
  const Case cases[] = {
      {1, 120, 0, false},   {1, 120, 119, false}, {1, 120, 120, true},  {1, 120, 360, true},
      {1, 120, 361, false}, {1, 120, 480, false}, {1, 120, 720, false}, {2, 120, 119, false},
      {2, 120, 120, true},  {2, 120, 360, true},  {2, 120, 361, false}, {2, 120, 479, false},
      {2, 120, 480, true},  {2, 120, 720, true},  {1, 0, 0, true},      {2, 0, 361, true},
      {1, 360, 359, false}, {1, 360, 360, true},  {2, 360, 719, false}, {2, 360, 720, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << c.type << ", alpha " << c.alpha << ", phi " << c.phi);
    EXPECT_EQ(waveform(c.type, c.alpha, c.phi, 360, Real{0.25L}), c.flows ? 0.25L : 0.0L);
  }
}

// In radians the same rule holds on the model's grid: the last sample of the first half lies
// just below pi, the bipolar waveform flows again from pi + alpha.
TEST(Waveform, InRadiansOnTheSampleGrid) {
  const Real alpha = kPi / 3;
  EXPECT_EQ(waveform(1, alpha, alpha - kDphi, kPi, Real{1}), 0.0L);
  EXPECT_EQ(waveform(1, alpha, alpha, kPi, Real{1}), 1.0L);
  EXPECT_EQ(waveform(1, alpha, kPi, kPi, Real{1}), 1.0L);
  EXPECT_EQ(waveform(1, alpha, kPi + alpha, kPi, Real{1}), 0.0L);
  EXPECT_EQ(waveform(2, alpha, kPi + alpha - kDphi, kPi, Real{1}), 0.0L);
  EXPECT_EQ(waveform(2, alpha, kPi + alpha, kPi, Real{1}), 1.0L);
  EXPECT_EQ(waveform(2, alpha, kTwoPi, kPi, Real{1}), 1.0L);
}

}  // namespace
}  // namespace kalderino
