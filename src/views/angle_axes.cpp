// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/angle_axes.h"

#include <string>

#include "model/catalogue.h"
#include "model/number_text.h"

namespace kalderino {

namespace {

// Maps angles and values to pixels and draws grid, labels and frame through that mapping, so
// curves placed by x_of and y_of line up with them.
constexpr int kTickLength = 5;

}  // namespace

int AngleAxes::x_of(Real degrees) const {
  return left + static_cast<int>(round_half_even(degrees * (right - left) / 180.0L));
}

// Screen y grows downwards, hence the subtraction: with top 80 and bottom 380, 0.2 gives 380 - 60
// = 320.
int AngleAxes::y_of(Real value) const {
  return bottom - static_cast<int>(round_half_even(value * (bottom - top)));
}

void draw_angle_grid(Canvas& c, const Palette& p, const AngleAxes& a, bool percent_axis) {
  c.Pen = {psDot, p.farbe_vg, 1};
  c.Font.Color = p.farbe_vg;
  for (int tenths = 0; tenths <= 10; tenths += 2) {
    const int y = a.y_of(tenths / 10.0L);
    // LineTo leaves out its end point; the + 1 makes both ticks 5 pixels long.
    line(c, a.left - kTickLength, y, a.right + kTickLength + 1, y);
    c.TextOut(a.left - 32, y - 6, fixed(tenths / 10.0L, 3, 1));
    if (percent_axis) c.TextOut(a.right + 10, y - 6, int_text(10LL * tenths));
  }
  for (int degrees = 0; degrees <= 180; degrees += 30) {
    const int x = a.x_of(degrees);
    line(c, x, a.bottom + kTickLength, x, a.top - 1);
    // "°" takes two bytes in UTF-8, so size() - 1 counts characters: 4 for "180°", shifting it 12
    // pixels left.
    const std::string label = int_text(degrees) + "°";
    // Centred by the width of its digits and the degree sign in the window font.
    c.TextOut(x - 3 * static_cast<int>(label.size() - 1), a.bottom + 9, label);
  }
  c.Pen = {psSolid, p.farbe_vg, 1};
  c.Rectangle(a.left, a.top, a.right + 1, a.bottom + 1);
}

void draw_angle_caption(Canvas& c, const AngleAxes& a) {
  // Uses the font as set; draw_angle_grid leaves the foreground colour.
  c.TextOut(a.left + (a.right - a.left) / 2 - 90, a.bottom + 28,
            tr("---->   Zündwinkel  alpha  in  °"));
}

}  // namespace kalderino
