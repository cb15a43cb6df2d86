// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/even_odd_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "support/recording_canvas.h"

namespace kalderino {
namespace {

using testing::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

// Draws the view for a function number and an angle onto a recording canvas, then checks the
// recorded operations, from frames and labels down to every curve's pixel rows. draw() makes one
// picture from a fresh program state, polylines() pulls the curves out of its operation list, and
// columns() reduces a curve to one entry per degree. Some angles are compared with hand-computed
// rows, and every angle with a waveform evaluated separately. Curves are known by drawing order
// alone, so CurveId, kZero and kOffset must keep that same order.
Palette test_palette() {
  Palette p;
  // Five different colours, so that an element drawn in another role's colour fails its
  // comparison.
  p.farbe_vg = rgb(10, 20, 30);
  p.farbe_gu1 = rgb(200, 0, 1);
  p.farbe_gu2 = rgb(0, 200, 2);
  p.farbe_gu3 = rgb(3, 0, 200);
  p.farbe_gu4 = rgb(200, 200, 4);
  return p;
}

// Must differ from 18, the height of titles and scale texts, because the verdicts are counted by
// their font height.
constexpr int kEntryHeight = -11;  // the window font

RecordingCanvas draw(int n, int position, int entry_height = kEntryHeight) {
  ProgramState s;
  init_on_create(s);  // function 1 unipolar, function 2 bipolar
  set_position(s, position);
  RecordingCanvas c;
  // Has to be set before drawing: the verdicts are expected in the height the canvas had on entry,
  // and that height must be back afterwards.
  c.Font.Height = entry_height;
  ger_unger_zeichnen(c, s, test_palette(), n);
  return c;
}

// The curves in drawing order: F(phi), F(-phi), g, u.
enum CurveId { kF, kFMirror, kG, kU };
// F(phi) and F(-phi) share the first panel, hence 146 twice; the panels lie 210 pixels apart.
constexpr int kZero[] = {146, 146, 356, 566};
// F is drawn one pixel higher and its mirror one lower, so at value 0 they run on rows 145 and 147
// instead of covering each other.
constexpr int kOffset[] = {-1, 1, 0, 0};

struct Polyline {
  TPen pen;
  // one_pen stays true as long as all strokes use the pen of the first one.
  bool one_pen = true;
  std::vector<TPoint> points;
};

// A curve is a MoveTo followed by LineTo ops with the 2-pixel pen.
std::vector<Polyline> polylines(const RecordingCanvas& c) {
  std::vector<Polyline> out;
  const auto& ops = c.ops;
  // Written as i + 1 < size() because size() - 1 would wrap around on an empty list.
  for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
    // The width separates the curves from grid lines, axes and underlines, which use 1-pixel pens.
    // It is read from the LineTo, the operation that draws.
    if (ops[i].kind != Kind::MoveTo || ops[i + 1].kind != Kind::LineTo || ops[i + 1].pen.Width != 2)
      continue;
    Polyline p{ops[i + 1].pen, true, {ops[i].from}};
    // i need not skip the strokes collected here, since a LineTo can never pass the MoveTo test
    // above.
    for (std::size_t j = i + 1; j < ops.size() && ops[j].kind == Kind::LineTo; ++j) {
      p.one_pen = p.one_pen && ops[j].pen == p.pen;
      p.points.push_back(ops[j].to);
    }
    out.push_back(p);
  }
  return out;
}

// What the polyline does at one degree: where it arrives, where it leaves, and the span in
// between; first != last is the vertical stroke of a jump.
struct Column {
  // Rows grow downwards, so low is the topmost pixel on the screen and high the bottommost.
  int first, last, low, high;
};

std::map<int, Column> columns(const Polyline& p) {
  std::map<int, Column> out;
  for (const TPoint& pt : p.points) {
    // One pixel is one degree and 0 degrees lies at x 262, so x 82 gives -180 and x 622 gives 360.
    const int phi = pt.x - 262;
    // Inserts only on the first visit to a degree, which keeps first at the arrival row. A jump
    // through (352, 145) and (352, 69) gives degree 90 with first 145, last 69, low 69 and high
    // 145.
    const auto it = out.try_emplace(phi, Column{pt.y, pt.y, pt.y, pt.y}).first;
    Column& col = it->second;
    col.last = pt.y;
    col.low = std::min(col.low, pt.y);
    col.high = std::max(col.high, pt.y);
  }
  return out;
}

std::array<std::map<int, Column>, 4> curve_columns(const RecordingCanvas& c) {
  const std::vector<Polyline> lines = polylines(c);
  std::array<std::map<int, Column>, 4> out;
  // An ASSERT macro cannot be used in a function that returns a value. The maps returned here are
  // empty, so a later at() throws instead of yielding a wrong column.
  if (lines.size() != 4) {
    ADD_FAILURE() << lines.size() << " curves";
    return out;
  }
  for (int k = 0; k < 4; ++k) out[k] = columns(lines[k]);
  return out;
}

// ---------------------------------------------------------------------------------------------

TEST(EvenOddView, FramesOfTheThreePanels) {
  const Palette p = test_palette();
  const RecordingCanvas c = draw(1, 30);
  // front() on an empty list would be undefined, so the test stops here if nothing was drawn.
  ASSERT_FALSE(c.ops.empty());
  EXPECT_EQ(c.ops.front().kind, Kind::Refresh);
  EXPECT_EQ(c.of_kind(Kind::Refresh).size(), 1u);

  struct Title {
    const char* text;
    int x, y;
    TColor colour;
  };
  // The first panel carries two titles, one per curve. Each title stands 94 pixels above its zero
  // line, as in 146 - 94 = 52.
  const Title titles[] = {
      {"F1 ( phi )", 282, 52, p.farbe_gu1},
      {"F1 ( - phi )", 202, 52, p.farbe_gu2},
      {"F1 g ( phi ) = [ F1 ( phi ) + F1 ( - phi ) ] / 2", 282, 262, p.farbe_gu3},
      {"F1 u ( phi ) = [ F1 ( phi ) - F1 ( - phi ) ] / 2", 282, 472, p.farbe_gu4},
  };
  for (const Title& t : titles) {
    const auto op = c.text_at(t.x, t.y);
    ASSERT_TRUE(op) << t.text;
    EXPECT_EQ(op->text, t.text);
    EXPECT_EQ(op->font.Color, t.colour) << t.text;
    EXPECT_EQ(op->font.Height, 18) << t.text;
  }

  // farbe_gu2 is absent because the first panel's heading takes the colour of F; the mirror's
  // colour appears only in its title and curve.
  const TColor panel_colour[] = {p.farbe_gu1, p.farbe_gu3, p.farbe_gu4};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int y0 = 146 + 210 * i;
    const auto heading = c.text_at(632, y0 - 56);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text, "SYMMETRIE(N):");
    EXPECT_EQ(heading->font, (TFont{panel_colour[i], 18}));
    const auto underline = c.line(632, y0 - 38, 732, y0 - 38);
    ASSERT_TRUE(underline);
    EXPECT_EQ(underline->pen, (TPen{psSolid, panel_colour[i], 1}));

    const TFont scale_font{p.farbe_vg, 18};
    const TPen dotted{psDot, p.farbe_vg, 1};
    const TPen dashed{psDash, p.farbe_vg, 1};
    struct Label {
      int x, y;
      const char* text;
    };
    // Level labels sit 7 pixels above their grid line: the line for 1 is at y0 - 76 and its label
    // at y0 - 83.
    const Label labels[] = {{69, y0 - 83, "1"},     {59, y0 - 45, "0.5"},   {69, y0 - 7, "0"},
                            {56, y0 + 31, "-0.5"},  {67, y0 + 69, "-1"},    {72, y0 + 84, "-180°"},
                            {162, y0 + 84, "-90°"}, {260, y0 + 84, "0°"},   {342, y0 + 84, "90°"},
                            {432, y0 + 84, "180°"}, {522, y0 + 84, "270°"}, {620, y0 + 84, "360°"}};
    for (const Label& l : labels) {
      const auto op = c.text_at(l.x, l.y);
      ASSERT_TRUE(op) << l.text;
      EXPECT_EQ(op->text, l.text);
      EXPECT_EQ(op->font, scale_font) << l.text;
      EXPECT_EQ(op->pen, dotted) << l.text;
    }
    // Levels +1, +0.5, 0, -0.5, -1 and every 45 degrees from -180 to 360.
    for (int y : {y0 - 76, y0 - 38, y0, y0 + 38, y0 + 76}) {
      const auto grid = c.line(79, y, 622, y);
      ASSERT_TRUE(grid) << y;
      EXPECT_EQ(grid->pen, dotted);
    }
    for (int x : {82, 127, 172, 217, 262, 307, 352, 397, 442, 487, 532, 577, 622}) {
      const auto grid = c.line(x, y0 + 81, x, y0 - 76);
      ASSERT_TRUE(grid) << x;
      EXPECT_EQ(grid->pen, dotted);
    }
    // The dashed axis shares column 262 with a dotted grid line, and the zero line shares its row
    // with another. Only the end points tell each pair apart, so they must stay different.
    const auto axis = c.line(262, y0 + 79, 262, y0 - 81);
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->pen, dashed);
    const auto zero = c.line(82, y0, 627, y0);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->pen, dashed);
  }
}

