// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "model/real.h"
#include "model/sweep.h"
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

// One value of each scroll-bar position from 0 on, joined, with the canvas's pen.
template <class Value>
void draw_angle_curve(Canvas& c, const AngleAxes& a, std::span<const SweepPoint> points,
                      Value value) {
  std::array<TPoint, kMaxPosition + 1> line;
  for (std::size_t j = 0; j < points.size(); ++j)
    line[j] = {a.x_of(points[j].alpha_deg), a.y_of(value(points[j]))};
  c.Polyline(std::span(line).first(points.size()));
}

}  // namespace kalderino
