// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "model/fourier.h"

namespace kalderino {

namespace {

// cos and sin of 2 pi m / kSampleRate for every m: harmonic n at sample i has the phase
// n * f1 * i / kSampleRate of a turn, a whole number of table steps, so every sample of every
// harmonic is exact to double precision however long the sum.
struct TurnTable {
  std::vector<double> c, s;
  TurnTable() : c(kSampleRate), s(kSampleRate) {
    for (int m = 0; m < kSampleRate; ++m) {
      const Real angle = kTwoPi * m / kSampleRate;
      c[m] = static_cast<double>(std::cos(angle));
      s[m] = static_cast<double>(std::sin(angle));
    }
  }
};

const TurnTable& turn_table() {
  static const TurnTable t;
  return t;
}

}  // namespace

ToneSettings tone_settings(const ProgramState& s, bool waveform, int f1) {
  return {s.fkttyp[s.fktnr], s.alpha, s.position, s.summind, waveform, f1};
}

Tone make_tone(const ToneSettings& settings) {
  const int f1 = settings.f1;
  Tone tone;
  // The shortest loop of whole periods that is also a whole number of samples.
  tone.periods = f1 / std::gcd(kSampleRate, f1);
  const int length = tone.periods * kSampleRate / f1;
  tone.samples.assign(length, 0.0F);

  // The highest harmonic strictly below half the sample rate: its jumps would fold back
  // into audible, unrelated tones otherwise.
  const int band_limit = (kSampleRate - 1) / (2 * f1);
  const int highest = settings.waveform ? band_limit : std::min(settings.summind, band_limit);
  if (settings.position == kMaxPosition || highest < 1) return tone;

  std::vector<double> sum(length, 0.0);
  const TurnTable& t = turn_table();
  for (int n = 1; n <= highest; ++n) {
    const Harmonic h = closed_form_harmonic(settings.type, n, settings.alpha);
    if (h.a == 0.0L && h.b == 0.0L) continue;
    const auto a = static_cast<double>(h.a);
    const auto b = static_cast<double>(h.b);
    const std::int64_t step = static_cast<std::int64_t>(n) * f1;
    std::int64_t m = 0;
    for (int i = 0; i < length; ++i) {
      sum[i] += a * t.c[m] + b * t.s[m];
      m = (m + step) % kSampleRate;
    }
  }

  double peak = 0.0;
  for (const double v : sum) peak = std::max(peak, std::fabs(v));
  if (peak == 0.0) return tone;
  tone.highest = highest;
  tone.gain = kTonePeak / peak;
  std::transform(sum.begin(), sum.end(), tone.samples.begin(),
                 [&](double v) { return static_cast<float>(v * tone.gain); });
  return tone;
}

std::int16_t pcm16(float sample) {
  const float scaled = std::clamp(sample, -1.0F, 1.0F) * 32767.0F;
  return static_cast<std::int16_t>(std::lrint(scaled));
}

}  // namespace kalderino
