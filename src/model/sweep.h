// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

#include "model/power.h"
#include "model/program_state.h"
#include "model/real.h"

namespace kalderino {

// What one preparation at a scroll-bar position gives for the characteristic curves.
struct SweepPoint {
  int alpha_deg = 0;
  Real f_eff = 0.0L;
  Real k = 0.0L;  // from the harmonics 1..30, as the window shows it
  Real a_0 = 0.0L;
  Real A_1 = 0.0L;
  Real phi_1 = 0.0L;
  Real k_exact = 0.0L;
  Power power;
};

struct Sweep {
  int nr = 0;
  std::string titel;
  std::array<SweepPoint, kMaxPosition + 1> points{};  // by scroll-bar position
};

// Function nr prepared at every scroll-bar position 0..180, as a fresh window shows it there
// with no partial sum.
Sweep sweep_of(int nr);

}  // namespace kalderino
