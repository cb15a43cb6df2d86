// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "support/waveform_integral.h"

namespace kalderino {
namespace {

using testing::alpha_at;
using testing::integrate_waveform;

ToneSettings settings(int type, int position, int summind, bool waveform, int f1) {
  return {type, alpha_at(position), position, summind, waveform, f1};
}

// Bins 0..length/2 of the discrete Fourier transform, scaled so that a cos + b sin at bin k
// reads (a, -b).
std::vector<std::complex<double>> spectrum(const std::vector<float>& x) {
  const std::size_t length = x.size();
  std::vector<std::complex<double>> bins(length / 2 + 1);
  for (std::size_t k = 0; k < bins.size(); ++k) {
    std::complex<long double> sum = 0.0L;
    for (std::size_t i = 0; i < length; ++i) {
      const Real angle = kTwoPi * static_cast<Real>(k * i % length) / static_cast<Real>(length);
      sum += std::polar(static_cast<Real>(x[i]), -angle);
    }
    bins[k] = std::complex<double>(sum * (2.0L / static_cast<Real>(length)));
  }
  return bins;
}

// Float samples at a peak of 0.5 carry ~3e-8 of rounding; a wrong harmonic is off by far more.
constexpr double kTolerance = 2e-7;

// Harmonic n of f1 sits in bin n * periods; every other bin must be empty.
void expect_harmonics(const Tone& tone, int type, Real alpha, int highest) {
  const auto ref = integrate_waveform(type, alpha, highest);
  const auto bins = spectrum(tone.samples);
  EXPECT_NEAR(bins[0].real(), 0.0, kTolerance) << "the mean";
  for (std::size_t k = 1; k < bins.size(); ++k) {
    const std::size_t n = k / tone.periods;
    const bool harmonic = k % tone.periods == 0 && n <= static_cast<std::size_t>(highest);
    const double a = harmonic ? static_cast<double>(ref.a[n]) * tone.gain : 0.0;
    const double b = harmonic ? static_cast<double>(ref.b[n]) * tone.gain : 0.0;
    EXPECT_NEAR(bins[k].real(), a, kTolerance) << "bin " << k;
    EXPECT_NEAR(-bins[k].imag(), b, kTolerance) << "bin " << k;
  }
}

void expect_fixed_peak_and_no_seam(const Tone& tone) {
  float peak = 0.0F, largest_step = 0.0F;
  const std::vector<float>& x = tone.samples;
  for (std::size_t i = 0; i < x.size(); ++i) {
    peak = std::max(peak, std::fabs(x[i]));
    if (i > 0) largest_step = std::max(largest_step, std::fabs(x[i] - x[i - 1]));
  }
  EXPECT_FLOAT_EQ(peak, kTonePeak);
  EXPECT_LE(std::fabs(x.front() - x.back()), largest_step) << "a click where the loop repeats";
}

TEST(Tone, LoopIsTheShortestWholeNumberOfPeriodsAndSamples) {
  struct Row {
    int f1, length, periods;
  } const rows[] = {
      {50, 882, 1},  // 44100 / 50
      {100, 441, 1},
      {200, 441, 2},  // 220.5 samples a period
      {400, 441, 4},  // 110.25
  };
  for (const Row& r : rows) {
    const Tone tone = make_tone(settings(1, 90, 30, false, r.f1));
    EXPECT_EQ(tone.samples.size(), static_cast<std::size_t>(r.length)) << r.f1 << " Hz";
    EXPECT_EQ(tone.periods, r.periods) << r.f1 << " Hz";
  }
}

TEST(Tone, PartialSumHasTheCoefficientsUpToNAndNothingAbove) {
  struct Row {
    int type, position, summind, f1;
  } const rows[] = {
      {1, 90, 30, 50},  // the lesson's case: the jump at 90 degrees, all harmonics
      {1, 0, 1, 100},   // the fundamental alone
      {1, 137, 12, 200}, {2, 45, 7, 400},  // odd harmonics only, four periods in the loop
      {2, 179, 30, 50},  // a sliver of a sine: tiny coefficients, scaled up to the same peak
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("type " + std::to_string(r.type) + ", " + std::to_string(r.position) +
                 " degrees, n " + std::to_string(r.summind) + ", " + std::to_string(r.f1) + " Hz");
    const ToneSettings s = settings(r.type, r.position, r.summind, false, r.f1);
    const Tone tone = make_tone(s);
    EXPECT_EQ(tone.highest, r.summind);
    expect_harmonics(tone, r.type, s.alpha, r.summind);
    expect_fixed_peak_and_no_seam(tone);
  }
}

TEST(Tone, WaveformHasEveryHarmonicBelowHalfTheSampleRate) {
  struct Row {
    int type, position, f1, highest;
  } const rows[] = {
      {1, 90, 400, 55},   // 22050 / 400 = 55.1
      {2, 30, 200, 110},  // 110.25
      {2, 120, 100, 220},
      {1, 0, 50, 440},  // 441 * 50 is half the sample rate itself, so 440
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("type " + std::to_string(r.type) + ", " + std::to_string(r.position) +
                 " degrees, " + std::to_string(r.f1) + " Hz");
    const ToneSettings s = settings(r.type, r.position, -1, true, r.f1);
    const Tone tone = make_tone(s);
    EXPECT_EQ(tone.highest, r.highest);
    expect_harmonics(tone, r.type, s.alpha, r.highest);
    expect_fixed_peak_and_no_seam(tone);
  }
}

TEST(Tone, SilentWhereTheSignalHasNoHarmonic) {
  struct Row {
    int type, position, summind;
    bool waveform;
  } const rows[] = {
      {1, 90, -1, false}, {1, 90, 0, false},  // only the mean, which no loudspeaker plays
      {2, 0, 0, false},   {1, 180, 30, false}, {2, 180, -1, true},
  };
  for (const Row& r : rows) {
    const Tone tone = make_tone(settings(r.type, r.position, r.summind, r.waveform, 100));
    EXPECT_EQ(tone.samples.size(), 441U);
    EXPECT_TRUE(
        std::all_of(tone.samples.begin(), tone.samples.end(), [](float v) { return v == 0.0F; }))
        << "type " << r.type << ", " << r.position << " degrees, n " << r.summind;
    EXPECT_EQ(tone.gain, 0.0);
  }
}

TEST(Tone, SixteenBitSamplesRoundToNearestAndClamp) {
  struct Row {
    float sample;
    int pcm;
  } const rows[] = {
      {0.0F, 0},       {1.0F, 32767},   {-1.0F, -32767},
      {1.5F, 32767},   {-3.0F, -32767}, {0.5F, 16384},  // 16383.5: ties to even
      {-0.5F, -16384},
  };
  for (const Row& r : rows) EXPECT_EQ(pcm16(r.sample), r.pcm) << r.sample;
}

}  // namespace
}  // namespace kalderino
