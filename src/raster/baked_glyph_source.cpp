// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/baked_glyph_source.h"

#include <algorithm>
#include <tuple>

namespace kalderino::raster {

// Answers each query by picking the face for the height and ratio, then binary-searching its
// sorted glyphs or kerning pairs. The tables are viewed, not copied, so they must outlive this
// object and the glyph pointers it returns.
BakedGlyphSource::BakedGlyphSource(std::span<const BakedFace> faces, double ratio)
    : faces_(faces), ratio_(ratio) {}

const BakedFace* BakedGlyphSource::face(int font_height) const {
  const auto f = std::find_if(faces_.begin(), faces_.end(), [&](const BakedFace& b) {
    // The ratio must match exactly: 1.3 finds neither the 1.25 nor the 1.5 face.
    return b.font_height == font_height && b.ratio == ratio_;
  });
  return f == faces_.end() ? nullptr : &*f;
}

int BakedGlyphSource::ascent(int font_height) {
  const BakedFace* f = face(font_height);
  return f != nullptr ? f->ascent : 0;
}

const Glyph* BakedGlyphSource::glyph(int font_height, char32_t c) {
  const BakedFace* f = face(font_height);
  if (f == nullptr) return nullptr;
  const auto g = std::lower_bound(f->glyphs.begin(), f->glyphs.end(), c,
                                  [](const BakedGlyph& b, char32_t code) { return b.code < code; });
  // The search stops at the first code not below c: with 65 and 67 stored, 66 lands on 67 and
  // gives nullptr.
  return g != f->glyphs.end() && g->code == c ? &g->glyph : nullptr;
}

int BakedGlyphSource::kerning(int font_height, char32_t left, char32_t right) {
  const BakedFace* f = face(font_height);
  if (f == nullptr) return 0;
  const auto key = std::tie(left, right);
  const auto k = std::lower_bound(
      f->kerning.begin(), f->kerning.end(), key,
      [](const BakedKerning& b, const auto& pair) { return std::tie(b.left, b.right) < pair; });
  return k != f->kerning.end() && std::tie(k->left, k->right) == key ? k->amount : 0;
}

}  // namespace kalderino::raster
