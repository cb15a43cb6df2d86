// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <span>

#include "raster/glyph_source.h"

namespace kalderino::raster {

// Glyph tables baked out of the desktop's font engine, so that a shell without Qt (the browser
// page) draws the very letters the window draws, whatever fonts its machine has.
//
// The tables come from the native build: its tool `kalderino-glyphs` (src/glyphs/) draws every
// letter the views and the caption strip may use with Qt's font engine and writes the tables
// as C++ source to build/generated/glyphs.cpp, which defines baked_faces() below. The ordinary
// native build makes it (`cmake --build build --target kalderino_baked_glyphs` for that file
// alone); compile that file into the program that uses a BakedGlyphSource. Within the native
// build the target kalderino_baked_glyphs holds it.

// The device pixel ratios whose letters are baked: the steps at which the page draws, and at
// which the exporter writes print-quality PNGs. Between them a font engine hints its letters to
// other pixel sizes, which the page could not reproduce without the engine.
inline constexpr std::array<double, 8> kBakedRatios{1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0};

struct BakedGlyph {
  char32_t code;
  Glyph glyph;
};

struct BakedKerning {
  char32_t left;
  char32_t right;
  int amount;  // 1/64 pixel
};

struct BakedFace {
  int font_height;  // Font.Height as the views set it
  double ratio;     // device pixels to a pixel of the views, one of kBakedRatios
  int ascent;
  std::span<const BakedGlyph> glyphs;     // ascending by code
  std::span<const BakedKerning> kerning;  // ascending by (left, right); pairs of 0 left out
};

// The faces of build/generated/glyphs.cpp.
std::span<const BakedFace> baked_faces();

class BakedGlyphSource final : public GlyphSource {
 public:
  // The faces of `ratio`, in device pixels.
  explicit BakedGlyphSource(std::span<const BakedFace> faces, double ratio = 1.0);

  // A height without a face at the ratio has ascent 0 and no glyphs.
  int ascent(int font_height) override;
  const Glyph* glyph(int font_height, char32_t c) override;
  int kerning(int font_height, char32_t left, char32_t right) override;

 private:
  const BakedFace* face(int font_height) const;

  std::span<const BakedFace> faces_;
  double ratio_;
};

}  // namespace kalderino::raster
