// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/sweep_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_canvas.h"

namespace kalderino {
namespace {

using testing::RecordingCanvas;

// Made-up colours, one per role, so that a curve drawn in the wrong role cannot pass.
constexpr TColor kVg = 0x010101, kPs = 0x020202, kFkt = 0x030303, kEff = 0x050505;

// Straight lines through the unit, so that every pixel can be worked out by hand:
// F eff falls from 1 to 0, A1 rises from 0 to 1, k rises from 0 to 100 % over 0..180°.
Sweep straight_sweep(int nr) {
  // Only the number and the title depend on nr, so two sweeps from here have identical points.
  // Tests must tell their curves apart by pen and drawing order.
  Sweep s;
  s.nr = nr;
  s.titel = nr == 1 ? "PHASENKALDERINO SINUS UNIPOLAR" : "PHASENKALDERINO SINUS BIPOLAR";
  // The upper bound is included: index p is the angle in degrees, from 0 up to kMaxPosition.
  for (int p = 0; p <= kMaxPosition; ++p) {
    SweepPoint& point = s.points[p];
    point.alpha_deg = p;
    point.f_eff = 1.0L - p / 180.0L;
    point.A_1 = p / 180.0L;
    // Dividing by 1.8 turns degrees into percent of the half turn: 90 gives 50 and 180 gives 100.
    point.k_exact = p / 1.8L;
    point.k = 0.0L;  // the summed factor is not what the curve shows
  }
  return s;
}

// Every role the tests look for has its own colour, and the window colour differs from all of
// them, so a curve can be found by colour alone.
class SweepView : public ::testing::Test {
 protected:
  SweepView() {
    p.farbe_vg = kVg;
    p.farbe_ps = kPs;
    p.farbe_fkt = kFkt;
    p.farbe_eff = kEff;
    p.background = 0x060606;
    c.WindowColor = p.background;
  }

  std::vector<RecordingCanvas::Polyline> curves(TColor colour) const {
    std::vector<RecordingCanvas::Polyline> out;
    // A curve has one point for each degree. Requiring that count keeps other polylines in the
    // same colour out of the result, which is in drawing order.
    for (auto& pl : c.polylines())
      if (pl.points.size() == kMaxPosition + 1 && pl.pen.Color == colour) out.push_back(pl);
    return out;
  }

  Palette p;
  RecordingCanvas c;
};

TEST_F(SweepView, CurvesOnTheTwoAxes) {
  const std::vector<Sweep> sweeps{straight_sweep(1)};
  kennlinien_zeichnen(c, p, sweeps);
  ASSERT_FALSE(c.ops.empty());
  EXPECT_EQ(c.ops.front().kind, RecordingCanvas::Kind::Refresh);

  // 0..180° over x 82..658 (3.2 pixels a degree), 0..1 and 0..100 % over y 570..70.
  struct Row {
    TColor colour;
    int degrees;
    TPoint at;
  };
  const Row rows[] = {
      {kEff, 0, {82, 70}},    {kEff, 90, {370, 320}}, {kEff, 180, {658, 570}},
      {kPs, 0, {82, 570}},    {kPs, 1, {85, 567}},     // 3.2 -> 3, 2.78 -> 3
      {kPs, 45, {226, 445}},  {kPs, 179, {655, 73}},   // 572.8 -> 573, 497.2 -> 497
      {kFkt, 90, {370, 320}}, {kFkt, 180, {658, 70}},  // k in percent on the right axis
      {kFkt, 30, {178, 487}},                          // 16.67 % -> 83.33 -> 83
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.colour) + " at " + std::to_string(r.degrees));
    const auto found = curves(r.colour);
    // With a single sweep there must be exactly one curve per colour; the fatal check also guards
    // the index below.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].pen, (TPen{psSolid, r.colour, 2}));
    // The point index is the angle itself. At 45° the offsets are 45 * 3.2 = 144 and 0.25 * 500 =
    // 125, which gives (226, 445).
    EXPECT_EQ(found[0].points[r.degrees], r.at);
  }
}

