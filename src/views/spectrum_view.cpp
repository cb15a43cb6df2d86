// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/spectrum_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "model/catalogue.h"
#include "model/number_text.h"

namespace kalderino {

namespace {

// Half the height of a panel; every other row of the graph follows from it.
constexpr int R = 132;
constexpr int Y2 = 617 - R;
constexpr int Y1 = Y2 - 2 * R - 30;

// Below this magnitude a value counts as zero in the table.
constexpr Real kZero = 1e-10L;

enum class Kind { Signed, Amplitude, Phase };

struct Caption {
  int x, y;
  const char* text;
};

struct PanelForm {
  Coefficients FourierModel::*values;
  Kind kind;
  bool odd;  // complex forms: c[-n] is the conjugate, so its imaginary part and phase flip
  std::array<Caption, 3> captions;
};

struct Form {
  PanelForm upper, lower;
  const char* headline;
  const char* left_head;
  const char* right_head;
  int head_y;
  const char* left_name;
  const char* right_name;
  bool dc_note;         // row 0 names the direct component instead of the right coefficient
  bool grey_separator;  // else the separators are in the ink of the column heads
};

// Indexed by SpectrumForm.
const std::array<Form, 4> kForms{{
    {{&FourierModel::a_n,
      Kind::Signed,
      false,
      {{{35, 101, tr_noop("COSINUS")},
        {13, 116, tr_noop("AMPLITUDEN")},
        {44, 131, "   a [ n ] "}}}},
     {&FourierModel::b_n,
      Kind::Signed,
      false,
      {{{49, 395, tr_noop("SINUS")}, {13, 410, tr_noop("AMPLITUDEN")}, {44, 425, "   b [ n ] "}}}},
     tr_noop("DARGESTELLT SIND DIE   R E L L E N   FOURIER-KOEFFIZIENTEN   ALS  SINUS-  UND  "
             "COSINUS-ANTEILE  FÜR     n =  0 .... "),
     tr_noop("COSINUS-TERME"),
     tr_noop("SINUS-TERME"),
     43,
     "a [ ",
     "b [ ",
     true,
     false},
    {{&FourierModel::A_n,
      Kind::Amplitude,
      false,
      {{{49, 101, tr_noop("SINUS")}, {13, 116, tr_noop("AMPLITUDEN")}, {44, 131, "   A [ n ] "}}}},
     {&FourierModel::phi_n,
      Kind::Phase,
      false,
      {{{28, 365, tr_noop("PHASEN-")}, {28, 380, tr_noop("WINKEL")}, {33, 395, "phi [ n ] "}}}},
     tr_noop(
         "DARGESTELLT SIND DIE   R E L L E N   FOURIER-KOEFFIZIENTEN   ALS  SINUS-AMPLITUDEN  UND  "
         "PHASENWINKEL  FÜR     n =  0 .... "),
     tr_noop("SINUS-AMPLITUDEN"),
     tr_noop("PHASENWINKEL"),
     43,
     "A [ ",
     "phi [ ",
     false,
     true},
    {{&FourierModel::c_re_n,
      Kind::Signed,
      false,
      {{{30, 101, tr_noop("REALTEIL-")},
        {13, 116, tr_noop("AMPLITUDEN")},
        {41, 131, "c re [ n ]"}}}},
     {&FourierModel::c_im_n,
      Kind::Signed,
      true,
      {{{30, 395, tr_noop("IMAGTEIL-")},
        {13, 410, tr_noop("AMPLITUDEN")},
        {41, 425, "c im [ n ]"}}}},
     tr_noop("DARGESTELLT SIND DIE   K O M P L E X E N   FOURIER-KOEFFIZIENTEN   NACH REAL- UND  "
             "IMAGINÄRTEIL  FÜR      n = "),
     tr_noop("REALTEILE"),
     tr_noop("IMAGINÄRTEILE"),
     43,
     "c re [ ",
     "c im [ ",
     true,
     false},
    {{&FourierModel::c_abs_n,
      Kind::Amplitude,
      false,
      {{{30, 101, tr_noop("BETRAGS-")},
        {13, 116, tr_noop("AMPLITUDEN")},
        {41, 131, " | c | [ n ]"}}}},
     {&FourierModel::c_phi_n,
      Kind::Phase,
      true,
      {{{28, 365, tr_noop("PHASEN-")}, {28, 380, tr_noop("WINKEL")}, {30, 395, "PHI [ n ]"}}}},
     tr_noop("DARGESTELLT SIND DIE   K O M P L E X E N   FOURIER-KOEFFIZIENTEN   NACH BETRAG UND  "
             "PHASENWINKEL  FÜR      n = "),
     tr_noop("| c |    BETRÄGE"),
     tr_noop("PHASENWINKEL"),
     45,
     "| c | [ ",
     "PHI [ ",
     true,
     false},
}};

// The stored arrays hold n >= 0; a real function gives the rest by symmetry.
Real value_at(const PanelForm& f, const Coefficients& values, int n) {
  const Real v = values[static_cast<std::size_t>(std::abs(n))];
  return n < 0 && f.odd ? -v : v;
}

// One panel of the graph as placed on the window, with the scale of this call.
struct Panel {
  const PanelForm& form;
  const Coefficients& values;
  int centre;
  TColor colour;
  Real scale;  // largest magnitude of the panel's array, 180 for a phase panel

