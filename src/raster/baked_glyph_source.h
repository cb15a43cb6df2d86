// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "raster/glyph_source.h"

namespace kalderino::raster {

// The letters of the drawing area, the same in the window, the exported PNGs and the page
// whatever fonts a machine has: tables of 1-bit glyphs baked once out of a font engine and kept
// in the source tree, one file per device pixel ratio (src/glyphs/, whose README.md says which
// font files they were made from and how to make them anew).
//
// Each build carries the tables of the ratios it draws at, as src/glyphs/CMakeLists.txt
// chooses: the page those of a screen's steps, the native programs the exporter's larger scales
// too. A shell whose ratio has no table draws through a font engine of its own.

// One table as its file holds it.
struct GlyphTable {
  double ratio;  // device pixels to a pixel of the views
  std::span<const std::uint8_t> bytes;
};

// The tables this build carries, ascending by ratio; in the page, those its script has handed
// in so far, since each comes in a block of the page's file of its own.
std::span<const GlyphTable> glyph_tables();

bool has_glyph_table(double ratio);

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
  int ascent;
  std::vector<BakedGlyph> glyphs;     // ascending by code
  std::vector<BakedKerning> kerning;  // ascending by (left, right); pairs of 0 left out
};

struct BakedFaces {
  // Which font files and which font engine drew the letters, as QtGlyphSource::origin() says.
  std::string origin;
  std::vector<BakedFace> faces;
};

// The faces of a table's bytes, whose glyphs point into them. Throws std::invalid_argument for
// bytes that are not a whole table.
BakedFaces read_glyph_table(std::span<const std::uint8_t> bytes);

// The faces of the carried table at `ratio`, read once; none where it has none.
const BakedFaces& baked_faces(double ratio);

// The separator the phase column is drawn with for a locale's decimal separator: that one where
// the tables have its letter, else '.', so that no shell leaves it out or draws another face's.
std::string drawn_decimal_separator(std::string_view separator);

class BakedGlyphSource final : public GlyphSource {
 public:
  // The faces of the table at `ratio`, in device pixels.
  explicit BakedGlyphSource(double ratio = 1.0);

  // A height without a face at the ratio has ascent 0 and no glyphs.
  int ascent(int font_height) override;
  const Glyph* glyph(int font_height, char32_t c) override;
  int kerning(int font_height, char32_t left, char32_t right) override;

 private:
  const BakedFace* face(int font_height) const;

  const BakedFaces* faces_;
};

}  // namespace kalderino::raster
