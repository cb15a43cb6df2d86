// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/function_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/number_text.h"
#include "support/recording_canvas.h"

namespace kalderino {
namespace {

using testing::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

// Made-up colours, one per role, so that a curve drawn in the wrong role cannot pass.
constexpr TColor kVg = 0x010101, kPs = 0x020202, kFkt = 0x030303, kEinzel = 0x040404,
                 kEff = 0x050505;

constexpr TPen kScalePen{psDot, kVg, 1};

struct Point {
  int i, y;  // sample index and its expected pixel row
};

class FunctionView : public ::testing::Test {
 protected:
  FunctionView() {
    init_on_create(s);
    p.farbe_vg = kVg;
    p.farbe_ps = kPs;
    p.farbe_fkt = kFkt;
    p.farbe_einzel = kEinzel;
    p.farbe_eff = kEff;
    p.background = 0x060606;
    // What the model leaves behind for function 1 at 0° with n = -1.
    m.dphi = kTwoPi / 710;
    m.ps_min = -1;
    m.ps_max = 1;
    m.f_eff = 0.5L;
    m.titel = "PHASENKALDERINO SINUS UNIPOLAR";
    m.k_text = "k1 = 39.9 %";
    m.eff_text = "F1 eff = 0.5000";
  }

  std::string draw(int n) { return funktion_zeichnen(c, s, m, p, n); }

  // The sampled curves: polylines through all 711 samples, in drawing order.
  std::vector<RecordingCanvas::Polyline> curves(TColor color) const {
    std::vector<RecordingCanvas::Polyline> out;
    for (auto& pl : c.polylines())
      if (pl.points.size() == kSamples && pl.pen.Color == color) out.push_back(pl);
    return out;
  }

  ProgramState s;
  FourierModel m;
  Palette p;
  RecordingCanvas c;
};

TEST_F(FunctionView, ScaleFrameAndFixedTextsForMinusOneToOne) {
  draw(2);

  ASSERT_FALSE(c.ops.empty());
  EXPECT_EQ(c.ops[0].kind, Kind::Refresh) << "the view starts on a cleared window";
  const auto rects = c.of_kind(Kind::Rectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].from, (TPoint{2, 36}));
  EXPECT_EQ(rects[0].to, (TPoint{750, 677}));
  EXPECT_EQ(rects[0].pen, (TPen{psSolid, clGray, 3}));

  // 0 lies on an exact half (285.5 pixels above the bottom line) and goes to the even 286.
  struct ScaleLine {
    int x1, y1, x2, y2;
  };
  for (const ScaleLine& l : {ScaleLine{77, 331, 710, 331},  // zero line
                             ScaleLine{77, 46, 82, 46},     // tick +1
                             ScaleLine{77, 617, 82, 617},   // tick -1
                             ScaleLine{77, 46, 710, 46},    // top line
                             ScaleLine{77, 617, 710, 617},  // bottom line
                             ScaleLine{82, 622, 82, 46},    // axis at 0°
                             ScaleLine{710, 622, 710, 46}}) {
    SCOPED_TRACE(::testing::Message() << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2);
    const auto op = c.line(l.x1, l.y1, l.x2, l.y2);
    ASSERT_TRUE(op.has_value());
    EXPECT_EQ(op->pen, kScalePen);
  }

  struct Text {
    int x, y;
    std::string text;
  };
  for (const Text& t :
       {Text{17, 231, "F2 ( phi )"}, Text{67, 40, " 1"}, Text{67, 325, " 0"}, Text{67, 611, "-1"},
        Text{77, 627, "0°"}, Text{700, 627, "360°"}, Text{396, 627, "---->   phi"},
        Text{52, 644, " INTERVALL EINER PERIODE VON  F2 ( phi ) :  0° <= phi < 360° "}}) {
    SCOPED_TRACE(t.text);
    const auto op = c.text_at(t.x, t.y);
    ASSERT_TRUE(op.has_value());
    EXPECT_EQ(op->text, t.text);
    EXPECT_EQ(op->font.Color, kVg);
  }
  // Ticks +2 (row -239) and -2 (row 903) lie outside; both extremes are labelled ticks.
  EXPECT_FALSE(c.text(" 2"));
  EXPECT_FALSE(c.text("-2"));
  EXPECT_FALSE(c.text_at(7, 40));
  EXPECT_FALSE(c.text_at(7, 611));
}

TEST_F(FunctionView, ScaleWidensWithTheExtremes) {
  struct Case {
    Real ps_min, ps_max;
    int y0;                                  // row of the zero line
    std::optional<int> y_plus2, y_minus2;    // rows of the ticks, if drawn
    std::optional<std::string> top, bottom;  // printed extremes, if any
  };
  const Case cases[] = {
      // Overshoot of 0.2: tick +2 would be at row -162.
      {-1, 1.2L, 357, std::nullopt, std::nullopt, " 1.20000", std::nullopt},
      // Tick +2 reaches the window's top edge (row 0) and stands above the top line...
      {-1, 1.775L, 411, 0, std::nullopt, " 1.77500", std::nullopt},
      // ...but at 1.77 it would lie one row above the window.
      {-1, 1.77L, 411, std::nullopt, std::nullopt, " 1.77000", std::nullopt},
      // A labelled tick on the top line: the extreme is not printed twice.
      {-1, 2, 427, 46, std::nullopt, std::nullopt, std::nullopt},
      {-1.5L, 1, 274, std::nullopt, std::nullopt, std::nullopt, "-1.50000"},
      {-2.5L, 1, 209, std::nullopt, 535, std::nullopt, "-2.50000"},
      {-2, 1, 236, std::nullopt, 617, std::nullopt, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message()
                 << static_cast<double>(k.ps_min) << " .. " << static_cast<double>(k.ps_max));
    c.clear();
    m.ps_min = k.ps_min;
    m.ps_max = k.ps_max;
    draw(1);

    EXPECT_TRUE(c.line(77, k.y0, 710, k.y0));
    EXPECT_TRUE(c.text_at(67, k.y0 - 6));
    for (auto [label, row] : {std::pair{" 2", k.y_plus2}, std::pair{"-2", k.y_minus2}}) {
      SCOPED_TRACE(label);
      const auto text = c.text(label);
      ASSERT_EQ(text.has_value(), row.has_value());
      if (!row) continue;
      EXPECT_EQ(text->from, (TPoint{67, *row - 6}));
      const auto tick = c.line(77, *row, 82, *row);
      ASSERT_TRUE(tick);
      EXPECT_EQ(tick->pen, kScalePen);
    }
    for (auto [y, expected] : {std::pair{40, k.top}, std::pair{611, k.bottom}}) {
      const auto text = c.text_at(7, y);
      ASSERT_EQ(text.has_value(), expected.has_value()) << "row " << y;
      if (expected) {
        EXPECT_EQ(text->text, *expected);
        EXPECT_EQ(text->font.Color, kVg);
      }
    }
  }
}

TEST_F(FunctionView, RmsValueIsADoubleLineWithItsLabel) {
  struct Case {
    int n;
    Real f_eff;
    int ye;
  };
  for (const Case& k : {Case{1, 0.5L, 189}, Case{2, 0.70710678118654752440L, 130}}) {
    SCOPED_TRACE(k.n);
    c.clear();
    m.f_eff = k.f_eff;
    draw(k.n);
    for (int y : {k.ye - 1, k.ye + 1}) {
      const auto op = c.line(82, y, 710, y);
      ASSERT_TRUE(op) << "row " << y;
      EXPECT_EQ(op->pen, (TPen{psSolid, kEff, 1}));
    }
    EXPECT_FALSE(c.line(82, k.ye, 710, k.ye)) << "the value itself lies between the two lines";
    const auto label = c.text("F eff");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->from, (TPoint{720, k.ye - 5}));
    EXPECT_EQ(label->font.Color, kEff);
  }
}

