// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/program_state.h"
#include "model/real.h"

namespace kalderino {

inline constexpr int kSampleRate = 44100;

// The mains frequency of the lesson, and octaves above it for loudspeakers too small for 50 Hz.
inline constexpr std::array<int, 4> kFundamentals{50, 100, 200, 400};

// Every tone peaks here, so that a change of n or angle does not jump in loudness; the
// headroom keeps the 16-bit conversion and a crossfade between two tones from clipping.
inline constexpr float kTonePeak = 0.5F;

struct ToneSettings {
  int type = 1;  // waveform type, 1 unipolar or 2 bipolar
  Real alpha = 0.0L;
  int position = 0;  // the scroll bar's whole degrees: at 180 nothing conducts
  int summind = -1;
  bool waveform = false;  // the waveform itself instead of the partial sum 0..summind
  int f1 = kFundamentals[0];

  bool operator==(const ToneSettings&) const = default;
};

// What the window plays for its current function, angle and n.
ToneSettings tone_settings(const ProgramState& s, bool waveform, int f1);

struct Tone {
  std::vector<float> samples;  // one loop at kSampleRate: it repeats without a seam
  int periods = 0;             // periods of f1 in the loop
  int highest = 0;             // highest harmonic in the tone; 0 when it is silent
  double gain = 0.0;           // sample value per unit of the waveform; 0 when it is silent
};

// The partial sum 1..summind or the waveform band-limited to the harmonics below half the
// sample rate, without the mean, scaled to kTonePeak. Silent (all samples 0) where the
// signal has no harmonic: n = -1 or 0, or 180 degrees. f1 must be one of kFundamentals.
Tone make_tone(const ToneSettings& settings);

// Full scale is 1.0; rounded to nearest, ties to even, and clamped.
std::int16_t pcm16(float sample);

}  // namespace kalderino
