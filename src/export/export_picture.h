// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "export/export_args.h"
#include "views/canvas.h"
#include "views/window_size.h"
#include "window_logic/link.h"
#include "window_logic/window_logic.h"

namespace kalderino {

// Writes the picture in r.format (a PNG at r.scale) to r.output through write_output. Returns the
// reason of a failure; then no file is left behind.
std::optional<std::string> write_picture(const PictureRequest& r);

// The reason given when a picture at `scale` does not fit into memory.
std::string not_enough_memory(double scale);

// The characteristic curves of the request's function, or of both, in the colours of scheme 0.
void draw_sweep_picture(Canvas& c, const SweepRequest& r);

// Writes them in the format of r.picture to r.output through write_output; as write_picture.
std::optional<std::string> write_sweep_picture(const SweepRequest& r);

}  // namespace kalderino
