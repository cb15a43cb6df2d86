// SPDX-License-Identifier: GPL-3.0-or-later
// The coefficients a tone should carry, by integrating the waveform itself: the browser test
// of the page's tone compares what Chromium plays with these.
//   web_tone_oracle TYPE DEGREES HIGHEST  ->  {"a":[a0,a1,...],"b":[b0,b1,...]}
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/real.h"
#include "support/waveform_integral.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s TYPE DEGREES HIGHEST\n", argv[0]);
    return 2;
  }
  const int type = std::atoi(argv[1]);
  const kalderino::Real alpha = std::atoi(argv[2]) * kalderino::kPi / 180.0L;
  const int highest = std::atoi(argv[3]);
  const kalderino::testing::Integrated c =
      kalderino::testing::integrate_waveform(type, alpha, highest);
  for (const auto* part : {&c.a, &c.b}) {
    std::printf(part == &c.a ? "{\"a\":[" : "],\"b\":[");
    for (std::size_t n = 0; n < part->size(); ++n)
      std::printf("%s%.17g", n ? "," : "", static_cast<double>((*part)[n]));
  }
  std::printf("]}\n");
  return 0;
}