TEST_F(SweepView, TicksEveryThirtyDegreesAndLabelledAxes) {
  const std::vector<Sweep> sweeps{straight_sweep(2)};
  kennlinien_zeichnen(c, p, sweeps);
  // Thirty degrees are 30 * 3.2 = 96 pixels, counted from the left axis at 82.
  const int columns[] = {82, 178, 274, 370, 466, 562, 658};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // The grid line starts 5 pixels below the axis at 570, so its lower end serves as the tick.
    EXPECT_TRUE(c.line(columns[i], 575, columns[i], 69)) << "grid line";
    const auto label = c.text(std::to_string(30 * i) + "°");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->from.y, 579);
  }
  const char* left[] = {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"};
  const char* right[] = {"0", "20", "40", "60", "80", "100"};
  for (int i = 0; i < 6; ++i) {
    // One step of 100 pixels is 0.2 on the left axis and 20 % on the right. Both labels share the
    // row and start 6 pixels above its line, and i = 5 ends at y = 70.
    const int y = 570 - 100 * i;
    EXPECT_TRUE(c.line(77, y, 664, y)) << y;
    ASSERT_TRUE(c.text(left[i])) << left[i];
    EXPECT_EQ(c.text(left[i])->from, (TPoint{50, y - 6}));
    ASSERT_TRUE(c.text(right[i])) << right[i];
    EXPECT_EQ(c.text(right[i])->from, (TPoint{668, y - 6}));
  }
  EXPECT_TRUE(c.text("k  in  %"));
  EXPECT_TRUE(c.text("---->   Zündwinkel  alpha  in  °"));
  EXPECT_TRUE(c.text("F eff ,  A1   (bezogen auf den Scheitelwert 1)"));
  EXPECT_TRUE(c.text("F2 ( phi ) : PHASENKALDERINO SINUS BIPOLAR"));
}

TEST_F(SweepView, BothFunctionsTellApartByPenAndLegend) {
  const std::vector<Sweep> sweeps{straight_sweep(1), straight_sweep(2)};
  kennlinien_zeichnen(c, p, sweeps);
  for (const TColor colour : {kEff, kPs, kFkt}) {
    const auto found = curves(colour);
    // The count is checked before indexing. The order matters as well: the first sweep's curve
    // comes first and is solid with width 2, the second is dashed with width 1.
    ASSERT_EQ(found.size(), 2u) << colour;
    EXPECT_EQ(found[0].pen, (TPen{psSolid, colour, 2}));
    EXPECT_EQ(found[1].pen, (TPen{psDash, colour, 1}));
  }
  // Each legend entry: a piece of line in the curve's pen, the text in its colour beside it.
  struct Entry {
    const char* text;
    TColor colour;
    TPoint at;
    TPen sample;
  };
  // Each quantity has its own column, 240 pixels apart, and each function its own row, at 641 and
  // 679. The number in the text follows the function, while the colour stays with the quantity.
  const Entry entries[] = {
      {"Effektivwert  F1 eff", kEff, {58, 641}, {psSolid, kEff, 2}},
      {"Grundschwingung  A1  von  F1", kPs, {298, 641}, {psSolid, kPs, 2}},
      {"Klirrfaktor  k1  (rechte Achse)", kFkt, {538, 641}, {psSolid, kFkt, 2}},
      {"Effektivwert  F2 eff", kEff, {58, 679}, {psDash, kEff, 1}},
      {"Klirrfaktor  k2  (rechte Achse)", kFkt, {538, 679}, {psDash, kFkt, 1}},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.text);
    const auto text = c.text(e.text);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->from, e.at);
    EXPECT_EQ(text->font.Color, e.colour);
    // The sample is 30 pixels long, ends 8 before the text and lies 7 below its top. For the text
    // at (58, 641) it runs from (20, 648) to (50, 648).
    const auto sample = c.line(e.at.x - 38, e.at.y + 7, e.at.x - 8, e.at.y + 7);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->pen, e.sample);
  }
  EXPECT_TRUE(c.text("F1 ( phi ) : PHASENKALDERINO SINUS UNIPOLAR"));
  EXPECT_TRUE(c.text("F2 ( phi ) : PHASENKALDERINO SINUS BIPOLAR"));
}

}  // namespace
}  // namespace kalderino
