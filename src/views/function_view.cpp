// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/function_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/catalogue.h"
#include "model/number_text.h"
#include "model/waveform.h"

namespace kalderino {

namespace {

constexpr int kLeft = 82;        // x of 0°
constexpr int kRight = 710;      // x of 360°
constexpr int kTop = 46;         // y of ps_max
constexpr int kBottom = 617;     // y of ps_min
constexpr int kScaleStart = 77;  // scale lines start 5 pixels left of the axis

// Sample i and value v to pixels, quotient before product: the other order can differ in the
// last bit, which decides the pixel wherever the exact value is a half.
int x_of(int i) {
  return kLeft + static_cast<int>(round_half_even(static_cast<Real>(i) / 710.0L * 628.0L));
}

class Scale {
 public:
  Scale(Real ps_min, Real ps_max)
      : ps_min_(ps_min), ps_max_(ps_max), rows_per_unit_(kHeight / (ps_max - ps_min)) {}

  // The row of value v is (v - ps_min) / (ps_max - ps_min) * 571 in Real, rounded to the
  // nearest whole number with halves to even. A multiplication in double comes within 1e-12 of
  // that quotient in a fraction of a long double division's time; only where it lands within a
  // billionth of a half could the two round apart, and there the division decides.
  int y_of(Real v) const {
    const double shifted = static_cast<double>(v - ps_min_) * rows_per_unit_ + 0.5;
    int row = static_cast<int>(shifted);  // towards zero, then down for a negative value
    if (row > shifted) --row;
    const double fraction = shifted - row;
    if (fraction > kUndecided && fraction < 1 - kUndecided) return kBottom - row;
    return kBottom - exact_row(v);
  }

 private:
  // Real, not a long double literal: where Real is double, a long double factor would turn
  // every row into a software-float multiplication and rounding.
  static constexpr Real kHeight = 571;
  static constexpr double kUndecided = 1e-9;

  // rint halves to even like round_half_even in the default rounding mode.
  int exact_row(Real v) const {
    return static_cast<int>(std::rint((v - ps_min_) / (ps_max_ - ps_min_) * kHeight));
  }