TEST(EvenOddView, FunctionNumberInTheTitles) {
  const RecordingCanvas c = draw(2, 0);
  // Looked up by text instead of position, to show that every F in a title takes the function
  // number.
  EXPECT_TRUE(c.text("F2 ( phi )"));
  EXPECT_TRUE(c.text("F2 ( - phi )"));
  EXPECT_TRUE(c.text("F2 g ( phi ) = [ F2 ( phi ) + F2 ( - phi ) ] / 2"));
  EXPECT_TRUE(c.text("F2 u ( phi ) = [ F2 ( phi ) - F2 ( - phi ) ] / 2"));
}

TEST(EvenOddView, VerdictsDependOnTheTypeAloneInTheNormalFont) {
  const Palette p = test_palette();
  struct Verdict {
    int x, y;
    const char* text;
    TColor colour;
  };
  const std::vector<Verdict> unipolar{{632, 130, "KEINE", p.farbe_gu1},
                                      {632, 340, "GERADE", p.farbe_gu3},
                                      {632, 550, "UNGERADE", p.farbe_gu4}};
  // A second verdict line stands 40 pixels below the first. At angle 0 the bipolar even part is
  // zero throughout, and at 180 all curves are flat, yet the same verdicts are expected.
  const std::vector<Verdict> bipolar{{632, 130, "UNGERADE HP-SYMM.", p.farbe_gu1},
                                     {632, 340, "GERADE und", p.farbe_gu3},
                                     {632, 380, "UNGERADE HP-SYMM.", p.farbe_gu3},
                                     {632, 550, "UNGERADE und", p.farbe_gu4},
                                     {632, 590, "UNGERADE HP-SYMM.", p.farbe_gu4}};
  for (int n : {1, 2})
    for (int position : {0, 45, 90, 180}) {
      SCOPED_TRACE(::testing::Message() << "n " << n << ", angle " << position);
      const RecordingCanvas c = draw(n, position);
      const auto& expected = n == 1 ? unipolar : bipolar;
      const auto texts = c.texts();
      // Counting catches surplus verdicts, which the lookups by position below would miss: three
      // texts are expected for function 1, five for function 2.
      EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                              [](const auto& op) { return op.font.Height == kEntryHeight; }),
                static_cast<long>(expected.size()));
      for (std::size_t k = 0; k < expected.size(); ++k) {
        const auto op = c.text_at(expected[k].x, expected[k].y);
        ASSERT_TRUE(op) << expected[k].text;
        EXPECT_EQ(op->text, expected[k].text);
        EXPECT_EQ(op->font, (TFont{expected[k].colour, kEntryHeight})) << expected[k].text;
      }
    }
}

TEST(EvenOddView, RestoresTheFontHeightAndLeavesABlackTwoPixelPen) {
  for (int n : {1, 2}) {
    // A height other than the default shows that the caller's value is brought back, not a fixed
    // -11.
    const RecordingCanvas c = draw(n, 60, -13);
    EXPECT_EQ(c.Pen, (TPen{psSolid, clBlack, 2}));
    EXPECT_EQ(c.Font, (TFont{clBlack, -13}));
    for (const auto& op : c.texts())
      EXPECT_TRUE(op.font.Height == 18 || op.font.Height == -13) << op.text;
  }
}

// Hand-computed pixel rows. Zero lines: F 145, F(-phi) 147, g 356, u 566; 76 pixels are 1.0.
// 76 sin 45 = 53.7 -> 54, 38 sin 45 = 26.9 -> 27, 38 sin 30 = 19.
struct Probe {
  // A probe expects the same rows at each degree of its range, so a longer range suits only flat
  // stretches.
  CurveId curve;
  int from, to;     // degrees, both included
  int first, last;  // y where the curve arrives at and leaves each degree
};
struct CurveCase {
  int n, alpha;
  std::vector<Probe> probes;
  bool strokes;  // false: no stroke of any curve has a height
};

TEST(EvenOddView, CurvesAtChosenAngles) {
  // Example: unipolar at 45, F arrives at 45 degrees on row 145 and leaves on 145 - 54 = 91. Its
  // even part is half as high and goes from 356 to 356 - 27 = 329.
  const std::vector<CurveCase> cases = {
      // Unipolar at 0: a half-wave sine; g = |sin| / 2, u = sin / 2 throughout.
      {1,
       0,
       {{kF, -180, 0, 145, 145},
        {kF, 90, 90, 69, 69},
        {kF, 30, 30, 107, 107},
        {kF, 180, 360, 145, 145},
        {kFMirror, -90, -90, 71, 71},
        {kFMirror, 0, 180, 147, 147},
        {kFMirror, 270, 270, 71, 71},
        {kG, -90, -90, 318, 318},
        {kG, 90, 90, 318, 318},
        {kG, 270, 270, 318, 318},
        {kG, -30, -30, 337, 337},
        {kU, 90, 90, 528, 528},
        {kU, -90, -90, 604, 604},
        {kU, 270, 270, 604, 604},
        {kU, 30, 30, 547, 547}},
       false},
      // Unipolar at 180: nothing left of the sine.
      {1,
       180,
       {{kF, -180, 360, 145, 145},
        {kFMirror, -180, 360, 147, 147},
        {kG, -180, 360, 356, 356},
        {kU, -180, 360, 566, 566}},
       false},
      // Unipolar at 90: the jump of F at 90 and its mirror images at -90 and 270.
      {1,
       90,
       {{kF, -180, 89, 145, 145},
        {kF, 90, 90, 145, 69},
        {kF, 181, 360, 145, 145},
        {kFMirror, -90, -90, 71, 147},
        {kFMirror, -89, 180, 147, 147},
        {kFMirror, 225, 225, 93, 93},
        {kFMirror, 270, 270, 71, 147},
        {kG, -90, -90, 318, 356},
        {kG, 0, 0, 356, 356},
        {kG, 90, 90, 356, 318},
        {kG, 270, 270, 318, 356},
        {kU, -90, -90, 604, 566},
        {kU, 90, 90, 566, 528},
        {kU, 270, 270, 604, 566}},
       true},
      {1,
       45,
       {{kF, 45, 45, 145, 91},
        {kFMirror, -45, -45, 93, 147},
        {kFMirror, 315, 315, 93, 147},
        {kG, 45, 45, 356, 329},
        {kU, -45, -45, 593, 566}},
       true},
      // Bipolar at 0: the whole sine; its even part vanishes, its odd part is itself.
      {2,
       0,
       {{kF, 90, 90, 69, 69},
        {kF, -90, -90, 221, 221},
        {kF, 270, 270, 221, 221},
        {kFMirror, 90, 90, 223, 223},
        {kFMirror, -90, -90, 71, 71},
        {kG, -180, 360, 356, 356},
        {kU, 90, 90, 490, 490},
        {kU, -90, -90, 642, 642},
        {kU, 270, 270, 642, 642},
        {kU, 30, 30, 528, 528}},
       false},
      // Bipolar at 90: u = sin / 2 unbroken; g quarter arcs joined by 76-pixel strokes.
      {2,
       90,
       {{kU, -90, -90, 604, 604},
        {kU, 30, 30, 547, 547},
        {kU, 90, 90, 528, 528},
        {kU, 270, 270, 604, 604},
        {kG, -90, -90, 318, 394},
        {kG, -45, -45, 383, 383},
        {kG, 0, 0, 356, 356},
        {kG, 45, 45, 383, 383},
        {kG, 90, 90, 394, 318},
        {kG, 135, 135, 329, 329},
        {kG, 270, 270, 318, 394}},
       true},
      // Bipolar at 45: jumps of F at -135, 45, 225; of F(-phi) at -45, 135, 315; F(-phi) above
      // the zero line on 180..315 as on -180..-45.
      {2,
       45,
       {{kF, -135, -135, 145, 199},
        {kF, 45, 45, 145, 91},
        {kF, 225, 225, 145, 199},
        {kFMirror, -45, -45, 93, 147},
        {kFMirror, 135, 135, 201, 147},
        {kFMirror, 315, 315, 93, 147},
        {kFMirror, -90, -90, 71, 71},
        {kFMirror, 270, 270, 71, 71}},
       true},
  };
  for (const CurveCase& cc : cases) {
    SCOPED_TRACE(::testing::Message() << "n " << cc.n << ", angle " << cc.alpha);
    const auto cols = curve_columns(draw(cc.n, cc.alpha));
    for (const Probe& pr : cc.probes)
      for (int phi = pr.from; phi <= pr.to; ++phi) {
        // at() throws for a degree the curve never touches, so a gap fails the test too.
        const Column& col = cols[pr.curve].at(phi);
        EXPECT_EQ(col.first, pr.first) << "curve " << pr.curve << " at " << phi;
        EXPECT_EQ(col.last, pr.last) << "curve " << pr.curve << " at " << phi;
      }
    // Covers all degrees, also those without a probe, and finds a stroke that returns to its
    // starting row, which first and last alone would not show.
    if (!cc.strokes) {
      for (int k = 0; k < 4; ++k)
        for (const auto& [phi, col] : cols[k])
          EXPECT_EQ(col.low, col.high) << "stroke of curve " << k << " at " << phi;
    }
  }
}

