// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <span>

#include "model/program_state.h"
#include "model/real.h"
#include "views/canvas.h"
#include "views/palette.h"

namespace kalderino {

// The axes of the characteristic curves: the firing angle 0..180 degrees across, a value
// 0..1 upwards, as the pictures of curves over the firing angle place them.
struct AngleAxes {
  int left;    // x of 0 degrees
  int right;   // x of 180 degrees
  int top;     // y of 1
  int bottom;  // y of 0

  int x_of(Real degrees) const;
  int y_of(Real value) const;
};

// The dotted grid every 0.2 and every 30 degrees with its labels, 0.0..1.0 on the left and, with
// percent_axis, 0..100 on the right, and the solid frame around it.
void draw_angle_grid(Canvas& c, const Palette& p, const AngleAxes& a, bool percent_axis);

// "----> firing angle alpha in °", centred below the degrees.
void draw_angle_caption(Canvas& c, const AngleAxes& a);

// The value at every whole degree 0..last, joined, with the canvas's pen.
template <class Value>
void draw_angle_curve(Canvas& c, const AngleAxes& a, int last, Value value_at) {
  std::array<TPoint, kMaxPosition + 1> points;
  for (int degrees = 0; degrees <= last; ++degrees)
    points[degrees] = {a.x_of(degrees), a.y_of(value_at(degrees))};
  c.Polyline(std::span(points).first(last + 1));
}

}  // namespace kalderino
