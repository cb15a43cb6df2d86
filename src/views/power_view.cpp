// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/power_view.h"

#include <algorithm>
#include <optional>
#include <string>

#include "model/catalogue.h"
#include "model/number_text.h"
#include "views/angle_axes.h"
#include "views/faces.h"
#include "views/spectrum_view.h"

namespace kalderino {

namespace {

// 3.6 pixels per degree, 300 pixels for the unit; the table below the curves.
constexpr AngleAxes kAxes{60, 708, 80, 380};
constexpr int kLegendTop = 430;
constexpr int kLegendRow = 18;
constexpr int kSampleLength = 30;  // the piece of line in front of a legend's entry
constexpr int kTableTop = 470;     // the rule between the curves and the table
constexpr int kTableRow = 20;
constexpr int kFooterTop = 636;  // the rule above the line that says what is shown
constexpr int kColumnX[] = {12, 384};
constexpr int kSymbolX = 190;  // from the column's left edge
constexpr int kValueX = 245;
constexpr int kMarkerHalf = 2;  // the dot on each curve is 5 x 5 pixels

struct Quantity {
  const char* name;
  const char* symbol;
  Real Power::*amount;                 // a current or a power, which always has a value,
  std::optional<Real> Power::*factor;  // or a factor, which has none at 180 degrees
  const char* unit;

