// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/tone_stream.h"

#include <algorithm>
#include <utility>

namespace kalderino {

namespace {

// A silent tone becomes an empty loop instead of a run of zeros, because emptiness is what
// silent() tests for.
std::vector<float> audible(const Tone& tone) {
  if (tone.gain == 0.0) return {};
  return tone.samples;
}

// Needs pos below the loop's size; an empty loop yields 0 and leaves pos alone.
float sample_at(const std::vector<float>& loop, std::size_t& pos) {
  if (loop.empty()) return 0.0F;
  const float v = loop[pos];
  pos = pos + 1 == loop.size() ? 0 : pos + 1;
  return v;
}

}  // namespace

void ToneStream::play(const Tone& tone) {
  if (fade_ < kCrossfade) {
    // Overwrites a tone still waiting, so dragging through many settings queues just the last.
    pending_ = audible(tone);
    has_pending_ = true;
  } else {
    begin_crossfade(audible(tone));
  }
}

void ToneStream::begin_crossfade(std::vector<float> samples) {
  next_ = std::move(samples);
  // Loops of the same fundamental are in phase at the same index, so the two fade into each
  // other without a beat.
  next_pos_ = next_.empty() ? 0 : current_pos_ % next_.size();
  fade_ = 0;
}

void ToneStream::fill(std::span<float> out) {
  for (float& v : out) {
    if (fade_ == kCrossfade) {
      v = sample_at(current_, current_pos_);
      continue;
    }
    // Runs from 1/882 to exactly 1, so the last mixed sample is purely the new loop and the
    // handover below makes no step.
    const float w = static_cast<float>(fade_ + 1) / static_cast<float>(kCrossfade);
    const float old_sample = sample_at(current_, current_pos_);
    v = (1.0F - w) * old_sample + w * sample_at(next_, next_pos_);
    if (++fade_ == kCrossfade) {
      current_ = std::move(next_);
      // Must precede begin_crossfade, which derives the next start position from current_pos_.
      current_pos_ = next_pos_;
      next_.clear();
      if (has_pending_) {
        has_pending_ = false;
        begin_crossfade(std::move(pending_));
        pending_.clear();
      }
    }
  }
}

// A fade-out still counts as sound until its last sample is delivered.
bool ToneStream::silent() const { return current_.empty() && fade_ == kCrossfade && !has_pending_; }

}  // namespace kalderino
