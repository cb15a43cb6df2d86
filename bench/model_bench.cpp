// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "model/fourier.h"

namespace kalderino {
namespace {

// One scroll-bar step with all 30 harmonics summed: the model's share of the redraw.
void BM_fkt_berechnen(benchmark::State& state) {
  const int nr = static_cast<int>(state.range(0));
  ProgramState s;
  init_on_create(s);
  set_position(s, 90);
  s.summind = kMaxHarmonic;
  FourierModel m;
  for (auto _ : state) {
    fkt_berechnen(m, s, nr);
    benchmark::DoNotOptimize(m.psum.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_fkt_berechnen)
    ->Name("model/fkt_berechnen")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalderino
