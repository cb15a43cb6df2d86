// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/spectrum_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/recording_canvas.h"

namespace kalderino {
namespace {

using testing::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

// Both differ from the clGray of frame and grid and from the clBlack of captions, so the helpers
// below can pick out a panel's markers and lines by colour.
constexpr TColor kSpek1 = clRed;
constexpr TColor kSpek2 = clBlue;

// An expected text with its exact anchor point and font colour; expect_label compares all of these
// with the recording.
struct Label {
  int x, y;
  std::string text;
  TColor colour;
};

// Equality compares the end points in order, so a line drawn from the value back to the baseline
// does not match one drawn from the baseline outwards.
struct Stroke {
  TPoint from, to;
  bool operator==(const Stroke&) const = default;
};

// A marker is a 5 x 5 outline; its centre is what the value maps to.
std::vector<TPoint> marker_centres(const RecordingCanvas& c, TColor colour) {
  // Centres come back in drawing order, which lets a test use the index as the coefficient's
  // position.
  std::vector<TPoint> out;
  for (const auto& op : c.of_kind(Kind::Rectangle)) {
    // This also drops the outer frame, which is a rectangle too but gray.
    if (op.pen.Color != colour) continue;
    EXPECT_EQ(op.pen, (TPen{psSolid, colour, 1}));
    EXPECT_EQ(op.to.x - op.from.x, 5);
    EXPECT_EQ(op.to.y - op.from.y, 5);
    // The corner at `to` lies one pixel outside the outline, so the middle of the five pixels is
    // two from the start: a rectangle from (100, 189) to (105, 194) has its centre at (102, 191).
    out.push_back({op.from.x + 2, op.from.y + 2});
  }
  return out;
}

// Pen width 3 together with the panel's colour marks the line from the baseline to a value. The
// gray frame lines have the same width, and the grid is dotted with width 1, so neither gets in.
std::vector<Stroke> coefficient_lines(const RecordingCanvas& c, TColor colour) {
  std::vector<Stroke> out;
  for (const auto& op : c.lines())
    if (op.pen == TPen{psSolid, colour, 3}) out.push_back({op.from, op.to});
  return out;
}

// Looks for one centre among all markers of the colour, so a test can check a single coefficient
// without listing the others. It also repeats the pen and size checks of marker_centres.
bool has_marker(const RecordingCanvas& c, TColor colour, TPoint centre) {
  const auto m = marker_centres(c, colour);
  return std::find(m.begin(), m.end(), centre) != m.end();
}

bool has_line(const RecordingCanvas& c, TColor colour, Stroke s) {
  const auto l = coefficient_lines(c, colour);
  return std::find(l.begin(), l.end(), s) != l.end();
}

// "<none>" keeps a missing text readable in the failure message.
std::string text_at(const RecordingCanvas& c, int x, int y) {
  const auto op = c.text_at(x, y);
  return op ? op->text : "<none>";
}

// Each test gets a fresh model, palette and canvas. Tests set just the coefficients they need and
// count on the others being 0, both for the scale and for the markers expected on a baseline.
class SpectrumView : public ::testing::Test {
 protected:
  SpectrumView() {
    palette.farbe_spek1 = kSpek1;
    palette.farbe_spek2 = kSpek2;
  }

  // The form as the state's two flags give it.
  void draw(bool form_cos, bool form_reell, std::string_view separator = ".") {
    // Several tests draw more than once. Without this clear, lookups by position could find texts
    // or lines of an earlier form, and the first operation would no longer belong to the current
    // picture.
    canvas.clear();
    spektrum_zeichnen(canvas, m, palette, spectrum_form(form_cos, form_reell), separator);
  }

  // Unipolar waveform at firing angle 90 degrees, n = 1, worked out by hand from
  // a = -1/(2 pi), b = 1/4; nothing else is set.
  void set_worked_example() {
    // About -0.1591549. The long literals keep pi at extended precision, as a double constant
    // would already lose digits in Real.
    const Real a = -1.0L / (2.0L * 3.14159265358979323846264338327950288L);
    const Real b = 0.25L;
    const Real deg = 180.0L / 3.14159265358979323846264338327950288L;
    m.a_n[1] = a;
    m.b_n[1] = b;
    // The amplitude is sqrt(0.0253303 + 0.0625), about 0.2963618.
    m.A_n[1] = std::sqrt(a * a + b * b);
    // The cosine part a comes first because a cos x + b sin x = A sin(x + phi) makes a = A sin phi
    // and b = A cos phi. With a negative and b positive this gives about -32.482 degrees.
    m.phi_n[1] = std::atan2(a, b) * deg;
    // The complex coefficient is (a - jb) / 2, here about -0.0795775 - 0.125j. Hence the halves,
    // and the minus sign on the imaginary part.
    m.c_re_n[1] = a / 2;
    m.c_im_n[1] = -b / 2;
    m.c_abs_n[1] = std::hypot(a / 2, b / 2);
    // Both parts are negative, so atan2 picks the third quadrant and gives about -122.482 degrees;
    // a plain arctangent of the quotient would be off by 180 degrees.
    m.c_phi_n[1] = std::atan2(-b / 2, a / 2) * deg;
  }

