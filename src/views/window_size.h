// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

namespace kalderino {

// The window's picture and control panel, into whose top-left corner the views draw (the client
// area has a row of controls below them, window_logic/controls.h), and its drawing area left of
// the control panel: the picture that the exporter writes and the page shows.
inline constexpr int kPictureWidth = 751;
inline constexpr int kPictureHeight = 714;
inline constexpr int kClientWidth = 1016;
inline constexpr int kClientHeight = kPictureHeight;

// The device pixels that `pixels` of the window cover at `ratio` device pixels to a pixel, as
// the window shows them: Qt places a widget's edge at its scaled position rounded half up, so the
// drawing area ends where the control panel begins, at 1314 device pixels for 751 pixels at 1.75.
inline int device_extent(int pixels, double ratio) {
  return static_cast<int>(std::floor(pixels * ratio + 0.5));
}

}  // namespace kalderino
