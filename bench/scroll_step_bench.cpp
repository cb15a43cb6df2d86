// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QImage>

#include "model/fourier.h"
#include "model/program_state.h"
#include "render/image_canvas.h"
#include "views/even_odd_view.h"
#include "views/function_view.h"
#include "views/palette.h"
#include "views/spectrum_view.h"

namespace kalderino {
namespace {

// One step of the firing-angle scroll bar as the window handles it: new position, model
// preparation, the view drawn into a backing image of the window's client size. The angle moves
// on by one degree per iteration and wraps after 180, so every position is visited in turn.
template <typename Draw>
void scroll_step(benchmark::State& state, Draw draw) {
  QImage backing(1016, 714, QImage::Format_RGB32);
  ImageCanvas canvas(backing);
  ProgramState s;
  init_on_create(s);
  s.fktnr = 1;
  s.summind = kMaxHarmonic;
  select_einzel(s, 0);
  Palette palette;
  apply_scheme(0, s, palette, canvas);
  FourierModel m;
  int position = 0;
  for (auto _ : state) {
    set_position(s, position);
    fkt_berechnen(m, s, s.fktnr);
    draw(canvas, s, m, palette);
    benchmark::DoNotOptimize(backing.constBits());
    benchmark::ClobberMemory();
    position = position == kMaxPosition ? 0 : position + 1;
  }
}

void BM_function_view(benchmark::State& state) {
  scroll_step(state, [](Canvas& c, const ProgramState& s, const FourierModel& m, const Palette& p) {
    funktion_zeichnen(c, s, m, p, s.fktnr);
  });
}

void BM_spectrum_view(benchmark::State& state) {
  scroll_step(state, [](Canvas& c, const ProgramState&, const FourierModel& m, const Palette& p) {
    spektrum_zeichnen(c, m, p, SpectrumForm::cos_sin, ".");
  });
}

void BM_even_odd_view(benchmark::State& state) {
  scroll_step(state, [](Canvas& c, const ProgramState& s, const FourierModel&, const Palette& p) {
    ger_unger_zeichnen(c, s, p, s.fktnr);
  });
}

BENCHMARK(BM_function_view)->Name("scroll_step/function_view")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_spectrum_view)->Name("scroll_step/spectrum_view")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_even_odd_view)->Name("scroll_step/even_odd_view")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalderino
