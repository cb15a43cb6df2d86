// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "export/export_args.h"
#include "model/program_state.h"
#include "model/real.h"

namespace kalderino {

// 21 significant digits in scientific form, which read back (strtold) as the same extended
// value; '.' as decimal point whatever the locale.
std::string real_text(Real v);

// What one preparation yields, as JSON or CSV.
std::string numbers_text(const NumbersRequest& r);

// The characteristic curves over every scroll-bar position 0..180, as CSV or JSON.
std::string sweep_text(const SweepRequest& r);

}  // namespace kalderino
