// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/even_odd_view.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "model/number_text.h"
#include "model/waveform.h"
#include "views/faces.h"

namespace kalderino {

namespace {

constexpr int kX0 = 262;  // x of phi = 0; one pixel per degree
constexpr int kFirstPhi = -180;
constexpr int kLastPhi = 360;

int zero_line(int panel) { return 146 + 210 * panel; }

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

// F of waveform type t at the whole degree k (-360 ... 360) just before (side -1) or just after
// (side +1) it: sin k where current flows half a degree away. Where current starts, at a firing
// angle, the two differ, and the curve draws its vertical stroke there.
Real f_beside(int t, int a, int k, int side) {
  // sin k of every whole degree, taken once rather than on every step.
  static const std::array<Real, 721> sines = [] {
    std::array<Real, 721> out{};
    for (int d = -360; d <= 360; ++d) out[d + 360] = std::sin(static_cast<Real>(d) * kPi / 180.0L);
    return out;
  }();
  constexpr int kPeriod = 720;  // in half degrees
  const int phase = ((2 * k + side) % kPeriod + kPeriod) % kPeriod;
  return waveform(t, 2 * a, phase, kPeriod / 2, sines[k + 360]);
}

// F(phi), F(-phi), g and u, degree by degree; at a jump the value just before it and the one
// just after it.
std::array<Curve, 4> curves_of(int t, int a) {
  struct Values {
    Real f, f_mirror;
  };
  const auto offsets = [](Values v) {
    return std::array<int, 4>{pixels(76 * v.f), pixels(76 * v.f_mirror),
                              pixels((v.f + v.f_mirror) * 76 / 2),
                              pixels((v.f - v.f_mirror) * 76 / 2)};
  };
  std::array<Curve, 4> out;
  for (int phi = kFirstPhi; phi <= kLastPhi; ++phi) {
    // F(-phi) just before phi is F just after -phi.
    const std::array<int, 4> before = offsets({f_beside(t, a, phi, -1), f_beside(t, a, -phi, 1)});
    const std::array<int, 4> after = offsets({f_beside(t, a, phi, 1), f_beside(t, a, -phi, -1)});
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i].push_back({phi, before[i]});
      if (after[i] != before[i]) out[i].push_back({phi, after[i]});
    }
  }
  return out;
}

// The symmetries of each panel's curve, one or two lines; they belong to the waveform type and
// hold for every angle.
constexpr const char* kVerdicts[2][3][2] = {
    {{tr_noop("KEINE")}, {tr_noop("GERADE")}, {tr_noop("UNGERADE")}},
    {{tr_noop("UNGERADE HP-SYMM.")},
     {tr_noop("GERADE und"), tr_noop("UNGERADE HP-SYMM.")},
     {tr_noop("UNGERADE und"), tr_noop("UNGERADE HP-SYMM.")}}};

}  // namespace

std::array<EvenOddPanel, 3> even_odd_panels(const ProgramState& s, int n) {
  const std::string fn = "F" + int_text(n);
  std::array<EvenOddPanel, 3> panels{
      EvenOddPanel{fn + " ( phi )", fn + " ( - phi )", {}},
      EvenOddPanel{fn + " g ( phi ) = [ " + fn + " ( phi ) + " + fn + " ( - phi ) ] / 2", "", {}},
      EvenOddPanel{fn + " u ( phi ) = [ " + fn + " ( phi ) - " + fn + " ( - phi ) ] / 2", "", {}}};
  const int t = s.fkttyp[n];
  if (t == 1 || t == 2) {
    for (std::size_t i = 0; i < panels.size(); ++i)
      for (const char* text : kVerdicts[t - 1][i])
        if (text) panels[i].symmetries.emplace_back(tr(text));
  }
  return panels;
}

void ger_unger_zeichnen(Canvas& c, const ProgramState& s, const Palette& p, int n) {
  c.Refresh();
  c.Font.Color = p.farbe_vg;
  c.Pen = {psDot, p.farbe_vg, 1};
  const int saved_height = c.Font.Height;
  c.Font.Height = kFrameFace.height;

  const std::array<EvenOddPanel, 3> panels = even_odd_panels(s, n);
  const std::array<TColor, 3> colour{p.farbe_gu1, p.farbe_gu3, p.farbe_gu4};
  for (int i = 0; i < 3; ++i) {
    const int y0 = zero_line(i);
    c.Font.Color = colour[i];
    c.TextOut(282, y0 - 94, panels[i].curve);
    c.TextOut(632, y0 - 56, tr("SYMMETRIE(N):"));
    c.Pen = {psSolid, colour[i], 1};
    line(c, 632, y0 - 38, 732, y0 - 38);
    if (i == 0) {
      c.Font.Color = p.farbe_gu2;
      c.TextOut(202, y0 - 94, panels[i].mirrored);
    }
    draw_scale(c, p, y0);
  }

  c.Font.Height = saved_height;
  c.Pen.Style = psSolid;
  c.Pen.Width = 2;

  const int t = s.fkttyp[n];
  if (t == 1 || t == 2) {
    const std::array<Curve, 4> curves = curves_of(t, s.position);
    for (int i = 0; i < 3; ++i) {
      const int y0 = zero_line(i);
      c.Pen.Color = colour[i];
      c.Font.Color = colour[i];
      for (std::size_t k = 0; k < panels[i].symmetries.size(); ++k)
        c.TextOut(632, y0 - 16 + 40 * static_cast<int>(k), panels[i].symmetries[k]);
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
