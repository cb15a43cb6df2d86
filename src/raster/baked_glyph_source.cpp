// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/baked_glyph_source.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

#include "raster/raster_canvas.h"

namespace kalderino::raster {

namespace {

// A table, little-endian throughout (src/glyphs/bake_glyphs.cpp writes it):
//   "KGT1", u16 length and the UTF-8 text of the origin, u16 number of faces, then each face:
//   i16 Font.Height, i16 ascent, u16 number of glyphs, u16 number of kerning pairs;
//   per glyph u32 code point, i16 left, i16 top, u16 width, u16 height, i32 advance;
//   per pair u32 left, u32 right, i16 amount;
//   the glyphs' rows in the order of the glyphs, (width + 7) / 8 bytes each.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::span<const std::uint8_t> take(std::size_t n) {
    if (n > bytes_.size() - at_) throw std::invalid_argument("a glyph table ends early");
    const auto part = bytes_.subspan(at_, n);
    at_ += n;
    return part;
  }
  std::uint32_t u(std::size_t size) {
    std::uint32_t value = 0;
    const auto part = take(size);
    for (std::size_t i = size; i-- > 0;) value = value << 8 | part[i];
    return value;
  }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u(2)); }
  std::int16_t i16() { return static_cast<std::int16_t>(u(2)); }
  std::uint32_t u32() { return u(4); }
  std::int32_t i32() { return static_cast<std::int32_t>(u(4)); }
  bool done() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

BakedFaces read_glyph_table(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  const auto magic = in.take(4);
  if (!std::equal(magic.begin(), magic.end(), "KGT1"))
    throw std::invalid_argument("not a glyph table");
  BakedFaces out;
  const auto origin = in.take(in.u16());
  out.origin.assign(origin.begin(), origin.end());
  out.faces.resize(in.u16());
  for (BakedFace& face : out.faces) {
    face.font_height = in.i16();
    face.ascent = in.i16();
    face.glyphs.resize(in.u16());
    face.kerning.resize(in.u16());
    for (BakedGlyph& b : face.glyphs) {
      b.code = in.u32();
      b.glyph.left = in.i16();
      b.glyph.top = in.i16();
      b.glyph.width = in.u16();
      b.glyph.height = in.u16();
      b.glyph.advance = in.i32();
    }
    for (BakedKerning& k : face.kerning) {
      k.left = in.u32();
      k.right = in.u32();
      k.amount = in.i16();
    }
    for (BakedGlyph& b : face.glyphs) {
      const std::size_t size = static_cast<std::size_t>((b.glyph.width + 7) / 8) *
                               static_cast<std::size_t>(b.glyph.height);
      b.glyph.bits = in.take(size).data();
    }
  }
  if (!in.done()) throw std::invalid_argument("a glyph table goes on after its last face");
  return out;
}

bool has_glyph_table(double ratio) {
  const auto tables = glyph_tables();
  return std::any_of(tables.begin(), tables.end(),
                     [&](const GlyphTable& t) { return t.ratio == ratio; });
}

const BakedFaces& baked_faces(double ratio) {
  static std::map<double, BakedFaces> read;
  if (const auto known = read.find(ratio); known != read.end()) return known->second;
  BakedFaces& faces = read[ratio];
  for (const GlyphTable& t : glyph_tables())
    if (t.ratio == ratio) faces = read_glyph_table(t.bytes);
  return faces;
}

// Every table holds the same letters, so the first one decides for all shells and ratios; the
// phase column is written in the window's font.
std::string drawn_decimal_separator(std::string_view separator) {
  const std::u32string code_points = decode_utf8(separator);
  if (code_points.size() == 1 && !glyph_tables().empty()) {
    BakedGlyphSource letters(glyph_tables().front().ratio);
    if (letters.glyph(TFont{}.Height, code_points[0]) != nullptr) return std::string(separator);
  }
  return ".";
}

BakedGlyphSource::BakedGlyphSource(double ratio) : faces_(&baked_faces(ratio)) {}

const BakedFace* BakedGlyphSource::face(int font_height) const {
  const auto f = std::find_if(faces_->faces.begin(), faces_->faces.end(),
                              [&](const BakedFace& b) { return b.font_height == font_height; });
  return f == faces_->faces.end() ? nullptr : &*f;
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
