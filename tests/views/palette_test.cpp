// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/palette.h"

#include <gtest/gtest.h>

#include "model/fourier.h"
#include "support/recording_canvas.h"
#include "views/even_odd_view.h"
#include "views/function_view.h"
#include "views/spectrum_view.h"

namespace kalderino {
namespace {

// The colours as written in the scheme table, six hex digits in blue-green-red order.
struct SchemeRow {
  // The rows of kRows fill these members by position, and all twelve colours share one type, so a
  // swapped pair here would still compile and only shift which role is compared.
  TColor background, vg, ps, fkt, einzel, spek1, spek2, gu1, gu2, gu3, gu4, eff;
  bool hg_weiss;
};
// The index is the scheme number that the tests pass to apply_scheme. By the order given above,
// 0x0000FF is pure red and 0xFF0000 pure blue.
constexpr SchemeRow kRows[kSchemes] = {
    {0xFFFFFF, 0x000000, 0xFF00FF, 0x0000FF, 0x800000, 0x800000, 0x0000FF, 0x0000FF, 0xFF0000,
     0x800080, 0x008000, 0xFF0000, true},
    {0x000000, 0xFFFFFF, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFFFF00,
     0xFF00FF, 0x00FF00, 0xFFFF00, false},
    {0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000,
     0x000000, 0x000000, 0x000000, true},
};

// Non-fatal checks let one run report every role that differs. The background flag of the row is
// not part of a Palette, so callers compare hg_weiss with the state themselves.
void expect_row(const Palette& p, const SchemeRow& r) {
  EXPECT_EQ(p.background, r.background);
  EXPECT_EQ(p.farbe_vg, r.vg);
  EXPECT_EQ(p.farbe_ps, r.ps);
  EXPECT_EQ(p.farbe_fkt, r.fkt);
  EXPECT_EQ(p.farbe_einzel, r.einzel);
  EXPECT_EQ(p.farbe_spek1, r.spek1);
  EXPECT_EQ(p.farbe_spek2, r.spek2);
  EXPECT_EQ(p.farbe_gu1, r.gu1);
  EXPECT_EQ(p.farbe_gu2, r.gu2);
  EXPECT_EQ(p.farbe_gu3, r.gu3);
  EXPECT_EQ(p.farbe_gu4, r.gu4);
  EXPECT_EQ(p.farbe_eff, r.eff);
}

TEST(Palette, ApplyingASchemeSetsRolesWindowFontAndBackgroundFlag) {
  // Each scheme is applied over another one, so nothing can pass by being left over.
  for (int s : {1, 2, 0, 2, 1}) {
    SCOPED_TRACE(s);
    ProgramState state;
    // Starting from the opposite flag forces apply_scheme to write it; a call that left the flag
    // alone would fail.
    state.hg_weiss = !kRows[s].hg_weiss;
    Palette palette = scheme((s + 1) % kSchemes);
    testing::RecordingCanvas canvas;
    // The complement differs from the target in every bit, and the mask drops the top byte that ~
    // would set: 0xFFFFFF starts as 0x000000.
    canvas.WindowColor = ~kRows[s].background & 0xFFFFFF;
    canvas.Pen = {psDash, 0x123456, 2};
    const TPen pen = canvas.Pen;

    apply_scheme(s, state, palette, canvas);

    expect_row(palette, kRows[s]);
    EXPECT_EQ(state.hg_weiss, kRows[s].hg_weiss);
    EXPECT_EQ(canvas.WindowColor, kRows[s].background);
    EXPECT_EQ(canvas.Font.Color, kRows[s].vg);
    EXPECT_EQ(canvas.Pen, pen) << "the pen is the window's business";
    EXPECT_TRUE(canvas.ops.empty()) << "applying a scheme draws nothing by itself";
  }
}

TEST(Palette, BackFromBlackRestoresTheStartColours) {
  ProgramState state;
  Palette palette;
  testing::RecordingCanvas canvas;
  // The same three objects go through all calls. Scheme 1 turns the window black and the font
  // white, so the last call has to overwrite both again.
  apply_scheme(0, state, palette, canvas);
  apply_scheme(1, state, palette, canvas);
  apply_scheme(0, state, palette, canvas);

  expect_row(palette, kRows[0]);
  EXPECT_TRUE(state.hg_weiss);
  EXPECT_EQ(canvas.WindowColor, 0xFFFFFFu);
  EXPECT_EQ(canvas.Font.Color, 0x000000u);
}

// On the black ground of scheme 1 a text or line in black would vanish; in no scheme may a view
// draw anything in its window colour, whichever view, form, function or angle.
TEST(Palette, NoViewDrawsInTheWindowColour) {
  using Kind = testing::RecordingCanvas::Kind;
  for (int s = 0; s < kSchemes; ++s)
    for (int n : {1, 2})
      for (int position : {0, 30, 90, 180}) {
        SCOPED_TRACE(::testing::Message() << "scheme " << s << ", F" << n << ", " << position);
        ProgramState state;
        Palette palette;
        testing::RecordingCanvas canvas;
        apply_scheme(s, state, palette, canvas);
        // fkt_berechnen and the views take the state as input, so function number, summation
        // index, single-term flag and position are set before the model is computed.
        state.fktnr = n;
        state.summind = 5;
        state.einzel = true;
        set_position(state, position);
        FourierModel m;
        fkt_berechnen(m, state, n);

        // The canvas is not cleared between the views, so the one loop below goes through their
        // operations together.
        funktion_zeichnen(canvas, state, m, palette, n);
        ger_unger_zeichnen(canvas, state, palette, n);
        for (const SpectrumForm form : {SpectrumForm::cos_sin, SpectrumForm::amplitude_phase,
                                        SpectrumForm::re_im, SpectrumForm::magnitude_phase})
          spektrum_zeichnen(canvas, m, palette, form, ",");

        int drawn = 0;
        for (const auto& op : canvas.ops) {
          if (op.kind == Kind::TextOut) {
            ++drawn;
            // A text takes its colour from the font, a line or rectangle from the pen, so each
            // kind is checked against its own source.
            EXPECT_NE(op.font.Color, palette.background) << "text '" << op.text << "'";
          } else if (op.kind == Kind::LineTo || op.kind == Kind::Rectangle) {
            ++drawn;
            EXPECT_NE(op.pen.Color, palette.background)
                << "line or rectangle from (" << op.from.x << ", " << op.from.y << ") to ("
                << op.to.x << ", " << op.to.y << ")";
          }
        }
        // The comparisons above run once per recorded operation and would pass on an empty canvas;
        // this lower bound makes sure there was something to compare.
        EXPECT_GT(drawn, 1000);
      }
}

}  // namespace
}  // namespace kalderino
