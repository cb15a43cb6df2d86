// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "sound/tone.h"

namespace kalderino {

// A continuous tone that loops the current Tone and moves to a new one without a click or a
// gap: the new loop fades in while the old one fades out, both running on in phase. Started
// from silence, it fades in the same way; switching to a silent tone fades out.
class ToneStream {
 public:
  // 20 ms: short enough to follow a scroll bar at once, long enough not to click.
  static constexpr std::size_t kCrossfade = kSampleRate / 50;

  // The tone to play from now on. A change during a crossfade waits for its end, and only
  // the latest one is kept.
  void play(const Tone& tone);

  // The next samples of the stream.
  void fill(std::span<float> out);

  // True when it plays silence and nothing is about to change that.
  bool silent() const;

 private:
  void begin_crossfade(std::vector<float> samples);

  std::vector<float> current_;  // empty: silence
  std::size_t current_pos_ = 0;
  std::vector<float> next_;
  std::size_t next_pos_ = 0;
  std::size_t fade_ = kCrossfade;  // samples of the crossfade done; kCrossfade when none runs
  std::vector<float> pending_;
  bool has_pending_ = false;
};

}  // namespace kalderino
