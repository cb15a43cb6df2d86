// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/angle_play.h"

#include <cmath>

#include "model/program_state.h"

namespace kalderino {

// Schedules the angle's steps against the origin start() sets, not the previous call, so rounding
// errors don't add up.
int AnglePlay::start(double now_ms) {
  origin_ms_ = now_ms;
  steps_ = 0;
  return static_cast<int>(std::lround(kStepMs));
}

AnglePlay::Step AnglePlay::step(int position, double now_ms) {
  if (position + direction_ < 0 || position + direction_ > kMaxPosition) direction_ = -direction_;
  ++steps_;
  // First step at 33 ms: 66.7 - 33 rounds to 34.
  double wait = origin_ms_ + static_cast<double>(steps_ + 1) * kStepMs - now_ms;
  if (wait < -kStepMs) {
    // Moves the origin so this step counts as punctual; steps_ stays valid.
    origin_ms_ = now_ms - static_cast<double>(steps_) * kStepMs;
    wait = kStepMs;
  }
  return {position + direction_, wait > 0 ? static_cast<int>(std::lround(wait)) : 0};
}

}  // namespace kalderino