  int top() const { return centre - R; }
  int bottom() const { return centre + R; }
  int baseline() const { return form.kind == Kind::Amplitude ? bottom() : centre; }

  Real at(int n) const { return value_at(form, values, n); }

  int row(Real v) const {
    if (form.kind == Kind::Amplitude)
      return bottom() - static_cast<int>(round_half_even(v / scale * 2 * R));
    return centre - static_cast<int>(round_half_even(v / scale * R));
  }
};

void horizontal(Canvas& c, int y) { line(c, 87, y, 450, y); }

// An all-zero array (firing angle 180 degrees) gets the scale 1 rather than a division by zero.
Real largest_magnitude(const Coefficients& values) {
  Real m = 0.0L;
  for (Real v : values) m = std::max(m, std::abs(v));
  return m == 0.0L ? 1.0L : m;
}

void draw_captions(Canvas& c, const PanelForm& f) {
  for (const Caption& t : f.captions) c.TextOut(t.x, t.y, tr(t.text));
}

// Edges, baseline or degree lines, captions and zero labels, in the order they overlap.
void draw_panel(Canvas& c, const Panel& p) {
  const std::string zero = fixed(0.0L, 10, 7);
  c.Font.Color = p.colour;
  horizontal(c, p.top());
  if (p.form.kind == Kind::Signed) {
    draw_captions(c, p.form);
    horizontal(c, p.centre);
    c.TextOut(23, p.centre - 6, zero);
  }
  if (p.form.kind == Kind::Phase) {
    for (int i = -2; i <= 2; ++i) {
      const int y = p.centre + R / 2 * i;
      horizontal(c, y);
      c.TextOut(50, y - 6, fixed(-90 * i, 6, 0) + "°");
    }
    draw_captions(c, p.form);
  }
  horizontal(c, p.bottom());
  if (p.form.kind == Kind::Amplitude) {
    draw_captions(c, p.form);
    c.TextOut(23, p.bottom() - 6, zero);
  }
}

int position(bool reell, int n) { return reell ? 90 + 12 * n : 90 + 6 * (n + 30); }

void ticks(Canvas& c, int x) {
  line(c, x, 327, x, 318);
  line(c, x, 349, x, 358);
}

void draw_real_axis(Canvas& c) {
  c.Pen.Style = psDot;
  for (int n = 0; n <= kMaxHarmonic; ++n) {
    const int x = position(true, n);
    line(c, x, 326, x, 59);
    line(c, x, 350, x, 617);
  }
  c.Pen.Style = psSolid;
  for (int n = 0; n <= kMaxHarmonic; n += 2) ticks(c, position(true, n));
  c.TextOut(378, 333, "n = f / f1 -->");
  // 24..28 would run into the axis caption.
  for (int n = 0; n <= kMaxHarmonic; n += 2)
    if (n < 24 || n > 28) c.TextOut(85 + 12 * n, 333, int_text(n, 2));
}

void draw_complex_axis(Canvas& c) {
  for (int n = -kMaxHarmonic; n <= kMaxHarmonic; ++n) {
    const int x = position(false, n);
    if (n % 5 == 0) {
      c.Pen.Style = psSolid;
      ticks(c, x);
    }
    c.Pen.Style = psDot;
    line(c, x, 323, x, 59);
    line(c, x, 353, x, 617);
  }
  c.TextOut(378, 333, "n = f / f1 -->");
  // 20 and 25 would run into the axis caption.
  for (int n = -kMaxHarmonic; n <= kMaxHarmonic; n += 5)
    if (n != 20 && n != 25) c.TextOut(position(false, n) - (n < 0 ? 8 : 5), 333, int_text(n, 2));
}

void draw_coefficients(Canvas& c, const Panel& p, bool reell) {
  c.Font.Color = p.colour;
  if (p.form.kind != Kind::Phase) c.TextOut(23, p.top() - 6, fixed(p.scale, 10, 7));
  if (p.form.kind == Kind::Signed) c.TextOut(18, p.bottom() - 6, fixed(-p.scale, 10, 7));
  c.Pen.Color = p.colour;
  c.Pen.Style = psSolid;
  const int base = p.baseline();
  for (int n = reell ? 0 : -kMaxHarmonic; n <= kMaxHarmonic; ++n) {
    const int x = position(reell, n);
    const int y = p.row(p.at(n));
    c.Pen.Width = 1;
    c.Rectangle(x - 2, y - 2, x + 3, y + 3);
    // The line runs from the baseline to the marker's near edge, which it leaves out, so the
    // square stays open; a marker that reaches its baseline needs no line.
    c.Pen.Width = 3;
    const int edge = y < base ? y + 2 : y - 2;
    line(c, x, base, x, std::abs(y - base) > 2 ? edge : base);
  }
}

std::string index_text(int n, bool reell) {
  const int m = std::abs(n);
  std::string t = (m < 10 ? "0" : "") + std::to_string(m);
  return reell ? t : (n < 0 ? "-" : "+") + t;
}

// The phase column's number, its unit following. The zero text takes the user's separator
// too, so that a column never mixes two of them.
std::string phase_number(Real v, bool reell, std::string_view decimal_separator) {
  if (std::abs(v) < kZero)
    return (reell ? "    0" : "     0") + std::string(decimal_separator) + "00";
  return phase_text(v, decimal_separator);
}

void draw_table(Canvas& c, const Form& f, const CoefficientTable& t, bool reell, TColor left,
                TColor right, TColor ink) {
  const int left_x = reell ? 495 : 485;
  c.Font.Color = ink;
  c.TableTextOut(left_x, f.head_y, t.left_head);
  c.TableTextOut(620, f.head_y, t.right_head);

  // The last row of each block of five; in the complex form row 0 stands alone.
  constexpr std::array<int, 6> kRealBlocks{0, 5, 10, 15, 20, 25};
  constexpr std::array<int, 6> kComplexBlocks{-11, -6, -1, 0, 5, 10};
  const auto& blocks = reell ? kRealBlocks : kComplexBlocks;

  int y = 56;
  for (const CoefficientRow& row : t.rows) {
    y += 16;
    c.Font.Color = left;
    c.TableTextOut(left_x, y, row.left);
    // The note on the direct component stands in the left column's colour.
    if (!f.dc_note || row.n != 0) c.Font.Color = right;
    c.TableTextOut(620, y, row.right);
    if (std::find(blocks.begin(), blocks.end(), row.n) != blocks.end()) {
      y += 10;
      c.Pen.Color = f.grey_separator ? clGray : ink;
      c.Pen.Width = 1;
      line(c, 480, y + 8, 760, y + 8);
    }
  }
}

}  // namespace

std::string coefficient_text(Real v) { return std::abs(v) < kZero ? " 0.00" : fixed(v, 10, 7); }

void spektrum_zeichnen(Canvas& c, const FourierModel& m, const Palette& p, SpectrumForm form,
                       std::string_view decimal_separator) {
  const Form& f = kForms[static_cast<std::size_t>(form)];
  const bool form_reell = form_reell_of(form);
  const Real spek_max1 = largest_magnitude(m.*f.upper.values);
  const Real spek_max2 =
      f.lower.kind == Kind::Phase ? 180.0L : largest_magnitude(m.*f.lower.values);
  const Panel upper{f.upper, m.*f.upper.values, Y1, p.farbe_spek1, spek_max1};
  const Panel lower{f.lower, m.*f.lower.values, Y2, p.farbe_spek2, spek_max2};

  c.Refresh();

  c.Pen = {psSolid, clGray, 3};
  c.Rectangle(-12, 36, 760, 667);
  line(c, 480, 36, 480, 636);
  line(c, -12, 636, 760, 636);
  line(c, 480, 61, 760, 61);

  c.Pen.Style = psDot;
  c.Pen.Width = 1;
  draw_panel(c, upper);
  draw_panel(c, lower);

  // The axis numbers, the headline and the table's heads are black on white; on the black
  // ground of scheme 1 they take its foreground colour, which is black in the other schemes.
  const TColor ink = p.farbe_vg;
  c.Font.Color = ink;
  c.Pen.Color = clGray;
  c.Pen.Width = 1;
  if (form_reell)
    draw_real_axis(c);
  else
    draw_complex_axis(c);

  draw_coefficients(c, upper, form_reell);
  draw_coefficients(c, lower, form_reell);

  c.Pen.Color = ink;
  c.Font.Color = ink;
  const std::string bounds =
      form_reell ? std::to_string(kMaxHarmonic)
                 : std::to_string(-kMaxHarmonic) + " ... " + std::to_string(kMaxHarmonic);
  c.TextOut(8, 646, tr(f.headline) + bounds);

  draw_table(c, f, coefficient_table(m, form, decimal_separator), form_reell, upper.colour,
             lower.colour, ink);
}

CoefficientTable coefficient_table(const FourierModel& m, SpectrumForm form,
                                   std::string_view decimal_separator) {
  const Form& f = kForms[static_cast<std::size_t>(form)];
  const bool form_reell = form_reell_of(form);
  const auto quantity = [](const char* name, const PanelForm& p) {
    return name + std::string("n ]") + (p.kind == Kind::Phase ? " in °" : "");
  };
  CoefficientTable t{tr(f.left_head),
                     tr(f.right_head),
                     quantity(f.left_name, f.upper),
                     quantity(f.right_name, f.lower),
                     {}};
  const int first = form_reell ? 0 : -15;
  const int last = form_reell ? kMaxHarmonic : 15;
  for (int n = first; n <= last; ++n) {
    const std::string index = index_text(n, form_reell) + " ] = ";
    const Real left = value_at(f.upper, m.*f.upper.values, n);
    const Real right = value_at(f.lower, m.*f.lower.values, n);
    CoefficientRow row{n, f.left_name + index, tr("<--- GLEICHANTEIL"), "", "", left};
    row.left_number = coefficient_text(left);
    row.left += row.left_number;
    if (!f.dc_note || n != 0) {
      const bool phase = f.lower.kind == Kind::Phase;
      row.right_number =
          phase ? phase_number(right, form_reell, decimal_separator) : coefficient_text(right);
      row.right = f.right_name + index + row.right_number + (phase ? " °" : "");
    }
    row.left_number = number_alone(row.left_number, decimal_separator);
    row.right_number = number_alone(row.right_number, decimal_separator);
    t.rows.push_back(std::move(row));
  }
  return t;
}

}  // namespace kalderino
