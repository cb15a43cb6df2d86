// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/even_odd_view.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "model/number_text.h"

namespace kalderino {

namespace {

constexpr int kX0 = 262;  // x of phi = 0; one pixel per degree
constexpr int kFirstPhi = -180;
constexpr int kLastPhi = 360;

int zero_line(int panel) { return 146 + 210 * panel; }

Real sin_deg(int k) { return std::sin(static_cast<Real>(k) * kPi / 180.0L); }

// Pixels above the zero line, point by point in drawing order; two points at one phi make
// the vertical stroke of a jump.
struct CurvePoint {
  int phi;
  int offset;
};
using Curve = std::vector<CurvePoint>;

int pixels(Real v) { return static_cast<int>(round_half_even(v)); }

void draw_curve(Canvas& c, const Curve& curve, int y0, int d) {
  c.MoveTo(kX0 + kFirstPhi, y0 + d);
  for (const CurvePoint& p : curve) c.LineTo(kX0 + p.phi, y0 - p.offset + d);
}

void draw_scale(Canvas& c, const Palette& p, int y0) {
  c.Pen = {psDot, p.farbe_vg, 1};
  c.Font.Color = p.farbe_vg;
  c.TextOut(69, y0 - 83, "1");
  c.TextOut(59, y0 - 45, "0.5");
  c.TextOut(69, y0 - 7, "0");
  c.TextOut(56, y0 + 31, "-0.5");
  c.TextOut(67, y0 + 69, "-1");
  for (int k = -2; k <= 2; ++k) line(c, 79, y0 + 38 * k, 622, y0 + 38 * k);
  for (int k = -4; k <= 8; ++k) line(c, kX0 + 45 * k, y0 + 81, kX0 + 45 * k, y0 - 76);
  c.Pen.Style = psDash;
  line(c, kX0, y0 + 79, kX0, y0 - 81);
  line(c, 82, y0, 627, y0);
  c.Pen.Style = psDot;
  struct Label {
    int x;
    const char* text;
  };
  for (const Label& l :
       {Label{72, "-180°"}, Label{162, "-90°"}, Label{260, "0°"}, Label{342, "90°"},
        Label{432, "180°"}, Label{522, "270°"}, Label{620, "360°"}})
    c.TextOut(l.x, y0 + 84, l.text);
}

// F(phi), F(-phi), g and u of the unipolar waveform, read from the table of F over -360..360.
std::array<Curve, 4> unipolar_curves(int a) {
  std::array<Real, 721> fwert{};
  for (int k = a; k <= 180; ++k) fwert[k + 360] = sin_deg(k);
  for (int k = a - 360; k <= -180; ++k) fwert[k + 360] = sin_deg(k);
  const auto f = [&](int phi) { return fwert[phi + 360]; };

  const auto curve = [a](auto offset) {
    Curve out;
    for (int phi = kFirstPhi; phi <= kLastPhi; ++phi) {
      // Every jump of these four curves lies at -a, a or 360 - a: up from zero at a, down to
      // zero at the other two.
      if (phi == a) out.push_back({phi, 0});
      out.push_back({phi, offset(phi)});
      if (phi != a && (phi == -a || phi == 360 - a)) out.push_back({phi, 0});
    }
    return out;
  };
  return {curve([&](int phi) { return pixels(76 * f(phi)); }),
          curve([&](int phi) { return pixels(76 * f(-phi)); }),
          curve([&](int phi) { return pixels((f(phi) + f(-phi)) * 76 / 2); }),
          curve([&](int phi) { return pixels((f(phi) - f(-phi)) * 76 / 2); })};
}

// A stretch from one whole degree to another, both included, on which the curve is
// factor * sin phi pixels above the zero line (38 for half a sine, 76 for a whole one).
struct Stretch {
  int from, to, factor;
};

Curve from_stretches(const std::vector<Stretch>& stretches) {
  Curve out;
  for (const Stretch& s : stretches)
    for (int phi = s.from; phi <= s.to; ++phi)
      out.push_back({phi, pixels(s.factor * sin_deg(phi))});
  return out;
}

// The bipolar curves in closed form, stretch by stretch; adjacent stretches share their
// boundary degree, which draws the stroke of a jump there.
std::array<Curve, 4> bipolar_curves(int a) {
  const std::vector<Stretch> f{{-180, a - 180, 0}, {a - 180, 0, 76},  {0, a, 0},
                               {a, 180, 76},       {180, 180 + a, 0}, {180 + a, 360, 76}};
  const std::vector<Stretch> f_mirror{{-180, -a, -76},   {-a, 0, 0},          {0, 180 - a, -76},
                                      {180 - a, 180, 0}, {180, 360 - a, -76}, {360 - a, 360, 0}};
  const std::vector<Stretch> g =
      a <= 90
          ? std::vector<Stretch>{{-180, a - 180, -38}, {a - 180, -a, 0},      {-a, 0, 38},
                                 {0, a, -38},          {a, 180 - a, 0},       {180 - a, 180, 38},
                                 {180, 180 + a, -38},  {180 + a, 360 - a, 0}, {360 - a, 360, 38}}
          : std::vector<Stretch>{{-180, -a, -38},     {-a, a - 180, 0},      {a - 180, 0, 38},
                                 {0, 180 - a, -38},   {180 - a, a, 0},       {a, 180, 38},
                                 {180, 360 - a, -38}, {360 - a, 180 + a, 0}, {180 + a, 360, 38}};
  std::vector<Stretch> u;
  if (a < 90) {
    u = {{-180, a - 180, 38}, {a - 180, -a, 76},      {-a, 0, 38},
         {0, a, 38},          {a, 180 - a, 76},       {180 - a, 180, 38},
         {180, 180 + a, 38},  {180 + a, 360 - a, 76}, {360 - a, 360, 38}};
  } else if (a == 90) {
    u = {{-180, 360, 38}};
  } else {
    u = g;
    for (Stretch& s : u) s.factor = std::abs(s.factor);
  }
  return {from_stretches(f), from_stretches(f_mirror), from_stretches(g), from_stretches(u)};
}

// The symmetries of each panel's curve, one or two lines; they belong to the waveform type and
// hold for every angle.
constexpr const char* kVerdicts[2][3][2] = {
    {{tr_noop("KEINE")}, {tr_noop("GERADE")}, {tr_noop("UNGERADE")}},
    {{tr_noop("UNGERADE HP-SYMM.")},
     {tr_noop("GERADE und"), tr_noop("UNGERADE HP-SYMM.")},
     {tr_noop("UNGERADE und"), tr_noop("UNGERADE HP-SYMM.")}}};

}  // namespace

void ger_unger_zeichnen(Canvas& c, const ProgramState& s, const Palette& p, int n) {
  c.Refresh();
  c.Font.Color = p.farbe_vg;
  c.Pen = {psDot, p.farbe_vg, 1};
  const int saved_height = c.Font.Height;
  c.Font.Height = 18;

  const std::string fn = "F" + int_text(n);
  const std::array<TColor, 3> colour{p.farbe_gu1, p.farbe_gu3, p.farbe_gu4};
  const std::array<std::string, 3> title{
      fn + " ( phi )", fn + " g ( phi ) = [ " + fn + " ( phi ) + " + fn + " ( - phi ) ] / 2",
      fn + " u ( phi ) = [ " + fn + " ( phi ) - " + fn + " ( - phi ) ] / 2"};
  for (int i = 0; i < 3; ++i) {
    const int y0 = zero_line(i);
    c.Font.Color = colour[i];
    c.TextOut(282, y0 - 94, title[i]);
    c.TextOut(632, y0 - 56, tr("SYMMETRIE(N):"));
    c.Pen = {psSolid, colour[i], 1};
    line(c, 632, y0 - 38, 732, y0 - 38);
    if (i == 0) {
      c.Font.Color = p.farbe_gu2;
      c.TextOut(202, y0 - 94, fn + " ( - phi )");
    }
    draw_scale(c, p, y0);
  }

  c.Font.Height = saved_height;
  c.Pen.Style = psSolid;
  c.Pen.Width = 2;

  const int t = s.fkttyp[n];
  if (t == 1 || t == 2) {
    const std::array<Curve, 4> curves =
        t == 1 ? unipolar_curves(s.position) : bipolar_curves(s.position);
    for (int i = 0; i < 3; ++i) {
      const int y0 = zero_line(i);
      c.Pen.Color = colour[i];
      c.Font.Color = colour[i];
      for (int k = 0; k < 2; ++k)
        if (const char* text = kVerdicts[t - 1][i][k]) c.TextOut(632, y0 - 16 + 40 * k, tr(text));
      c.Font.Color = clBlack;
      if (i == 0) {
        // F(phi) one pixel above, F(-phi) one below, so that both stay visible where they meet.
        draw_curve(c, curves[0], y0, -1);
        c.Pen.Color = p.farbe_gu2;
        draw_curve(c, curves[1], y0, 1);
      } else {
        draw_curve(c, curves[i + 1], y0, 0);
      }
    }
  }
  c.Pen.Color = clBlack;
}

}  // namespace kalderino
