// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "export/export_sound.h"
#include "model/program_state.h"
#include "support/export_process.h"
#include "support/files.h"
#include "support/waveform_integral.h"

namespace kalderino {
namespace {

using testing::alpha_at;
using testing::integrate_waveform;

std::uint32_t le(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

std::vector<int> samples_of(const std::string& wav) {
  std::vector<int> x;
  for (std::size_t at = 44; at + 1 < wav.size(); at += 2)
    x.push_back(static_cast<std::int16_t>(le(wav, at, 2)));
  return x;
}

TEST(SoundFile, IsAPlainSixteenBitMonoWaveFileOfWholeSeconds) {
  const std::string wav = wav_file({1, 90, 30, false, 50, 2, "tone.wav"});
  ASSERT_EQ(wav.size(), 44U + 2U * 2U * 44100U);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(le(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le(wav, 16, 4), 16U);     // format chunk size
  EXPECT_EQ(le(wav, 20, 2), 1U);      // PCM
  EXPECT_EQ(le(wav, 22, 2), 1U);      // mono
  EXPECT_EQ(le(wav, 24, 4), 44100U);  // samples per second
  EXPECT_EQ(le(wav, 28, 4), 88200U);  // bytes per second
  EXPECT_EQ(le(wav, 32, 2), 2U);      // bytes per sample frame
  EXPECT_EQ(le(wav, 34, 2), 16U);     // bits per sample
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(le(wav, 40, 4), 2U * 2U * 44100U);
}

// One second of the file analysed as a teacher would: the harmonics of the waveform (from an
// integration of it, not from the program's formulas) up to n, or to the band limit, all in
// one ratio to the file's samples; no mean; the peak at half full scale; and the end of the
// file joins its start like any two neighbouring samples.
TEST(SoundFile, HoldsTheHarmonicsOfTheWaveform) {
  struct Row {
    int function, alpha, n;
    bool waveform;
    int f1, highest;
  } const rows[] = {
      {1, 90, 30, false, 50, 30},
      {2, 60, 11, false, 100, 11},
      {2, 30, -1, true, 200, 110},
      {1, 150, 5, true, 400, 55},  // the waveform ignores n
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("function " + std::to_string(r.function) + ", " + std::to_string(r.alpha) +
                 " degrees, " + std::to_string(r.f1) + " Hz");
    const std::vector<int> x =
        samples_of(wav_file({r.function, r.alpha, r.n, r.waveform, r.f1, 1, "tone.wav"}));
    ASSERT_EQ(x.size(), 44100U);
    const auto ref = integrate_waveform(r.function, alpha_at(r.alpha), r.highest);
    // Bin k of one second is k Hz.
    static const std::vector<std::complex<double>> turn = [] {
      std::vector<std::complex<double>> t(44100);
      for (int m = 0; m < 44100; ++m) t[m] = std::polar(1.0, -2.0 * M_PI * m / 44100.0);
      return t;
    }();
    const auto bin = [&](int k) {
      std::complex<double> sum = 0.0;
      for (std::size_t i = 0; i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * turn[k * i % 44100];
      return sum * (2.0 / 44100.0);
    };
    // The scale: the fundamental as heard against the integrated one.
    const std::complex<double> first = bin(r.f1);
    const double scale =
        std::abs(first) / std::hypot(static_cast<double>(ref.a[1]), static_cast<double>(ref.b[1]));
    // Whole loops of 1/50 or 1/100 s repeat, so only multiples of 50 Hz can hold anything.
    for (int k = 0; k <= std::min(22049, (r.highest + 3) * r.f1); k += 50) {
      const int n = k / r.f1;
      const bool harmonic = k % r.f1 == 0 && n >= 1 && n <= r.highest;
      const std::complex<double> want =
          harmonic ? std::complex<double>(static_cast<double>(ref.a[n]) * scale,
                                          -static_cast<double>(ref.b[n]) * scale)
                   : 0.0;
      // 16-bit rounding leaves about 0.01 of a step in a bin; a harmonic of a few hundred
      // steps that is off by 1 % stands out.
      ASSERT_LT(std::abs(bin(k) - want), 0.5) << "bin " << k << " Hz";
    }
    int peak = 0, largest_step = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      peak = std::max(peak, std::abs(x[i]));
      if (i > 0) largest_step = std::max(largest_step, std::abs(x[i] - x[i - 1]));
    }
    EXPECT_EQ(peak, 16384);
    EXPECT_LE(std::abs(x.back() - x.front()), largest_step);
  }
}

TEST(SoundFile, SilentWhereThereIsNoHarmonic) {
  for (const SoundRequest& r : {SoundRequest{1, 45, -1, false, 50, 1, "a.wav"},
                                SoundRequest{1, 45, 0, false, 50, 1, "a.wav"},
                                SoundRequest{2, 180, 30, true, 400, 1, "a.wav"}}) {
    const std::vector<int> x = samples_of(wav_file(r));
    EXPECT_EQ(x.size(), 44100U);
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](int v) { return v == 0; }));
  }
}

TEST(SoundFile, TheCommandWritesItWithTheDefaults) {
  QTemporaryDir folder;
  const ExportRun r =
      run_export({"sound", "--function", "1", "--alpha", "90", "--n", "30", "--output", "tone.wav"},
                 {.folder = folder.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.isEmpty());
  // 50 Hz and 3 seconds unless told otherwise.
  EXPECT_EQ(contents(folder.filePath("tone.wav")).toStdString(),
            wav_file({1, 90, 30, false, 50, 3, "tone.wav"}));
}

}  // namespace
}  // namespace kalderino
