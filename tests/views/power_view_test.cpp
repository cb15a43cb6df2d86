// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/power_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/recording_canvas.h"

namespace kalderino {
namespace {

using testing::RecordingCanvas;

// Made-up colours, one per role, so that a curve drawn in the wrong role cannot pass.
constexpr TColor kVg = 0x010101, kPs = 0x020202, kFkt = 0x030303, kEff = 0x050505, kGu4 = 0x070707;

// Straight lines, so that every pixel can be worked out by hand: lambda rises from 0 to 1,
// cos phi1 falls from 1 to 0, g stays at 1/2, P falls from 1/4 to 0 (relative to P(0): 1 to 0);
// at 180 degrees the factors have no value.
PowerCurve straight_curve() {
  PowerCurve curve;
  for (int p = 0; p <= kMaxPosition; ++p) {
    Power& w = curve[p];
    w.U = 0.7071067811865475244L;
    w.P = 0.25L * (1.0L - p / 180.0L);
    if (p == kMaxPosition) continue;
    w.lambda = p / 180.0L;
    w.cos_phi_1 = 1.0L - p / 180.0L;
    w.g = 0.5L;
    w.thd = 100.0L;
  }
  return curve;
}

class PowerView : public ::testing::Test {
 protected:
  PowerView() {
    p.farbe_vg = kVg;
    p.farbe_ps = kPs;
    p.farbe_fkt = kFkt;
    p.farbe_eff = kEff;
    p.farbe_gu4 = kGu4;
    p.background = 0x060606;
    c.WindowColor = p.background;
  }

  std::optional<RecordingCanvas::Polyline> curve(TColor colour) const {
    std::optional<RecordingCanvas::Polyline> found;
    for (auto& pl : c.polylines())
      if (pl.points.size() >= kMaxPosition && pl.pen.Color == colour) {
        EXPECT_FALSE(found) << "two curves in " << colour;
        found = pl;
      }
    return found;
  }

  // The 5 x 5 dot at (x, y): two nested outlines and the middle pixel, in the colour.
  bool dot(int x, int y, TColor colour) const {
    int found = 0;
    for (const auto& op : c.ops) {
      if (op.pen.Color != colour || op.pen.Width != 1) continue;
      using K = RecordingCanvas::Kind;
      if (op.kind == K::Rectangle && op.from == TPoint{x - 2, y - 2} &&
          op.to == TPoint{x + 3, y + 3})
        ++found;
      if (op.kind == K::Rectangle && op.from == TPoint{x - 1, y - 1} &&
          op.to == TPoint{x + 2, y + 2})
        ++found;
      if (op.kind == K::LineTo && op.from == TPoint{x, y} && op.to == TPoint{x + 1, y}) ++found;
    }
    return found == 3;
  }

  Palette p;
  RecordingCanvas c;
};

TEST_F(PowerView, CurvesOverTheFiringAngle) {
  leistungen_zeichnen(c, p, straight_curve(), 90);
  ASSERT_FALSE(c.ops.empty());
  EXPECT_EQ(c.ops.front().kind, RecordingCanvas::Kind::Refresh);

  // 0..180 degrees over x 60..708 (3.6 pixels a degree), 0..1 over y 380..80.
  struct Row {
    TColor colour;
    int degrees;
    TPoint at;
  };
  const Row rows[] = {
      {kFkt, 0, {60, 380}},   {kFkt, 45, {222, 305}},  // 162, 75
      {kFkt, 90, {384, 230}}, {kFkt, 179, {704, 82}},  // 644.4 -> 644, 298.3 -> 298
      {kEff, 0, {60, 80}},    {kEff, 1, {64, 82}},     // 3.6 -> 4, 298.3 -> 298
      {kPs, 0, {60, 230}},    {kPs, 179, {704, 230}},  // g = 1/2 throughout
      {kGu4, 0, {60, 80}},    {kGu4, 135, {546, 305}}, {kGu4, 180, {708, 380}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.colour) + " at " + std::to_string(r.degrees));
    const auto found = curve(r.colour);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->points[r.degrees], r.at);
  }
  // The factors end at 179 degrees, the relative power runs on to 180; each keeps its pen in
  // the black-and-white scheme too.
  const std::pair<TColor, TPen> pens[] = {{kFkt, {psSolid, kFkt, 2}},
                                          {kEff, {psDash, kEff, 1}},
                                          {kPs, {psSolid, kPs, 1}},
                                          {kGu4, {psDot, kGu4, 1}}};
  for (const auto& [colour, pen] : pens) {
    const auto found = curve(colour);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pen, pen);
    EXPECT_EQ(found->points.size(), colour == kGu4 ? 181u : 180u);
  }

  // Grid every 30 degrees and every 0.2, labelled; no right-hand axis.
  for (int i = 0; i <= 6; ++i) {
    const int x = 60 + 108 * i;
    EXPECT_TRUE(c.line(x, 385, x, 79)) << x;
    const auto label = c.text(std::to_string(30 * i) + "°");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->from.y, 389);
  }
  for (int i = 0; i <= 5; ++i) {
    const int y = 380 - 60 * i;
    EXPECT_TRUE(c.line(55, y, 714, y)) << y;
    EXPECT_TRUE(c.text_at(28, y - 6)) << y;
  }
  EXPECT_FALSE(c.text("100"));
  EXPECT_TRUE(c.text("---->   Zündwinkel  alpha  in  °"));
}

TEST_F(PowerView, TheFiringAngleIsALineWithADotOnEachCurve) {
  leistungen_zeichnen(c, p, straight_curve(), 90);
  const auto marker = c.line(384, 380, 384, 79);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->pen, (TPen{psSolid, kVg, 1}));
  EXPECT_TRUE(dot(384, 230, kFkt));  // lambda 1/2
  EXPECT_TRUE(dot(384, 230, kEff));  // cos phi1 1/2
  EXPECT_TRUE(dot(384, 230, kPs));   // g 1/2
  EXPECT_TRUE(dot(384, 230, kGu4));  // P / P(0) 1/2
  EXPECT_TRUE(
      c.text("DARGESTELLT SIND DIE LEISTUNGEN AM WIDERSTAND  R = 1  AN  u ( phi ) = sin "
             "( phi )  FÜR  alpha = 90°"));

  // At 180 degrees only the power has a dot; the factors have no value there.
  c.clear();
  leistungen_zeichnen(c, p, straight_curve(), 180);
  EXPECT_TRUE(c.line(708, 380, 708, 79));
  EXPECT_TRUE(dot(708, 380, kGu4));
  for (const TColor colour : {kFkt, kEff, kPs})
    for (const auto& op : c.of_kind(RecordingCanvas::Kind::Rectangle))
      EXPECT_FALSE(op.pen.Color == colour && op.from.x == 706) << colour;
}

TEST_F(PowerView, LegendNamesEachCurveInItsPen) {
  leistungen_zeichnen(c, p, straight_curve(), 0);
  struct Entry {
    const char* text;
    TPoint at;
    TPen sample;
  };
  const Entry entries[] = {
      {"Leistungsfaktor  lambda", {58, 430}, {psSolid, kFkt, 2}},
      {"Verschiebungsfaktor  cos phi1", {430, 430}, {psDash, kEff, 1}},
      {"Grundschwingungsgehalt  g", {58, 448}, {psSolid, kPs, 1}},
      {"Wirkleistung  P / P ( 0° )", {430, 448}, {psDot, kGu4, 1}},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.text);
    const auto text = c.text(e.text);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->from, e.at);
    EXPECT_EQ(text->font.Color, e.sample.Color);
    const auto sample = c.line(e.at.x - 38, e.at.y + 7, e.at.x - 8, e.at.y + 7);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->pen, e.sample);
  }
}

// Values whose texts are worked out by hand: seven decimals right-aligned to ten, what counts
// as zero in the coefficient table as " 0.00", the distortion in percent.
Power known_power() {
  Power w;
  w.U = 0.7071067811865475244L;
  w.I = 0.5L;
  w.I_0 = 1e-11L;
  w.I_1 = 0.123456789L;
  w.P = 0.25L;
  w.Q_1 = 0.15915494309189533577L;  // 1 / (2 pi)
  w.S = 0.35355339059327376220L;
  w.D = 0.19279446L;
  w.lambda = 0.70710678L;
  w.cos_phi_1 = 0.84356361L;
  w.g = 0.24691358L;
  w.thd = 65.05375636L;
  return w;
}

