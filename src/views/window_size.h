// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kalderino {

// The window's client area, into whose top-left corner the views draw, and its drawing area
// left of the control panel: the picture that the exporter writes and the page shows.
inline constexpr int kClientWidth = 1016;
inline constexpr int kClientHeight = 714;
inline constexpr int kPictureWidth = 751;
inline constexpr int kPictureHeight = 714;

}  // namespace kalderino