TEST_F(FunctionView, ExactWaveformFollowsTheSineFromTheFiringAngle) {
  struct Case {
    int n, position;
    std::vector<TPoint> lead_in;  // zero stretch and edge at the firing angle
    std::vector<Point> samples;
  };
  const Case cases[] = {
      // Full half-wave; the lead-in has length zero.
      {1, 0, {{82, 331}, {82, 331}, {82, 331}}, {{0, 331}, {178, 46}, {355, 331}, {500, 331}}},
      // Full sine.
      {2, 0, {{82, 331}, {82, 331}, {82, 331}}, {{178, 46}, {500, 605}, {533, 617}, {709, 334}}},
      // Cut at 30° (x 134.33), the edge up to sin 30° = 0.5; sample 59 still lies before it.
      {1, 30, {{82, 331}, {134, 331}, {134, 189}}, {{59, 331}, {60, 187}, {178, 46}, {400, 331}}},
      // Cut at 45°, exactly 78.5 pixels right of 0°: the half goes to the even column 160.
      {1, 45, {{82, 331}, {160, 331}, {160, 130}}, {{88, 331}, {89, 129}}},
      // Cut at 90°; the second edge at 270° is the step between samples 532 and 533.
      {2, 90, {{82, 331}, {239, 331}, {239, 46}}, {{177, 331}, {178, 46}, {532, 331}, {533, 617}}},
      // Nothing left at 180°. The extended pi lies 5e-20 above pi, so sin(alpha) is -5e-20 and
      // tips the zero row's exact half (285.5) down: the edge ends one row below the zero line
      // and, its end point being left out, draws only a pixel on it.
      {1, 180, {{82, 331}, {396, 331}, {396, 332}}, {{178, 331}, {355, 331}, {533, 331}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "F" << k.n << " at " << k.position);
    c.clear();
    set_position(s, k.position);
    draw(k.n);

    std::vector<std::vector<TPoint>> lead_ins;
    for (auto& pl : c.polylines())
      if (pl.pen.Color == kFkt && pl.points.size() == 3) lead_ins.push_back(pl.points);
    ASSERT_EQ(lead_ins.size(), 1u);
    EXPECT_EQ(lead_ins[0], k.lead_in);

    const auto curve = curves(kFkt);
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(curve[0].pen.Width, 2);
    const auto& pts = curve[0].points;
    EXPECT_EQ(pts[0].x, 82);
    EXPECT_EQ(pts[1].x, 83);
    EXPECT_EQ(pts[355].x, 396);
    EXPECT_EQ(pts[710].x, 710);
    for (const Point& q : k.samples) EXPECT_EQ(pts[q.i].y, q.y) << "sample " << q.i;
    if (k.position == 180) {
      for (const TPoint& pt : pts) ASSERT_EQ(pt.y, 331);
    }
  }
}

TEST_F(FunctionView, NoPartialSumNoHarmonicsWhenNIsMinusOne) {
  s.einzel = true;
  s.summind = -1;
  m.einzelkurven[0].fill(0.5L);
  draw(1);

  EXPECT_FALSE(c.text_at(382, 644));
  EXPECT_FALSE(c.text_at(382, 659));
  EXPECT_TRUE(curves(kPs).empty());
  EXPECT_TRUE(curves(kEinzel).empty());
  EXPECT_EQ(curves(kFkt).size(), 1u);
}

TEST_F(FunctionView, MeanValueAloneIsOneHorizontalHarmonic) {
  s.einzel = true;
  s.summind = 0;
  m.einzelkurven[0].fill(1 / kPi);
  m.psum.fill(1 / kPi);
  draw(1);

  const auto harmonics = curves(kEinzel);
  ASSERT_EQ(harmonics.size(), 1u);
  EXPECT_EQ(harmonics[0].pen, (TPen{psSolid, kEinzel, 1}));
  // 1/pi is 376.38 pixels above the bottom line.
  for (const TPoint& pt : harmonics[0].points) ASSERT_EQ(pt.y, 241);

  const auto sum_text = c.text_at(382, 644);
  ASSERT_TRUE(sum_text);
  EXPECT_EQ(sum_text->text, " PARTIALSUMME ÜBER ALLE ANTEILE MIT DEM INDEX   0 ... 0");
  EXPECT_EQ(sum_text->font.Color, kPs);
  const auto harmonics_text = c.text_at(382, 659);
  ASSERT_TRUE(harmonics_text);
  EXPECT_EQ(harmonics_text->text, " DARGESTELLT SIND SINUS- UND COSINUS-ANTEILE   0 <= n <= 0");
  EXPECT_EQ(harmonics_text->font.Color, kEinzel);
}

TEST_F(FunctionView, HarmonicsUpToNThenThePartialSum) {
  s.summind = 2;
  m.einzelkurven[0].fill(0);
  m.einzelkurven[1].fill(1);
  m.einzelkurven[2].fill(-1);
  m.einzelkurven[3].fill(0.5L);  // left over from an earlier, larger n
  for (int i = 0; i < kSamples; ++i) m.psum[i] = -1 + 2 * static_cast<Real>(i) / 710;

  for (bool einzel : {true, false}) {
    SCOPED_TRACE(einzel);
    c.clear();
    s.einzel = einzel;
    draw(1);

    std::vector<int> rows;
    for (auto& h : curves(kEinzel)) rows.push_back(h.points[0].y);
    const std::vector<int> expected_rows =
        einzel ? std::vector<int>{331, 46, 617} : std::vector<int>{};
    EXPECT_EQ(rows, expected_rows);
    EXPECT_EQ(c.text_at(382, 659).has_value(), einzel);

    const auto sum = curves(kPs);
    ASSERT_EQ(sum.size(), 1u);
    EXPECT_EQ(sum[0].pen.Width, 2);
    EXPECT_EQ(sum[0].points[0], (TPoint{82, 617}));
    EXPECT_EQ(sum[0].points[355], (TPoint{396, 331}));
    EXPECT_EQ(sum[0].points[710], (TPoint{710, 46}));
    EXPECT_EQ(c.text_at(382, 644)->text, " PARTIALSUMME ÜBER ALLE ANTEILE MIT DEM INDEX   0 ... 2");
  }
}

TEST_F(FunctionView, LaterLayersLieOverEarlierOnesAndTheCanvasIsLeftAsAgreed) {
  s.einzel = true;
  s.summind = 1;
  draw(1);

  // Index of the first and the last line drawn in a colour.
  auto span = [&](TColor color) {
    std::pair<int, int> r{-1, -1};
    for (int i = 0; i < static_cast<int>(c.ops.size()); ++i)
      if (c.ops[i].kind == Kind::LineTo && c.ops[i].pen.Color == color) {
        if (r.first < 0) r.first = i;
        r.second = i;
      }
    return r;
  };
  const auto scale = span(kVg), waveform = span(kFkt), harmonics = span(kEinzel), sum = span(kPs),
             rms = span(kEff);
  EXPECT_LT(scale.second, waveform.first);
  EXPECT_LT(waveform.second, harmonics.first);
  EXPECT_LT(harmonics.second, sum.first);
  EXPECT_LT(sum.second, rms.first);
  EXPECT_EQ(rms.second, static_cast<int>(c.ops.size()) - 2) << "only the label follows";

  EXPECT_EQ(c.Pen, (TPen{psSolid, kEff, 1}));
  EXPECT_EQ(c.Font.Color, kVg);
}

// Every row of every sampled curve is its value's place on the scale, (v - ps_min) /
// (ps_max - ps_min) * 571 rounded half to even, at every position of both functions with all
// harmonics: many of those places lie within a hair of a half, and some exactly on one.
TEST_F(FunctionView, EveryRowIsThePlaceOnTheScaleRoundedAtEveryPosition) {
  s.summind = kMaxHarmonic;
  s.einzel = true;
  for (int n = 1; n <= 2; ++n) {
    for (int position = 0; position <= kMaxPosition; ++position) {
      SCOPED_TRACE(::testing::Message() << "F" << n << " at " << position);
      set_position(s, position);
      fkt_berechnen(m, s, n);
      c.clear();
      draw(n);
      const auto rows_are_places = [&](const RecordingCanvas::Polyline& curve, const Samples& v) {
        for (int j = 0; j < kSamples; ++j) {
          const Real place = (v[j] - m.ps_min) / (m.ps_max - m.ps_min) * 571.0L;
          if (curve.points[j].y != 617 - round_half_even(place))
            return ::testing::AssertionFailure()
                   << "sample " << j << ": row " << curve.points[j].y << " for " << place;
        }
        return ::testing::AssertionSuccess();
      };
      const auto harmonics = curves(kEinzel);
      ASSERT_EQ(harmonics.size(), static_cast<std::size_t>(kCoefficients));
      for (int k = 0; k < kCoefficients; ++k)
        ASSERT_TRUE(rows_are_places(harmonics[k], m.einzelkurven[k])) << "harmonic " << k;
      ASSERT_TRUE(rows_are_places(curves(kPs).at(0), m.psum)) << "partial sum";
    }
  }
}

TEST_F(FunctionView, CaptionNamesTitleDistortionAndRms) {
  EXPECT_EQ(draw(1),
            "                F1 ( phi ) : PHASENKALDERINO SINUS UNIPOLAR ,   k1 = 39.9 % ,    "
            "F1 eff = 0.5000");

  m.titel = "PHASENKALDERINO SINUS BIPOLAR";
  m.k_text = "k2 =  0.0 %";
  m.eff_text = "F2 eff = 0.7071";
  EXPECT_EQ(draw(2),
            "                F2 ( phi ) : PHASENKALDERINO SINUS BIPOLAR ,   k2 =  0.0 % ,    "
            "F2 eff = 0.7071");

  // At 180° the distortion factor has no meaning.
  set_position(s, 180);
  m.k_text = "k2 = 100.0 %";
  m.eff_text = "F2 eff = 0.0000";
  EXPECT_EQ(draw(2),
            "                F2 ( phi ) : PHASENKALDERINO SINUS BIPOLAR ,   k  ENTFÄLLT  ,    "
            "F2 eff = 0.0000");
}

// The schemes as a reader of the picture sees them.
class FunctionViewScheme : public FunctionView {
 protected:
  FunctionViewScheme() {
    s.einzel = true;
    s.summind = 2;
    set_position(s, 30);
    m.f_eff = 0.42L;
  }
};

TEST_F(FunctionViewScheme, BlackOnWhiteDrawsEverythingBlackButTheFrame) {
  apply_scheme(2, s, p, c);
  draw(1);

  for (const auto& op : c.ops) {
    switch (op.kind) {
      case Kind::Refresh:
        EXPECT_EQ(op.window_color, 0xFFFFFFu);
        break;
      case Kind::Rectangle:
        EXPECT_EQ(op.pen.Color, 0x808080u);
        break;
      case Kind::LineTo:
        EXPECT_EQ(op.pen.Color, 0x000000u) << op.from.x << "," << op.from.y;
        break;
      case Kind::TextOut:
        EXPECT_EQ(op.font.Color, 0x000000u) << op.text;
        break;
      case Kind::MoveTo:
        break;
    }
  }
  EXPECT_EQ(curves(0x000000).size(), 5u) << "waveform, three harmonics, partial sum";
}

TEST_F(FunctionViewScheme, BackFromBlackDrawsInTheStartColours) {
  apply_scheme(1, s, p, c);
  draw(1);
  apply_scheme(0, s, p, c);
  c.clear();
  draw(1);

  EXPECT_EQ(c.ops[0].window_color, 0xFFFFFFu);
  EXPECT_EQ(c.of_kind(Kind::Rectangle)[0].pen.Color, 0x808080u);
  EXPECT_EQ(c.line(77, 331, 710, 331)->pen.Color, 0x000000u);
  EXPECT_EQ(c.text_at(17, 231)->font.Color, 0x000000u);
  EXPECT_EQ(curves(0x0000FF).size(), 1u) << "waveform in red";
  EXPECT_EQ(curves(0x800000).size(), 3u) << "harmonics in navy";
  EXPECT_EQ(curves(0xFF00FF).size(), 1u) << "partial sum in fuchsia";
  EXPECT_EQ(c.text("F eff")->font.Color, 0xFF0000u) << "RMS label in blue";
  EXPECT_EQ(c.Font.Color, 0x000000u);
}

}  // namespace
}  // namespace kalderino
