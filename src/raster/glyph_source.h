// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kalderino::raster {

// One character of a face as 1-bit pixels, placed relative to the pen position on the baseline.
struct Glyph {
  int left = 0;  // column of the first pixel, from the pen position
  int top = 0;   // row of the first pixel, from the baseline (negative: above it)
  int width = 0;
  int height = 0;
  int advance = 0;  // how far the pen moves on, in 1/64 pixel as the font engine counts
  // `height` rows of (width + 7) / 8 bytes each, the leftmost pixel in the highest bit.
  const std::uint8_t* bits = nullptr;

  bool ink(int x, int y) const {
    return (bits[y * ((width + 7) / 8) + x / 8] >> (7 - x % 8) & 1) != 0;
  }
};

// Where the letters come from: the glyph tables every shell shares (raster/baked_glyph_source.h),
// so that no machine's fonts change a picture, or, in the window at a device pixel ratio
// without a table, the desktop's own font engine (render/qt_glyph_source.h). A face is named by
// Font.Height as the views set it.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // Pixels from the top of the text cell down to the baseline.
  virtual int ascent(int font_height) = 0;
  // nullptr where the face has no such character.
  virtual const Glyph* glyph(int font_height, char32_t c) = 0;
  // Added to the pen position between two neighbours, in 1/64 pixel.
  virtual int kerning(int font_height, char32_t left, char32_t right) = 0;
};

}  // namespace kalderino::raster
