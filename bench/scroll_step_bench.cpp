// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/fourier.h"
#include "model/program_state.h"
#include "render/image_canvas.h"
#include "views/palette.h"
#include "views/window_size.h"
#include "window_logic/view_table.h"

namespace kalderino {
namespace {

// One step of the firing-angle scroll bar as the window handles it: new position, model
// preparation, the view drawn into a backing image of the window's client size at a device pixel
// ratio (2: twice as many pixels each way; 1.5, the picture of a phone, and 3 with fractions and
// odd widths of their own). The angle moves on by one degree per iteration and wraps after 180,
// so every position is visited in turn.
template <typename Draw>
void scroll_step(benchmark::State& state, double ratio, Draw draw) {
  QImage backing(device_extent(kClientWidth, ratio), device_extent(kClientHeight, ratio),
                 QImage::Format_RGB32);
  backing.setDevicePixelRatio(ratio);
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

// Every view of the table, as scroll_step/<name>_view/<ratio> with the name's '-' as '_'
// (scroll_step/even_odd_view/1.5), as tools/run-bench and bench/baseline.txt know them.
const bool registered = [] {
  const struct {
    const char* name;
    double ratio;
  } ratios[] = {{"1", 1.0}, {"1.5", 1.5}, {"2", 2.0}, {"3", 3.0}};
  for (const ViewRow& row : kViews) {
    std::string view = "scroll_step/" + std::string(row.name) + "_view";
    std::replace(view.begin(), view.end(), '-', '_');
    for (const auto& ratio : ratios) {
      benchmark::RegisterBenchmark((view + "/" + ratio.name).c_str(), [&row, r = ratio.ratio](
                                                                          benchmark::State& state) {
        scroll_step(
            state, r,
            [&row](Canvas& c, const ProgramState& s, const FourierModel& m, const Palette& p) {
              row.draw(c, {s, m, p, "."});
            });
      })->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

// A fixed piece of work that none of our code does, timed in the same run as the steps: the
// window's client area cleared ten times with the standard library. A step divided by it
// compares across machines and builds, where milliseconds alone would not.
void BM_reference(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(std::size_t{kClientWidth} * kClientHeight);
  std::uint32_t colour = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      std::fill(pixels.begin(), pixels.end(), colour++);
      benchmark::DoNotOptimize(pixels.data());
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(BM_reference)->Name("scroll_step/reference")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalderino
