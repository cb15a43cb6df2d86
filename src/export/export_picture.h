// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "export/export_args.h"
#include "views/canvas.h"

namespace kalderino {

// The window's drawing area: the client area left of the control panel.
inline constexpr int kPictureWidth = 751;
inline constexpr int kPictureHeight = 714;

// Brings about the window's state for the request, as its handlers would from a fresh start,
// and draws the view with the caption strip over it. decimal_separator is the user's, for the
// phase column of the spectrum table.
void draw_picture(Canvas& c, const PictureRequest& r, std::string_view decimal_separator);

// Writes the picture in r.format to r.output through write_output. Returns the reason of a
// failure; then no file is left behind.
std::optional<std::string> write_picture(const PictureRequest& r);

}  // namespace kalderino