TEST_F(PowerView, TableOfTheQuantitiesAtTheFiringAngle) {
  const PowerTable t = power_table(known_power());
  EXPECT_EQ(t.left_head, "SPANNUNG UND STROM");
  EXPECT_EQ(t.right_head, "LEISTUNGEN");
  struct Expected {
    const char* name;
    const char* symbol;
    const char* value;
  };
  const Expected left[] = {{"Effektivwert der Spannung", "U", " 0.7071068"},
                           {"Effektivwert", "I", " 0.5000000"},
                           {"Gleichanteil", "I0", " 0.00"},
                           {"Grundschwingung", "I1", " 0.1234568"},
                           {"Grundschwingungsgehalt", "g", " 0.2469136"},
                           {"Oberschwingungsgehalt THD", "", "65.0537564 %"}};
  const Expected right[] = {{"Scheinleistung", "S", " 0.3535534"},
                            {"Wirkleistung", "P", " 0.2500000"},
                            {"Grundschwingungs-Blindleistung", "Q1", " 0.1591549"},
                            {"Verzerrungsleistung", "D", " 0.1927945"},
                            {"Leistungsfaktor", "lambda", " 0.7071068"},
                            {"Verschiebungsfaktor", "cos phi1", " 0.8435636"}};
  for (int i = 0; i < kPowerRows; ++i) {
    for (const auto& [row, want] :
         {std::pair{t.left[i], left[i]}, std::pair{t.right[i], right[i]}}) {
      EXPECT_EQ(row.name, want.name);
      EXPECT_EQ(row.symbol, want.symbol);
      EXPECT_EQ(row.value(), want.value);
    }
  }

  // The picture prints that table, text for text: name, symbol and value in three columns, the
  // rows with a curve in its colour.
  PowerCurve curve = straight_curve();
  curve[90] = known_power();
  leistungen_zeichnen(c, p, curve, 90);
  ASSERT_TRUE(c.text_at(12, 478));
  EXPECT_EQ(c.text_at(12, 478)->text, "SPANNUNG UND STROM");
  EXPECT_EQ(c.text_at(384, 478)->text, "LEISTUNGEN");
  struct Placed {
    int x, y;
    const char* text;
    TColor colour;
  };
  const Placed placed[] = {
      {12, 498, "Effektivwert der Spannung", kVg},
      {202, 498, "U", kVg},
      {257, 498, "=  0.7071068", kVg},
      {12, 578, "Grundschwingungsgehalt", kPs},
      {257, 578, "=  0.2469136", kPs},
      {257, 598, "= 65.0537564 %", kVg},
      {384, 518, "Wirkleistung", kGu4},
      {574, 538, "Q1", kVg},
      {629, 578, "=  0.7071068", kFkt},
      {574, 598, "cos phi1", kEff},
  };
  for (const Placed& e : placed) {
    SCOPED_TRACE(e.text);
    const auto text = c.text_at(e.x, e.y);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, e.text);
    EXPECT_EQ(text->font.Color, e.colour);
  }
}

TEST_F(PowerView, FactorsWithoutAValueSaySo) {
  const PowerTable t = power_table(straight_curve()[180]);
  EXPECT_EQ(t.right[1].value(), " 0.00");  // P
  for (const PowerRow& row : {t.left[4], t.left[5], t.right[4], t.right[5]}) {
    EXPECT_EQ(row.value(), "ENTFÄLLT") << row.name;
    EXPECT_EQ(row.number, "") << row.name;
  }
  leistungen_zeichnen(c, p, straight_curve(), 180);
  EXPECT_EQ(c.text_at(257, 598)->text, "ENTFÄLLT");
  EXPECT_EQ(c.text_at(629, 578)->text, "ENTFÄLLT");
  EXPECT_EQ(c.text_at(629, 518)->text, "=  0.00");
}

// What the curves show at the firing angle, named, for a reader who cannot see them.
TEST_F(PowerView, TheCurvesAtTheAngleInWords) {
  EXPECT_EQ(power_in_words(known_power()),
            "Leistungsfaktor lambda = 0.7071068, Verschiebungsfaktor cos phi1 = 0.8435636, "
            "Grundschwingungsgehalt g = 0.2469136, Wirkleistung P = 0.2500000");
  EXPECT_EQ(power_in_words(straight_curve()[180]),
            "Leistungsfaktor lambda ENTFÄLLT, Verschiebungsfaktor cos phi1 ENTFÄLLT, "
            "Grundschwingungsgehalt g ENTFÄLLT, Wirkleistung P = 0.00");
}

}  // namespace
}  // namespace kalderino