  std::optional<Real> value(const Power& w) const { return amount ? w.*amount : w.*factor; }
};

constexpr std::array<Quantity, kPowerRows> kLeftColumn{{
    {tr_noop("Effektivwert der Spannung"), "U", &Power::U, nullptr, ""},
    {tr_noop("Effektivwert"), "I", &Power::I, nullptr, ""},
    {tr_noop("Gleichanteil"), "I0", &Power::I_0, nullptr, ""},
    {tr_noop("Grundschwingung"), "I1", &Power::I_1, nullptr, ""},
    {tr_noop("Grundschwingungsgehalt"), "g", nullptr, &Power::g, ""},
    {tr_noop("Oberschwingungsgehalt THD"), "", nullptr, &Power::thd, "%"},
}};

constexpr std::array<Quantity, kPowerRows> kRightColumn{{
    {tr_noop("Scheinleistung"), "S", &Power::S, nullptr, ""},
    {tr_noop("Wirkleistung"), "P", &Power::P, nullptr, ""},
    {tr_noop("Grundschwingungs-Blindleistung"), "Q1", &Power::Q_1, nullptr, ""},
    {tr_noop("Verzerrungsleistung"), "D", &Power::D, nullptr, ""},
    {tr_noop("Leistungsfaktor"), "lambda", nullptr, &Power::lambda, ""},
    {tr_noop("Verschiebungsfaktor"), "cos phi1", nullptr, &Power::cos_phi_1, ""},
}};

// A curve over the firing angle, told apart by its pen in the black-and-white scheme too. The
// factors end at 179 degrees, where they still have a value; the active power, relative to its
// value at 0 degrees, runs on to 180.
struct Curve {
  const Quantity& quantity;
  TColor Palette::*colour;
  TPenStyle style;
  int width;
  bool relative_power;
};

const std::array<Curve, 4> kCurves{{
    {kRightColumn[4], &Palette::farbe_fkt, psSolid, 2, false},
    {kRightColumn[5], &Palette::farbe_eff, psDash, 1, false},
    {kLeftColumn[4], &Palette::farbe_ps, psSolid, 1, false},
    {kRightColumn[1], &Palette::farbe_gu4, psDot, 1, true},
}};

// Where a quantity is drawn as a curve, its row of the table takes the curve's colour.
TColor ink_of(const Quantity& q, const Palette& p) {
  for (const Curve& curve : kCurves)
    if (&curve.quantity == &q) return p.*curve.colour;
  return p.farbe_vg;
}

PowerRow row_of(const Quantity& q, const Power& w) {
  const std::optional<Real> v = q.value(w);
  return {tr(q.name), q.symbol, v ? coefficient_text(*v) : "", q.unit};
}

void draw_dot(Canvas& c, int x, int y) {
  for (int half = kMarkerHalf; half > 0; --half)
    c.Rectangle(x - half, y - half, x + half + 1, y + half + 1);
  line(c, x, y, x + 1, y);
}

void draw_curves(Canvas& c, const Palette& p, const PowerCurve& power, int position) {
  const Real full_power = power.front().P;
  const auto value_at = [&](const Curve& curve, int degrees) {
    const Power& w = power[degrees];
    return curve.relative_power ? w.P / full_power : *curve.quantity.value(w);
  };
  for (const Curve& curve : kCurves) {
    c.Pen = {curve.style, p.*curve.colour, curve.width};
    draw_angle_curve(c, kAxes, curve.relative_power ? kMaxPosition : kMaxPosition - 1,
                     [&](int degrees) { return value_at(curve, degrees); });
  }

  const int x = kAxes.x_of(position);
  c.Pen = {psSolid, p.farbe_vg, 1};
  line(c, x, kAxes.bottom, x, kAxes.top - 1);
  for (const Curve& curve : kCurves) {
    if (!curve.relative_power && position == kMaxPosition) continue;
    c.Pen = {psSolid, p.*curve.colour, 1};
    draw_dot(c, x, kAxes.y_of(value_at(curve, position)));
  }
}

void draw_legend(Canvas& c, const Palette& p) {
  for (std::size_t i = 0; i < kCurves.size(); ++i) {
    const Curve& curve = kCurves[i];
    const int x = 20 + static_cast<int>(i % 2) * (kColumnX[1] - kColumnX[0]);
    const int y = kLegendTop + static_cast<int>(i / 2) * kLegendRow;
    c.Pen = {curve.style, p.*curve.colour, curve.width};
    line(c, x, y + 7, x + kSampleLength, y + 7);
    c.Font.Color = p.*curve.colour;
    std::string legend = tr(curve.quantity.name);
    legend.append("  ").append(curve.quantity.symbol);
    if (curve.relative_power) legend.append(" / ").append(curve.quantity.symbol).append(" ( 0° )");
    c.TextOut(x + kSampleLength + 8, y, legend);
  }
}

void draw_table(Canvas& c, const Palette& p, const PowerTable& t) {
  const std::array<const std::array<PowerRow, kPowerRows>*, 2> rows{&t.left, &t.right};
  const std::array<const std::array<Quantity, kPowerRows>*, 2> quantities{&kLeftColumn,
                                                                          &kRightColumn};
  const std::array<const std::string*, 2> heads{&t.left_head, &t.right_head};
  for (std::size_t column = 0; column < 2; ++column) {
    const int x = kColumnX[column];
    c.Font.Color = p.farbe_vg;
    c.TableTextOut(x, kTableTop + 8, *heads[column]);
    for (int i = 0; i < kPowerRows; ++i) {
      const PowerRow& row = (*rows[column])[i];
      const int y = kTableTop + 28 + i * kTableRow;
      c.Font.Color = ink_of((*quantities[column])[i], p);
      c.TableTextOut(x, y, row.name);
      c.TableTextOut(x + kSymbolX, y, row.symbol);
      c.TableTextOut(x + kValueX, y, row.number.empty() ? row.value() : "= " + row.value());
    }
  }
}

}  // namespace

void leistungen_zeichnen(Canvas& c, const Palette& p, const PowerCurve& curve, int position) {
  c.Refresh();
  c.Pen = {psSolid, clGray, 3};
  c.Rectangle(-12, 36, 760, 667);
  line(c, -12, kTableTop, 760, kTableTop);
  line(c, kColumnX[1] - 12, kTableTop, kColumnX[1] - 12, kFooterTop);
  line(c, -12, kFooterTop, 760, kFooterTop);

  c.Font = {p.farbe_vg, kHeadingFace.height};
  c.TextOut(20, 46, tr("KENNLINIEN ÜBER DEM ZÜNDWINKEL  alpha"));
  c.Font.Height = kWindowFace.height;
  draw_angle_grid(c, p, kAxes, false);
  draw_angle_caption(c, kAxes);
  draw_curves(c, p, curve, position);
  draw_legend(c, p);
  draw_table(c, p, power_table(curve[position]));

  c.Font.Color = p.farbe_vg;
  c.TextOut(8, kFooterTop + 10,
            tr("DARGESTELLT SIND DIE LEISTUNGEN AM WIDERSTAND  R = 1  AN  u ( phi ) = sin ( phi )  "
               "FÜR  alpha = ") +
                int_text(position) + "°");
}

std::string PowerRow::value() const {
  if (number.empty()) return tr("ENTFÄLLT");
  return unit.empty() ? number : number + " " + unit;
}

PowerTable power_table(const Power& w) {
  PowerTable t{tr("SPANNUNG UND STROM"), tr("LEISTUNGEN"), {}, {}};
  for (int i = 0; i < kPowerRows; ++i) {
    t.left[i] = row_of(kLeftColumn[i], w);
    t.right[i] = row_of(kRightColumn[i], w);
  }
  return t;
}

std::string power_in_words(const Power& w) {
  std::string words;
  for (const Curve& curve : kCurves) {
    const PowerRow row = row_of(curve.quantity, w);
    if (!words.empty()) words += ", ";
    // The number without the blanks that align it in the column.
    const std::string value = row.value();
    words += row.name + " " + row.symbol + (row.number.empty() ? " " : " = ") +
             value.substr(std::min(value.find_first_not_of(' '), value.size()));
  }
  return words;
}

}  // namespace kalderino