  FourierModel m;
  Palette palette;
  RecordingCanvas canvas;
};

// One form of the spectrum with everything it is expected to print when the coefficients are 0.
// The two flags select the form through spectrum_form, and name becomes the suffix of the test
// name.
struct FormCase {
  const char* name;
  bool form_cos, form_reell;
  // Every text of the graph's panels with all coefficients 0 (firing angle 180 degrees).
  std::vector<Label> panel_texts;
  std::string headline;
  std::vector<std::pair<int, std::string>> axis_numbers;  // x at y = 333
  Label left_head, right_head;
  // A selection of rows, mostly the first, last and constant-term ones, to check wording and
  // colour. The positions of all rows are checked separately in TableRowsAndSeparators.
  std::vector<Label> table_samples;
};

// Position n lies at x = 90 + 12 n and its number starts 5 pixels to the left, so 22 stands at
// 349. The numbers 24, 26 and 28 are left out because the axis caption starts at 378.
const std::vector<std::pair<int, std::string>> kRealAxis{
    {85, " 0"},  {109, " 2"}, {133, " 4"}, {157, " 6"}, {181, " 8"}, {205, "10"}, {229, "12"},
    {253, "14"}, {277, "16"}, {301, "18"}, {325, "20"}, {349, "22"}, {445, "30"}};
// Here position n lies at 270 + 6 n. Negative numbers start 8 pixels to the left of it to make
// room for the sign, the others 5: -5 gives 240 - 8 = 232, and 15 gives 360 - 5 = 355. The caption
// takes the place of 20 and 25.
const std::vector<std::pair<int, std::string>> kComplexAxis{
    {82, "-30"}, {112, "-25"}, {142, "-20"}, {172, "-15"}, {202, "-10"}, {232, "-5"},
    {265, " 0"}, {295, " 5"},  {325, "10"},  {355, "15"},  {445, "30"}};

// A quarter turn is 66 pixels, and each text starts 6 pixels above its dotted line: 90° belongs to
// the line at y = 419 and is written at 413.
const std::vector<Label> kDegreeLabels{{50, 347, "   180°", kSpek2},
                                       {50, 413, "    90°", kSpek2},
                                       {50, 479, "     0°", kSpek2},
                                       {50, 545, "   -90°", kSpek2},
                                       {50, 611, "  -180°", kSpek2}};

// The left list is taken by value, so appending changes a copy and the shared degree labels stay
// as they are. The entries below have to spell out std::vector<Label> because a bare braced list
// cannot be an operand of +.
std::vector<Label> operator+(std::vector<Label> a, const std::vector<Label>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The four entries cover each combination of the two flags. They copy the axis lists and degree
// labels while being initialised, so those must stay defined above this array; further down they
// would still be empty at that moment.
const FormCase kForms[] = {
    {"RealCosSin",
     true,
     true,
     {{35, 101, "COSINUS", kSpek1},
      {13, 116, "AMPLITUDEN", kSpek1},
      {44, 131, "   a [ n ] ", kSpek1},
      {23, 185, " 0.0000000", kSpek1},
      {23, 53, " 1.0000000", kSpek1},
      {18, 317, "-1.0000000", kSpek1},
      {49, 395, "SINUS", kSpek2},
      {13, 410, "AMPLITUDEN", kSpek2},
      {44, 425, "   b [ n ] ", kSpek2},
      {23, 479, " 0.0000000", kSpek2},
      {23, 347, " 1.0000000", kSpek2},
      {18, 611, "-1.0000000", kSpek2}},
     "DARGESTELLT SIND DIE   R E L L E N   FOURIER-KOEFFIZIENTEN   ALS  SINUS-  UND  "
     "COSINUS-ANTEILE  FÜR     n =  0 .... 30",
     kRealAxis,
     {495, 43, "COSINUS-TERME", clBlack},
     {620, 43, "SINUS-TERME", clBlack},
     {{495, 72, "a [ 00 ] =  0.00", kSpek1},
      {620, 72, "<--- GLEICHANTEIL", kSpek1},
      {495, 98, "a [ 01 ] =  0.00", kSpek1},
      {620, 612, "b [ 30 ] =  0.00", kSpek2}}},
    {"RealAmplitudePhase",
     false,
     true,
     std::vector<Label>{{49, 101, "SINUS", kSpek1},
                        {13, 116, "AMPLITUDEN", kSpek1},
                        {44, 131, "   A [ n ] ", kSpek1},
                        {23, 317, " 0.0000000", kSpek1},
                        {23, 53, " 1.0000000", kSpek1},
                        {28, 365, "PHASEN-", kSpek2},
                        {28, 380, "WINKEL", kSpek2},
                        {33, 395, "phi [ n ] ", kSpek2}} +
         kDegreeLabels,
     "DARGESTELLT SIND DIE   R E L L E N   FOURIER-KOEFFIZIENTEN   ALS  SINUS-AMPLITUDEN  UND  "
     "PHASENWINKEL  FÜR     n =  0 .... 30",
     kRealAxis,
     {495, 43, "SINUS-AMPLITUDEN", clBlack},
     {620, 43, "PHASENWINKEL", clBlack},
     {{495, 72, "A [ 00 ] =  0.00", kSpek1},
      {620, 72, "phi [ 00 ] =     0.00 °", kSpek2},
      {620, 612, "phi [ 30 ] =     0.00 °", kSpek2}}},
    {"ComplexRealImaginary",
     true,
     false,
     {{30, 101, "REALTEIL-", kSpek1},
      {13, 116, "AMPLITUDEN", kSpek1},
      {41, 131, "c re [ n ]", kSpek1},
      {23, 185, " 0.0000000", kSpek1},
      {23, 53, " 1.0000000", kSpek1},
      {18, 317, "-1.0000000", kSpek1},
      {30, 395, "IMAGTEIL-", kSpek2},
      {13, 410, "AMPLITUDEN", kSpek2},
      {41, 425, "c im [ n ]", kSpek2},
      {23, 479, " 0.0000000", kSpek2},
      {23, 347, " 1.0000000", kSpek2},
      {18, 611, "-1.0000000", kSpek2}},
     "DARGESTELLT SIND DIE   K O M P L E X E N   FOURIER-KOEFFIZIENTEN   NACH REAL- UND  "
     "IMAGINÄRTEIL  FÜR      n = -30 ... 30",
     kComplexAxis,
     {485, 43, "REALTEILE", clBlack},
     {620, 43, "IMAGINÄRTEILE", clBlack},
     {{485, 72, "c re [ -15 ] =  0.00", kSpek1},
      {620, 72, "c im [ -15 ] =  0.00", kSpek2},
      {485, 342, "c re [ +00 ] =  0.00", kSpek1},
      {620, 342, "<--- GLEICHANTEIL", kSpek1},
      {620, 612, "c im [ +15 ] =  0.00", kSpek2}}},
    {"ComplexMagnitudePhase",
     false,
     false,
     std::vector<Label>{{30, 101, "BETRAGS-", kSpek1},
                        {13, 116, "AMPLITUDEN", kSpek1},
                        {41, 131, " | c | [ n ]", kSpek1},
                        {23, 317, " 0.0000000", kSpek1},
                        {23, 53, " 1.0000000", kSpek1},
                        {28, 365, "PHASEN-", kSpek2},
                        {28, 380, "WINKEL", kSpek2},
                        {30, 395, "PHI [ n ]", kSpek2}} +
         kDegreeLabels,
     "DARGESTELLT SIND DIE   K O M P L E X E N   FOURIER-KOEFFIZIENTEN   NACH BETRAG UND  "
     "PHASENWINKEL  FÜR      n = -30 ... 30",
     kComplexAxis,
     {485, 45, "| c |    BETRÄGE", clBlack},
     {620, 45, "PHASENWINKEL", clBlack},
     {{485, 72, "| c | [ -15 ] =  0.00", kSpek1},
      {620, 72, "PHI [ -15 ] =      0.00 °", kSpek2},
      {620, 342, "<--- GLEICHANTEIL", kSpek1},
      {620, 612, "PHI [ +15 ] =      0.00 °", kSpek2}}},
};

// Adds the form as a test parameter to the fixture, so each TEST_P below runs once for each entry
// of kForms with its own fresh members.
class SpectrumForms : public SpectrumView, public ::testing::WithParamInterface<FormCase> {};

// The fatal check leaves only this helper. It keeps a missing text from being dereferenced, while
// the caller goes on with its next label.
void expect_label(const RecordingCanvas& c, const Label& l) {
  const auto op = c.text_at(l.x, l.y);
  ASSERT_TRUE(op) << "nothing at (" << l.x << ", " << l.y << "), expected '" << l.text << "'";
  EXPECT_EQ(op->text, l.text) << "at (" << l.x << ", " << l.y << ")";
  EXPECT_EQ(op->font.Color, l.colour) << l.text;
}

// Firing angle 180 degrees: every coefficient 0, so every scale falls back to 1.
TEST_P(SpectrumForms, AllZeroCoefficients) {
  const FormCase& f = GetParam();
  // A previous drawing with other scales must leave no trace.
  m.a_n.fill(3.0L);
  // Together with the other fills this gives the upper panel a scale of 3 in whichever form is
  // drawn first.
  m.A_n.fill(3.0L);
  m.c_re_n.fill(3.0L);
  m.c_abs_n.fill(3.0L);
  draw(f.form_cos, f.form_reell);
  // The second drawing starts from zeros again. draw clears the canvas, so what this would expose
  // is a scale remembered by the drawing code between two calls.
  m = FourierModel{};
  draw(f.form_cos, f.form_reell);

  for (const Label& l : f.panel_texts) expect_label(canvas, l);
  expect_label(canvas, {8, 646, f.headline, clBlack});
  expect_label(canvas, {378, 333, "n = f / f1 -->", clBlack});
  for (const auto& [x, text] : f.axis_numbers) expect_label(canvas, {x, 333, text, clBlack});
  expect_label(canvas, f.left_head);
  expect_label(canvas, f.right_head);
  for (const Label& l : f.table_samples) expect_label(canvas, l);

  // Nothing else is written in the graph compartment: no scale labels on a phase panel, no
  // axis numbers under the axis caption.
  const auto texts = canvas.texts();
  const auto in_graph = std::count_if(texts.begin(), texts.end(), [](const auto& op) {
    // The graph compartment ends at the divider x = 480 and at y = 636, which leaves out the table
    // and the headline at y = 646.
    return op.from.x < 480 && op.from.y < 636;
  });
  // The extra 1 is the axis caption. For the real cosine and sine form this makes 12 + 13 + 1 = 26
  // texts.
  EXPECT_EQ(in_graph, static_cast<long>(f.panel_texts.size() + f.axis_numbers.size() + 1));

  // Every marker sits on its baseline and no coefficient line has a length.
  const int positions = f.form_reell ? 31 : 61;
  // Amplitudes and magnitudes cannot be negative, so their zero is the bottom edge at 323. Signed
  // parts have it in the middle, (59 + 323) / 2 = 191. The lower panel holds signed values or
  // phases in all forms, so its zero is always the middle, 485.
  const bool amplitude = !f.form_cos;
  const auto upper = marker_centres(canvas, kSpek1);
  const auto lower = marker_centres(canvas, kSpek2);
  // The sizes are checked first, as the loops over the centres would pass unseen on an empty list.
  ASSERT_EQ(upper.size(), static_cast<std::size_t>(positions));
  ASSERT_EQ(lower.size(), static_cast<std::size_t>(positions));
  for (const TPoint& p : upper) EXPECT_EQ(p.y, amplitude ? 323 : 191);
  for (const TPoint& p : lower) EXPECT_EQ(p.y, 485);
  for (TColor colour : {kSpek1, kSpek2}) {
    const auto lines = coefficient_lines(canvas, colour);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(positions));
    // A zero still produces a line operation, with both ends on the baseline, instead of being
    // skipped.
    for (const Stroke& s : lines) EXPECT_EQ(s.from, s.to);
  }
}

TEST_P(SpectrumForms, FramePanelsAndAxis) {
  const FormCase& f = GetParam();
  draw(f.form_cos, f.form_reell);

  ASSERT_FALSE(canvas.ops.empty());
  // The drawing has to begin by refreshing the window, before the first line or text.
  EXPECT_EQ(canvas.ops.front().kind, Kind::Refresh);

  const TPen frame{psSolid, clGray, 3};
  const auto rects = canvas.of_kind(Kind::Rectangle);
  ASSERT_FALSE(rects.empty());
  // The outer frame must be the first rectangle, ahead of the markers.
  EXPECT_EQ(rects.front().from, (TPoint{-12, 36}));
  EXPECT_EQ(rects.front().to, (TPoint{760, 667}));
  EXPECT_EQ(rects.front().pen, frame);
  // These lines divide the frame: graph from table at x = 480, both from the headline at y = 636,
  // and the table's heads from its rows at y = 61.
  for (const Stroke s : {Stroke{{480, 36}, {480, 636}}, Stroke{{-12, 636}, {760, 636}},
                         Stroke{{480, 61}, {760, 61}}}) {
    const auto op = canvas.line(s.from.x, s.from.y, s.to.x, s.to.y);
    ASSERT_TRUE(op);
    EXPECT_EQ(op->pen, frame);
  }

  const TPen dotted{psDot, clGray, 1};
  // Signed panels have a baseline in the upper half, phase panels degree lines in the lower.
  std::vector<int> panel_rows{59, 323, 353, 485, 617};
  // Signed forms add the zero line of the upper panel. The others add the lines for 90 and -90
  // degrees at 485 - 66 = 419 and 485 + 66 = 551.
  if (f.form_cos) panel_rows.push_back(191);
  if (!f.form_cos) panel_rows.insert(panel_rows.end(), {419, 551});
  for (int y : panel_rows) {
    const auto op = canvas.line(87, y, 450, y);
    ASSERT_TRUE(op) << y;
    EXPECT_EQ(op->pen, dotted) << y;
  }
  // The loop above only shows that the expected lines exist; these two also demand that the other
  // kind of form does without them.
  EXPECT_EQ(canvas.line(87, 191, 450, 191).has_value(), f.form_cos);
  EXPECT_EQ(canvas.line(87, 419, 450, 419).has_value(), !f.form_cos);

  // Grid through both panels, ticks at every second position (real) or every fifth (complex).
  const TPen tick{psSolid, clGray, 1};
  std::vector<int> grid, ticks;
  for (const auto& op : canvas.lines()) {
    // A vertical line that ends on the top edge y = 59 belongs to the grid. Its partner in the
    // lower panel is looked up at the same x, so a grid line present in just one panel fails.
    if (op.to.y == 59 && op.from.x == op.to.x) {
      EXPECT_EQ(op.pen, dotted);
      EXPECT_EQ(op.from.y, f.form_reell ? 326 : 323);
      ASSERT_TRUE(canvas.line(op.from.x, f.form_reell ? 350 : 353, op.from.x, 617));
      grid.push_back(op.from.x);
    }
    // The upper axis ticks are known by their fixed span from 327 to 318. Each needs a counterpart
    // from 349 to 358 at the lower panel's top edge.
    if (op.from.y == 327 && op.to.y == 318) {
      EXPECT_EQ(op.pen, tick);
      const auto lower_tick = canvas.line(op.from.x, 349, op.from.x, 358);
      ASSERT_TRUE(lower_tick);
      EXPECT_EQ(lower_tick->pen, tick);
      ticks.push_back(op.from.x);
    }
  }
  // Both forms fill the same width from 90 to 450: 30 steps of 12 pixels for n = 0 to 30, or 60
  // steps of 6 for n = -30 to 30.
  const int spacing = f.form_reell ? 12 : 6;
  ASSERT_EQ(grid.size(), f.form_reell ? 31u : 61u);
  for (std::size_t i = 0; i < grid.size(); ++i) EXPECT_EQ(grid[i], 90 + spacing * int(i));
  // Every second real position is 24 pixels on, every fifth complex one 30 pixels.
  const std::vector<int> expected_ticks =
      f.form_reell
          ? std::vector<int>{90,  114, 138, 162, 186, 210, 234, 258,
                             282, 306, 330, 354, 378, 402, 426, 450}
          : std::vector<int>{90, 120, 150, 180, 210, 240, 270, 300, 330, 360, 390, 420, 450};
  EXPECT_EQ(ticks, expected_ticks);
}

TEST_P(SpectrumForms, TableRowsAndSeparators) {
  const FormCase& f = GetParam();
  draw(f.form_cos, f.form_reell);

  // Rows are 16 pixels apart, and 26 where a separator falls between them. The constant term
  // stands apart: in the real forms it is the first row at 72, in the complex forms the middle one
  // at 342, and the other rows follow in groups of five.
  const std::vector<int> rows =
      f.form_reell ? std::vector<int>{72,  98,  114, 130, 146, 162, 188, 204, 220, 236, 252,
                                      278, 294, 310, 326, 342, 368, 384, 400, 416, 432, 458,
                                      474, 490, 506, 522, 548, 564, 580, 596, 612}
                   : std::vector<int>{72,  88,  104, 120, 136, 162, 178, 194, 210, 226, 252,
                                      268, 284, 300, 316, 342, 368, 384, 400, 416, 432, 458,
                                      474, 490, 506, 522, 548, 564, 580, 596, 612};
  // A separator lies 18 pixels below the start of the row before it, for example 72 + 18 = 90 or
  // 136 + 18 = 154. In the complex forms 334 and 360 enclose the constant term.
  const std::vector<int> separators = f.form_reell ? std::vector<int>{90, 180, 270, 360, 450, 540}
                                                   : std::vector<int>{154, 244, 334, 360, 450, 540};
  std::vector<int> left, right;
  for (const auto& op : canvas.texts()) {
    // The heads share their x with the columns, so they are told apart by y, which differs between
    // the forms.
    if (op.from.y == f.left_head.y) continue;
    if (op.from.x == f.left_head.x) left.push_back(op.from.y);
    if (op.from.x == 620) right.push_back(op.from.y);
  }
  // Comparing whole lists in drawing order also catches an extra, doubled or misplaced row. A
  // constant-term note in the right column counts as that row's text.
  EXPECT_EQ(left, rows);
  EXPECT_EQ(right, rows);

  std::vector<int> drawn;
  for (const auto& op : canvas.lines())
    if (op.from.x == 480 && op.to.x == 760 && op.from.y == op.to.y && op.from.y != 61) {
      // The condition is false only for the real amplitude and phase form, whose separators are
      // gray; the other three use black.
      EXPECT_EQ(op.pen, (TPen{psSolid, f.form_cos || !f.form_reell ? clBlack : clGray, 1}));
      drawn.push_back(op.from.y);
    }
  EXPECT_EQ(drawn, separators);
}

// The generated suffix takes the place of the running number, so a failure names the form.
// GoogleTest requires these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, SpectrumForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// 180 degrees correspond to 132 pixels around y = 485, so 90 gives 485 - 66 = 419 and -180 gives
// 617. The amplitudes stay 0 here, and the phases are drawn all the same.
TEST_F(SpectrumView, PhaseRows) {
  m.phi_n[1] = 180.0L;
  m.phi_n[2] = -180.0L;
  m.phi_n[3] = 90.0L;
  m.phi_n[4] = -90.0L;
  draw(false, true);
  EXPECT_TRUE(has_marker(canvas, kSpek2, {102, 353}));
  EXPECT_TRUE(has_marker(canvas, kSpek2, {114, 617}));
  EXPECT_TRUE(has_marker(canvas, kSpek2, {126, 419}));
  EXPECT_TRUE(has_marker(canvas, kSpek2, {138, 551}));
  // A line ends 2 pixels short of the value, at the edge of the marker: the centre is at 353 and
  // the line stops at 355.
  EXPECT_TRUE(has_line(canvas, kSpek2, {{102, 485}, {102, 355}}));
  EXPECT_TRUE(has_line(canvas, kSpek2, {{114, 485}, {114, 615}}));
  EXPECT_TRUE(has_line(canvas, kSpek2, {{126, 485}, {126, 421}}));
  EXPECT_TRUE(has_line(canvas, kSpek2, {{138, 485}, {138, 549}}));

  // The conjugate's phase at n = -1 is -180 degrees.
  m.c_phi_n[1] = 180.0L;
  draw(false, false);
  // In the complex forms n = 1 lies at 270 + 6 = 276 and n = -1 at 264. The stored phase is that
  // of the positive index; the negative side shows it with the sign turned.
  EXPECT_TRUE(has_marker(canvas, kSpek2, {276, 353}));
  EXPECT_TRUE(has_marker(canvas, kSpek2, {264, 617}));
}

TEST_F(SpectrumView, LargestAmplitudeReachesTheTopEdge) {
  m.A_n[5] = 0.75L;
  m.A_n[3] = 0.375L;  // half the scale: the centre line
  draw(false, true);
  EXPECT_EQ(text_at(canvas, 23, 53), " 0.7500000");
  EXPECT_TRUE(has_marker(canvas, kSpek1, {150, 59}));
  EXPECT_TRUE(has_line(canvas, kSpek1, {{150, 323}, {150, 61}}));
  EXPECT_TRUE(has_marker(canvas, kSpek1, {126, 191}));
  EXPECT_TRUE(has_line(canvas, kSpek1, {{126, 323}, {126, 193}}));
  EXPECT_TRUE(has_marker(canvas, kSpek1, {90, 323}));

  // The magnitudes are the same at n and -n, so n = 5 must reach the top edge at both 270 - 30 =
  // 240 and 270 + 30 = 300.
  m.c_abs_n = m.A_n;
  draw(false, false);
  for (int x : {240, 300}) {
    EXPECT_TRUE(has_marker(canvas, kSpek1, {x, 59})) << x;
    EXPECT_TRUE(has_line(canvas, kSpek1, {{x, 323}, {x, 61}})) << x;
  }
}

TEST_F(SpectrumView, ComplexFormsMirrorNegativeIndices) {
  m.c_re_n[4] = 0.5L;
  m.c_im_n[4] = -0.5L;
  m.c_im_n[2] = 0.25L;
  draw(true, false);

  // Markers are expected from n = -30 upwards, which puts coefficient n at index n + 30.
  const auto upper = marker_centres(canvas, kSpek1);
  ASSERT_EQ(upper.size(), 61u);
  EXPECT_EQ(upper.front(), (TPoint{90, 191}));  // n = -30
  EXPECT_EQ(upper[30], (TPoint{270, 191}));     // n = 0
  EXPECT_EQ(upper.back(), (TPoint{450, 191}));  // n = 30
  for (int x : {246, 294}) {                    // n = -4 and +4
    EXPECT_TRUE(has_marker(canvas, kSpek1, {x, 59})) << x;
    EXPECT_TRUE(has_line(canvas, kSpek1, {{x, 191}, {x, 61}})) << x;
  }
  // The stored -0.5 appears at n = 4 on the bottom edge, and its mirror image at n = -4 on the top
  // edge.
  EXPECT_TRUE(has_marker(canvas, kSpek2, {294, 617}));
  EXPECT_TRUE(has_line(canvas, kSpek2, {{294, 485}, {294, 615}}));
  EXPECT_TRUE(has_marker(canvas, kSpek2, {246, 353}));
  EXPECT_TRUE(has_line(canvas, kSpek2, {{246, 485}, {246, 355}}));
  EXPECT_TRUE(has_marker(canvas, kSpek2, {282, 419}));  // +2
  EXPECT_TRUE(has_marker(canvas, kSpek2, {258, 551}));  // -2
}

// 2.5 / 132 * 132 and 1.25 / 132 * 264 come out exactly as 2.5 in extended precision, so these
// are true ties of the pixel offset.
TEST_F(SpectrumView, HalfPixelOffsetsRoundToEven) {
  // The leading 132 equals the half height of the panel, so one unit is one pixel. 2.5 becomes 2
  // and gives 191 - 2 = 189, while 3.5 becomes 4 and gives 187. Rounding halves away from zero
  // would put the first at 188.
  m.a_n = {132.0L, 2.5L, 3.5L, -2.5L, -3.5L};
  draw(true, true);
  EXPECT_TRUE(has_marker(canvas, kSpek1, {102, 189}));
  EXPECT_TRUE(has_marker(canvas, kSpek1, {114, 187}));
  EXPECT_TRUE(has_marker(canvas, kSpek1, {126, 193}));
  EXPECT_TRUE(has_marker(canvas, kSpek1, {138, 195}));

  // The amplitude panel is 264 pixels high, so one unit is now two pixels: 1.25 gives 2.5, rounded
  // to 2, and 1.75 gives 3.5, rounded to 4.
  m.A_n = {132.0L, 1.25L, 1.75L};
  draw(false, true);
  EXPECT_TRUE(has_marker(canvas, kSpek1, {102, 321}));
  EXPECT_TRUE(has_marker(canvas, kSpek1, {114, 319}));
}

// The scale goes by magnitude. The only non-zero a is negative, yet the top label shows its
// positive value and the marker drops to the bottom edge at 323. In the lower panel the positive b
// rises to 353.
TEST_F(SpectrumView, LargestNegativeCoefficientReachesTheBottomEdge) {
  set_worked_example();
  draw(true, true);
  EXPECT_EQ(text_at(canvas, 23, 53), " 0.1591549");
  EXPECT_EQ(text_at(canvas, 18, 317), "-0.1591549");
  EXPECT_EQ(text_at(canvas, 23, 347), " 0.2500000");
  EXPECT_EQ(text_at(canvas, 18, 611), "-0.2500000");
  EXPECT_TRUE(has_marker(canvas, kSpek1, {102, 323}));
  EXPECT_TRUE(has_line(canvas, kSpek1, {{102, 191}, {102, 321}}));
  EXPECT_TRUE(has_marker(canvas, kSpek2, {102, 353}));
  EXPECT_TRUE(has_line(canvas, kSpek2, {{102, 485}, {102, 355}}));
}

// Digits from an independent 40-digit computation of the same coefficients.
TEST_F(SpectrumView, WorkedExampleTableTexts) {
  set_worked_example();
  struct Row {
    bool form_cos, form_reell;
    int x, y;
    const char* text;
  };
  // In the complex forms the rows for -1 and +1 lie at 316 and 368, around the constant term at
  // 342. Between them only the sign of the imaginary part and of the phase changes. Coefficients
  // carry seven decimals, phases three, and a zero is cut to two.
  const Row rows[] = {
      {true, true, 495, 98, "a [ 01 ] = -0.1591549"},
      {true, true, 620, 98, "b [ 01 ] =  0.2500000"},
      {false, true, 495, 98, "A [ 01 ] =  0.2963618"},
      {false, true, 620, 98, "phi [ 01 ] =   -32.482 °"},
      {true, false, 485, 316, "c re [ -01 ] = -0.0795775"},
      {true, false, 620, 316, "c im [ -01 ] =  0.1250000"},
      {true, false, 485, 368, "c re [ +01 ] = -0.0795775"},
      {true, false, 620, 368, "c im [ +01 ] = -0.1250000"},
      {false, false, 485, 316, "| c | [ -01 ] =  0.1481809"},
      {false, false, 620, 316, "PHI [ -01 ] =   122.482 °"},
      {false, false, 485, 368, "| c | [ +01 ] =  0.1481809"},
      {false, false, 620, 368, "PHI [ +01 ] =  -122.482 °"},
      {false, false, 620, 384, "PHI [ +02 ] =      0.00 °"},
  };
  for (const Row& r : rows) {
    // Each entry needs its own drawing, since the four forms print different texts at shared
    // places.
    draw(r.form_cos, r.form_reell);
    EXPECT_EQ(text_at(canvas, r.x, r.y), r.text);
  }

  // The user's decimal comma reaches the phase column only.
  draw(false, true, ",");
  EXPECT_EQ(text_at(canvas, 620, 98), "phi [ 01 ] =   -32,482 °");
  EXPECT_EQ(text_at(canvas, 495, 98), "A [ 01 ] =  0.2963618");
  draw(false, false, ",");
  EXPECT_EQ(text_at(canvas, 620, 316), "PHI [ -01 ] =   122,482 °");

  // The short zero text of a phase beside them takes the same separator, at the same width.
  draw(false, true, ",");
  EXPECT_EQ(text_at(canvas, 620, 114), "phi [ 02 ] =     0,00 °");
  EXPECT_EQ(text_at(canvas, 495, 114), "A [ 02 ] =  0.00");
  draw(false, false, ",");
  EXPECT_EQ(text_at(canvas, 620, 384), "PHI [ +02 ] =      0,00 °");
}

// The table as text, for screen readers and the clipboard, is what the picture prints at the
// table's places, head for head and row for row.
TEST_F(SpectrumView, TableAsTextIsWhatThePicturePrints) {
  set_worked_example();
  // The worked example leaves index 0 at zero. These values give the constant-term row real
  // digits, so the comparison does not rest on the short zero text there.
  m.a_n[0] = 0.125L;
  m.A_n[0] = 0.125L;
  m.phi_n[0] = 90.0L;
  m.c_re_n[0] = 0.125L;
  m.c_abs_n[0] = 0.125L;
  struct Case {
    bool form_cos, form_reell;
    const char* left_quantity;
    const char* right_quantity;
  };
  for (const Case& f :
       {Case{true, true, "a [ n ]", "b [ n ]"}, Case{false, true, "A [ n ]", "phi [ n ] in °"},
        Case{true, false, "c re [ n ]", "c im [ n ]"},
        Case{false, false, "| c | [ n ]", "PHI [ n ] in °"}}) {
    SCOPED_TRACE(f.left_quantity);
    draw(f.form_cos, f.form_reell, ",");
    // The text table gets the same model, form and separator as the picture just drawn, so any
    // difference comes from the two outputs themselves.
    const CoefficientTable t = coefficient_table(m, spectrum_form(f.form_cos, f.form_reell), ",");
    EXPECT_EQ(t.left_quantity, f.left_quantity);
    EXPECT_EQ(t.right_quantity, f.right_quantity);

    const int left_x = f.form_reell ? 495 : 485;
    std::vector<std::string> heads, left, right;
    for (const auto& op : canvas.texts()) {
      // Keeps what lies in the table compartment; graph texts are left of 480 and the headline is
      // below 636.
      if (op.from.x < 480 || op.from.y >= 636) continue;
      // The divider under the heads is at y = 61, which separates the two heads from the rows.
      if (op.from.y < 61)
        heads.push_back(op.text);
      else
        (op.from.x == left_x ? left : right).push_back(op.text);
    }
    EXPECT_EQ(heads, (std::vector<std::string>{t.left_head, t.right_head}));
    // These fatal checks come before the loop because it indexes all three lists with one counter.
    ASSERT_EQ(t.rows.size(), 31u);
    ASSERT_EQ(left.size(), 31u);
    ASSERT_EQ(right.size(), 31u);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      // The real forms list n from 0 to 30, the complex ones from -15 to 15, so the first row is
      // -15 and the last 30 - 15 = 15.
      EXPECT_EQ(t.rows[i].n, static_cast<int>(i) + (f.form_reell ? 0 : -15));
      EXPECT_EQ(t.rows[i].left, left[i]);
      EXPECT_EQ(t.rows[i].right, right[i]);
    }
  }
}

// The limit is a magnitude of 1e-10. A value exactly on it is still printed with all its decimals,
// though they are all zeros; 9.9e-11 falls below it and gets the short text.
TEST_F(SpectrumView, ZeroTextOnlyStrictlyBelowTheThreshold) {
  m.a_n[1] = 1e-10L;
  m.a_n[2] = 9.9e-11L;
  // On the limit the number is formatted as usual, so the minus sign survives even though every
  // digit is 0.
  m.b_n[1] = -1e-10L;
  m.A_n[0] = 0.5L;
  m.phi_n[0] = 90.0L;
  m.phi_n[1] = 1e-10L;
  // Below the limit by magnitude, so the negative sign does not show in the short text.
  m.phi_n[2] = -9.9e-11L;
  draw(true, true);
  EXPECT_EQ(text_at(canvas, 495, 98), "a [ 01 ] =  0.0000000");
  EXPECT_EQ(text_at(canvas, 495, 114), "a [ 02 ] =  0.00");
  EXPECT_EQ(text_at(canvas, 620, 98), "b [ 01 ] = -0.0000000");
  draw(false, true);
  EXPECT_EQ(text_at(canvas, 495, 72), "A [ 00 ] =  0.5000000");
  EXPECT_EQ(text_at(canvas, 620, 72), "phi [ 00 ] =    90.000 °");
  EXPECT_EQ(text_at(canvas, 620, 98), "phi [ 01 ] =     0.000 °");
  EXPECT_EQ(text_at(canvas, 620, 114), "phi [ 02 ] =     0.00 °");
}

}  // namespace
}  // namespace kalderino
