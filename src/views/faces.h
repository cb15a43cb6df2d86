// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace kalderino {

// The face that serves the letters the others lack (the decimal separator of Arabic and
// Persian, U+066B), and that stands in for a sans-serif where none of its own is installed.
inline constexpr const char* kFallbackFamily = "DejaVu Sans";

// A face of letters: the first of its families that is installed, at a Font.Height (negative,
// the character height in pixels; positive, the height of the whole character cell). The
// Liberation faces travel with the program; the others stand in for them on a system without
// them, in a browser's controls with the metrics the layout was made for.
struct Face {
  std::array<const char*, 3> families;
  int height;
};

inline constexpr std::array<const char*, 3> kSansFamilies{"Liberation Sans", "Arial",
                                                          kFallbackFamily};
inline constexpr std::array<const char*, 3> kNarrowFamilies{"Liberation Sans Narrow",
                                                            "Arial Narrow", "Nimbus Sans Narrow"};

// The faces of the drawing area, the window's too. The window's font: the views' tables, axes
// and captions, and most controls.
inline constexpr Face kWindowFace{kSansFamilies, -11};
// The even/odd view's frame texts, given by their cell height. The layout's widths were made
// for a face narrower than Liberation Sans at that size (the underline of "SYMMETRIE(N):" is
// 100 pixels, and the heading must end before the control panel); the narrow one keeps them
// there.
inline constexpr Face kFrameFace{kNarrowFamilies, 18};
// The caption strip's and the headings of the power and sweep views.
inline constexpr Face kHeadingFace{kSansFamilies, -13};

// Every face the views draw with, in the order of the glyph tables.
inline constexpr std::array kDrawingFaces{kWindowFace, kFrameFace, kHeadingFace};

}  // namespace kalderino
