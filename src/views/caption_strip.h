// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "views/canvas.h"

namespace kalderino {

// The white strip across the top of the window that carries the caption of the function view,
// at client coordinates (0, 0), 752 x 34 pixels.
inline constexpr int kCaptionStripWidth = 752;
inline constexpr int kCaptionStripHeight = 34;

// Paints the strip the way the window shows it: white, a lowered bevel two pixels wide and the
// caption at (20, 10) in the heading face. The window paints its strip through this
// routine and the exporter draws it over its pictures, so both show the same pixels. The page
// draws it on the view's own canvas: pen, font and position are left as they were found, for
// the view's next drawing.
void draw_caption_strip(Canvas& c, std::string_view caption);

}  // namespace kalderino