  Real ps_min_, ps_max_;
  double rows_per_unit_;
};

// The columns of the samples, the same for every curve: computed once, not 33 times a step.
const std::array<int, kSamples>& sample_columns() {
  static const std::array<int, kSamples> columns = [] {
    std::array<int, kSamples> x{};
    for (int i = 0; i < kSamples; ++i) x[i] = x_of(i);
    return x;
  }();
  return columns;
}

void polyline(Canvas& c, const Scale& scale, const Samples& v) {
  const std::array<int, kSamples>& x = sample_columns();
  std::array<TPoint, kSamples> points;
  for (int i = 0; i < kSamples; ++i) points[i] = {x[i], scale.y_of(v[i])};
  c.Polyline(points);
}

// A tick above zero is dropped only when it would leave the window at the top (it may stand
// above the top line); one below zero whenever it would fall below the bottom line.
void tick(Canvas& c, const Scale& scale, int value, const char* label) {
  const int y = scale.y_of(value);
  const bool visible = value > 0 ? y >= 0 : y <= kBottom;
  if (!visible) return;
  line(c, kScaleStart, y, kLeft, y);
  c.TextOut(67, y - 6, label);
}

// The view's own running angle, summed up like the model's grid, and its sines.
Samples sines(Real dphi) {
  Samples s{};
  Real phi = -dphi;
  for (Real& value : s) {
    phi = phi + dphi;
    value = std::sin(phi);
  }
  return s;
}

// The waveform sampled on that angle. A prepared model always steps by kDphi, so its sines are
// taken once rather than 711 times a step.
Samples sampled_waveform(int t, Real alpha, Real dphi) {
  static const Samples grid_sines = sines(kDphi);
  const Samples sine = dphi == kDphi ? grid_sines : sines(dphi);
  Samples f{};
  Real phi = -dphi;
  for (int j = 0; j < kSamples; ++j) {
    phi = phi + dphi;
    f[j] = waveform(t, alpha, phi, kPi, sine[j]);
  }
  return f;
}

}  // namespace

std::string funktion_zeichnen(Canvas& c, const ProgramState& s, const FourierModel& m,
                              const Palette& p, int n) {
  const Scale scale{m.ps_min, m.ps_max};
  const std::string nr = int_text(n);
  const std::string index = int_text(s.summind);

  c.Refresh();

  c.Pen = {psSolid, clGray, 3};
  c.Rectangle(2, 36, 750, 677);

  c.Font.Color = p.farbe_vg;
  c.TextOut(17, 231, "F" + nr + " ( phi )");

  c.Pen = {psDot, p.farbe_vg, 1};
  tick(c, scale, 2, " 2");
  tick(c, scale, 1, " 1");
  const int y0 = scale.y_of(0);
  line(c, kScaleStart, y0, kRight, y0);
  c.TextOut(67, y0 - 6, " 0");
  tick(c, scale, -1, "-1");
  tick(c, scale, -2, "-2");

  // An extreme is printed only where no tick label already names it.
  if (m.ps_max != 2 && m.ps_max != 1 && m.ps_max != 0) c.TextOut(7, 40, fixed(m.ps_max, 8, 5));
  line(c, kScaleStart, kTop, kRight, kTop);
  if (m.ps_min != -2 && m.ps_min != -1 && m.ps_min != 0) c.TextOut(7, 611, fixed(m.ps_min, 8, 5));
  line(c, kScaleStart, kBottom, kRight, kBottom);

  c.TextOut(77, 627, "0°");
  line(c, kLeft, 622, kLeft, kTop);
  c.TextOut(700, 627, "360°");
  line(c, kRight, 622, kRight, kTop);
  c.TextOut(396, 627, "---->   phi");
  c.TextOut(52, 644, tr(" INTERVALL EINER PERIODE VON  F") + nr + " ( phi ) :  0° <= phi < 360° ");

  if (s.summind >= 0) {
    c.Font.Color = p.farbe_ps;
    c.TextOut(382, 644, tr(" PARTIALSUMME ÜBER ALLE ANTEILE MIT DEM INDEX   0 ... ") + index);
    if (s.einzel) {
      c.Font.Color = p.farbe_einzel;
      c.TextOut(382, 659, tr(" DARGESTELLT SIND SINUS- UND COSINUS-ANTEILE   0 <= n <= ") + index);
    }
  }

  // The style stays dotted from the scale; a pen of width 2 draws solid all the same.
  c.Pen.Width = 2;
  c.Pen.Color = p.farbe_fkt;
  const int x_alpha = static_cast<int>(round_half_even(s.alpha * 628.0L / kTwoPi + 82.0L));
  line(c, kLeft, y0, x_alpha, y0);
  c.LineTo(x_alpha, scale.y_of(std::sin(s.alpha)));
  polyline(c, scale, sampled_waveform(s.fkttyp[n], s.alpha, m.dphi));

  if (s.einzel && s.summind >= 0) {
    c.Pen = {psSolid, p.farbe_einzel, 1};
    for (int k = 0; k <= std::min(s.summind, kMaxHarmonic); ++k)
      polyline(c, scale, m.einzelkurven[k]);
  }
  if (s.summind >= 0) {
    c.Pen.Width = 2;
    c.Pen.Color = p.farbe_ps;
    polyline(c, scale, m.psum);
  }

  c.Pen = {psSolid, p.farbe_eff, 1};
  const int ye = scale.y_of(m.f_eff);
  line(c, kLeft, ye - 1, kRight, ye - 1);
  line(c, kLeft, ye + 1, kRight, ye + 1);
  c.Font.Color = p.farbe_eff;
  c.TextOut(720, ye - 5, "F eff");

  c.Font.Color = p.farbe_vg;
  return function_caption(s, m, n);
}

std::string distortion_caption(const ProgramState& s, const FourierModel& m) {
  return has_distortion(s) ? m.k_text : tr("k  ENTFÄLLT ");
}

std::string function_caption(const ProgramState& s, const FourierModel& m, int n) {
  return "                F" + int_text(n) + " ( phi ) : " + m.titel + " ,   " +
         distortion_caption(s, m) + " ,    " + m.eff_text;
}

}  // namespace kalderino
