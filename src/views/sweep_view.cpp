// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/sweep_view.h"

#include <cstddef>
#include <string>

#include "model/catalogue.h"
#include "model/number_text.h"

namespace kalderino {

namespace {

constexpr int kLeft = 82;     // x of 0 degrees, the left axis
constexpr int kRight = 658;   // x of 180 degrees, the right axis: 3.2 pixels per degree
constexpr int kTop = 70;      // y of 1 and of 100 %
constexpr int kBottom = 570;  // y of 0: 500 pixels for the unit
constexpr int kTickLength = 5;
constexpr int kLegendTop = 622;
constexpr int kLegendRow = 38;     // one function's title line and its three entries
constexpr int kEntryWidth = 240;   // the three entries of a row side by side
constexpr int kSampleLength = 30;  // the piece of line in front of an entry

int x_of(Real degrees) {
  return kLeft + static_cast<int>(round_half_even(degrees * (kRight - kLeft) / 180.0L));
}
int y_of(Real value) {
  return kBottom - static_cast<int>(round_half_even(value * (kBottom - kTop)));
}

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
  c.Pen = {psDot, p.farbe_vg, 1};
  c.Font.Color = p.farbe_vg;
  for (int tenths = 0; tenths <= 10; tenths += 2) {
    const int y = y_of(tenths / 10.0L);
    line(c, kLeft - kTickLength, y, kRight + kTickLength + 1, y);
    c.TextOut(kLeft - 32, y - 6, fixed(tenths / 10.0L, 3, 1));
    c.TextOut(kRight + 10, y - 6, int_text(10LL * tenths));
  }
  for (int degrees = 0; degrees <= 180; degrees += 30) {
    const int x = x_of(degrees);
    line(c, x, kBottom + kTickLength, x, kTop - 1);
    const std::string label = int_text(degrees) + "°";
    // Centred by the width of its digits and the degree sign in the window font.
    c.TextOut(x - 3 * static_cast<int>(label.size() - 1), kBottom + 9, label);
  }
  c.Pen = {psSolid, p.farbe_vg, 1};
  c.Rectangle(kLeft, kTop, kRight + 1, kBottom + 1);

  c.TextOut(20, kTop - 24, tr("F eff ,  A1   (bezogen auf den Scheitelwert 1)"));
  c.TextOut(kRight - 20, kTop - 24, "k  in  %");
  c.TextOut(kLeft + (kRight - kLeft) / 2 - 90, kBottom + 28,
            tr("---->   Zündwinkel  alpha  in  °"));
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
  c.Rectangle(2, 2, kSweepWidth - 1, kSweepHeight - 2);
  c.Font = {p.farbe_vg, -13};
  c.TextOut(20, 14, tr("KENNLINIEN ÜBER DEM ZÜNDWINKEL  alpha"));
  c.Font.Height = -11;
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
      const auto y_at = [&](const SweepPoint& point) {
        return y_of(point.*quantity.value * quantity.scale);
      };
      c.MoveTo(x_of(0), y_at(sweep.points.front()));
      for (std::size_t j = 1; j < sweep.points.size(); ++j)
        c.LineTo(x_of(sweep.points[j].alpha_deg), y_at(sweep.points[j]));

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
