// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kalderino {

// The firing angle in motion: one whole degree a step, 30 degrees a second, up to kMaxPosition
// and back down to 0 and up again, from wherever it stands. A shell only runs a timer for the
// waits it is given; whatever stops the motion (the slider, a key on it, the toggle, a hidden
// page or a minimised window) is the shell's, and a new start goes on in the direction the last
// run went.
//
// The waits count from the start, so that a timer that waits whole milliseconds (33 for the
// step's 33.3) or fires a little late keeps 30 steps a second on average; after a stall of more
// than a step (a busy machine) the motion goes on from then instead of racing to catch up.
class AnglePlay {
 public:
  static constexpr int kDegreesPerSecond = 30;
  static constexpr double kStepMs = 1000.0 / kDegreesPerSecond;

  struct Step {
    int position;  // the firing angle's next position
    int wait_ms;   // until the step after it
  };

  // Starts at `now_ms` on the shell's clock; the wait for the first step.
  int start(double now_ms);
  // The step due at `now_ms` from `position`.
  Step step(int position, double now_ms);

 private:
  int direction_ = 1;
  double origin_ms_ = 0;
  long steps_ = 0;
};

}  // namespace kalderino
