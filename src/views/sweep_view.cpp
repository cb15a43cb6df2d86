// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/sweep_view.h"

#include <cstddef>
#include <string>

#include "model/catalogue.h"
#include "model/number_text.h"
#include "views/angle_axes.h"
#include "views/faces.h"
#include "views/window_size.h"

namespace kalderino {

namespace {

// 3.2 pixels per degree, 500 pixels for the unit and for 100 % on the right axis.
constexpr AngleAxes kAxes{82, 658, 70, 570};
constexpr int kLegendTop = 622;
constexpr int kLegendRow = 38;     // one function's title line and its three entries
constexpr int kEntryWidth = 240;   // the three entries of a row side by side
constexpr int kSampleLength = 30;  // the piece of line in front of an entry

// The first function drawn alone, or the first of two, in wide solid lines; the second of
// two in thin dashed ones, so that the curves of the same quantity tell apart.
TPen pen_for(std::size_t index, TColor colour) {
  return index == 0 ? TPen{psSolid, colour, 2} : TPen{psDash, colour, 1};
}

struct Quantity {
  Real SweepPoint::*value;
  Real scale;  // to the left axis' unit
  TColor Palette::*colour;
  const char* before;  // the legend's text, the function's digit between the two
  const char* after;
};

void draw_grid(Canvas& c, const Palette& p) {
  draw_angle_grid(c, p, kAxes, true);
  c.TextOut(20, kAxes.top - 24, tr("F eff ,  A1   (bezogen auf den Scheitelwert 1)"));
  c.TextOut(kAxes.right - 20, kAxes.top - 24, "k  in  %");
  draw_angle_caption(c, kAxes);
}

}  // namespace

void kennlinien_zeichnen(Canvas& c, const Palette& p, std::span<const Sweep> sweeps) {
  const Quantity quantities[] = {
      {&SweepPoint::f_eff, 1.0L, &Palette::farbe_eff, tr("Effektivwert  F"), " eff"},
      {&SweepPoint::A_1, 1.0L, &Palette::farbe_ps, tr("Grundschwingung  A1  von  F"), ""},
      {&SweepPoint::k_exact, 0.01L, &Palette::farbe_fkt, tr("Klirrfaktor  k"),
       tr("  (rechte Achse)")},
  };

  c.Refresh();
  c.Pen = {psSolid, clGray, 3};
  c.Rectangle(2, 2, kPictureWidth - 1, kPictureHeight - 2);
  c.Font = {p.farbe_vg, kHeadingFace.height};
  c.TextOut(20, 14, tr("KENNLINIEN ÜBER DEM ZÜNDWINKEL  alpha"));
  c.Font.Height = kWindowFace.height;
  draw_grid(c, p);

  for (std::size_t i = 0; i < sweeps.size(); ++i) {
    const Sweep& sweep = sweeps[i];
    const std::string nr = int_text(sweep.nr);
    const int row = kLegendTop + static_cast<int>(i) * kLegendRow;
    c.Font.Color = p.farbe_vg;
    c.TextOut(20, row, "F" + nr + " ( phi ) : " + sweep.titel);
    for (std::size_t q = 0; q < std::size(quantities); ++q) {
      const Quantity& quantity = quantities[q];
      c.Pen = pen_for(i, p.*quantity.colour);
      draw_angle_curve(c, kAxes, kMaxPosition, [&](int degrees) {
        return sweep.points[degrees].*quantity.value * quantity.scale;
      });

      const int x = 20 + static_cast<int>(q) * kEntryWidth;
      const int y = row + 19;
      line(c, x, y + 7, x + kSampleLength, y + 7);
      c.Font.Color = p.*quantity.colour;
      c.TextOut(x + kSampleLength + 8, y, quantity.before + nr + quantity.after);
    }
  }
  c.Font.Color = p.farbe_vg;
}

}  // namespace kalderino