TEST(EvenOddView, FourSolidCurvesInsideTheirPanelsAtEveryAngle) {
  const Palette p = test_palette();
  const TColor colour[] = {p.farbe_gu1, p.farbe_gu2, p.farbe_gu3, p.farbe_gu4};
  for (int n : {1, 2})
    for (int a = 0; a <= kMaxPosition; ++a) {
      SCOPED_TRACE(::testing::Message() << "n " << n << ", angle " << a);
      const std::vector<Polyline> lines = polylines(draw(n, a));
      // Must stop here on a wrong count, because lines[k] is indexed up to 3 below.
      ASSERT_EQ(lines.size(), 4u);
      for (int k = 0; k < 4; ++k) {
        const Polyline& l = lines[k];
        EXPECT_TRUE(l.one_pen);
        EXPECT_EQ(l.pen, (TPen{psSolid, colour[k], 2}));
        // The sine is 0 at -180 and 180 degrees, so each curve starts on its own zero row whatever
        // the angle: 145, 147, 356 and 566.
        EXPECT_EQ(l.points.front(), (TPoint{82, kZero[k] + kOffset[k]}));
        EXPECT_EQ(l.points.back().x, 622);
        for (std::size_t i = 1; i < l.points.size(); ++i) {
          // Left to right, one degree at a time, strokes straight up or down.
          const int step = l.points[i].x - l.points[i - 1].x;
          // Together with the fixed ends at 82 and 622, steps of 0 or 1 mean that none of the 541
          // columns is left out.
          EXPECT_TRUE(step == 0 || step == 1) << "curve " << k << " at x " << l.points[i].x;
        }
        for (const TPoint& pt : l.points) {
          EXPECT_TRUE(pt.x >= 82 && pt.x <= 622) << "curve " << k << " x " << pt.x;
          // The furthest a full amplitude gets is 77 pixels, when the 1-pixel offset adds to the
          // 76 of the mirror's trough.
          EXPECT_TRUE(pt.y >= kZero[k] - 81 && pt.y <= kZero[k] + 81)
              << "curve " << k << " at x " << pt.x << " y " << pt.y;
        }
      }
    }
}

