// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <limits>

namespace kalderino {

// The one place that picks the numeric type of a build.
#ifdef __EMSCRIPTEN__
// WebAssembly has no extended format: its long double is a 128-bit software float, several
// times slower than double and no closer on any printed digit of the tables.
using Real = double;
#else
// Natively every number of the model is an 80-bit extended value; the last printed digits of
// the coefficient tables depend on it.
using Real = long double;
static_assert(std::numeric_limits<Real>::digits == 64,
              "long double must be the x87 extended format");
#endif

inline constexpr Real kPi = 3.141592653589793238462643383279502884197L;
inline constexpr Real kTwoPi = 2.0L * kPi;
inline constexpr Real kFourPi = 4.0L * kPi;
inline constexpr Real kOneOverTwoPi = 1.0L / kTwoPi;

inline constexpr int kMaxHarmonic = 30;
inline constexpr int kCoefficients = kMaxHarmonic + 1;  // n = 0..30
inline constexpr int kSamples = 711;                    // j = 0..710, both ends of the period
inline constexpr Real kDphi = kTwoPi / 710.0L;          // the angle from one sample to the next

using Coefficients = std::array<Real, kCoefficients>;
using Samples = std::array<Real, kSamples>;

}  // namespace kalderino