TEST(EvenOddView, MirrorImageAndStrokeHeightsAtEveryAngle) {
  for (int n : {1, 2})
    for (int a = 0; a <= kMaxPosition; ++a) {
      SCOPED_TRACE(::testing::Message() << "n " << n << ", angle " << a);
      const auto cols = curve_columns(draw(n, a));
      const auto& f = cols[kF];
      const auto& mirror = cols[kFMirror];
      // Mirrored, the curve is met from the other side: arriving and leaving swap.
      for (int phi = -180; phi <= 180; ++phi) {
        const Column& m = mirror.at(phi);
        const Column& o = f.at(-phi);
        // Removes the opposite offsets of the two curves. Unipolar at 90, F leaves 90 degrees on
        // row 69 and the mirror arrives at -90 on row 71, and both become 70.
        EXPECT_EQ(m.first - 1, o.last + 1) << phi;
        EXPECT_EQ(m.last - 1, o.first + 1) << phi;
      }
      if (n == 1) {
        const int height = f.at(a).first - f.at(a).last;
        EXPECT_EQ(mirror.at(-a).last - mirror.at(-a).first, height);
        // For angles below 180 this image lies outside the loop above. At 45, F rises 145 - 91 =
        // 54 pixels, and the mirror drops 147 - 93 = 54 at both -45 and 315.
        EXPECT_EQ(mirror.at(360 - a).last - mirror.at(360 - a).first, height);
      }
    }
}

// The waveform straight from its definition: the sine where phi modulo 360 lies in [a, 180]
// (and for the bipolar one also in [180 + a, 360]), else 0. Left and right of a whole degree
// are decided half a degree away, as every jump lies on a whole degree.
Real waveform(int n, int a, int phi, double side) {
  // fmod keeps the sign of its first argument, so 720 is added to keep it positive even for -360 -
  // 0.5.
  const double m = std::fmod(phi + side + 720.0, 360.0);
  // With side at half a degree, m never equals a limit. For a = 90 and phi = 90, 89.5 is off and
  // 90.5 is on.
  const bool on = (a <= m && m <= 180) || (n == 2 && 180 + a <= m);
  // The sine is taken at the whole degree, since side only decides whether the wave is on there.
  return on ? std::sin(static_cast<Real>(phi) * kPi / 180.0L) : 0.0L;
}

TEST(EvenOddView, EveryPointAgreesWithTheWaveformAtEveryAngle) {
  for (int n : {1, 2})
    for (int a = 0; a <= kMaxPosition; ++a) {
      SCOPED_TRACE(::testing::Message() << "n " << n << ", angle " << a);
      const auto cols = curve_columns(draw(n, a));
      for (int phi = -180; phi <= 360; ++phi) {
        // [left, right] of F(phi) and of F(-phi); the mirror meets F's sides swapped.
        const Real f[2] = {waveform(n, a, phi, -0.5), waveform(n, a, phi, 0.5)};
        // Just left of phi the mirror shows F just right of -phi, so the half degrees change sign.
        const Real m[2] = {waveform(n, a, -phi, 0.5), waveform(n, a, -phi, -0.5)};
        for (int side = 0; side < 2; ++side) {
          const Real value[4] = {f[side], m[side], (f[side] + m[side]) / 2,
                                 (f[side] - m[side]) / 2};
          for (int k = 0; k < 4; ++k) {
            const Column& col = cols[k].at(phi);
            // Bipolar at 90 and phi = 90: on the left F is 0 and the mirror -1, so g is -0.5 and
            // the row 356 + 38 = 394. On the right they are 1 and 0, which gives 356 - 38 = 318.
            // Only the height is rounded; zero line and offset are whole pixels.
            const long long y = kZero[k] - std::llrint(76 * value[k]) + kOffset[k];
            EXPECT_EQ(side == 0 ? col.first : col.last, y)
                << "curve " << k << " at " << phi << (side == 0 ? " left" : " right");
          }
        }
      }
    }
}

}  // namespace
}  // namespace kalderino
