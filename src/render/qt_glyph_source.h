// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "raster/glyph_source.h"

class QPaintDevice;

namespace kalderino {

// The letters of the window's fonts as Qt's own layout and font engine draw them: aliased,
// fully hinted, kerned. Each letter is drawn once by a QPainter and kept; advances and kerning
// come from the font metrics in the engine's 1/64-pixel units.
//
// On a device with a device pixel ratio other than 1 the faces keep the sizes they have at 1,
// and the engine renders their letters at that size times the ratio; letters, ascents, advances
// and kerning are then in device pixels.
class QtGlyphSource final : public raster::GlyphSource {
 public:
  // Metrics are taken for `device` (its resolution and device pixel ratio), which must outlive
  // the source.
  explicit QtGlyphSource(const QPaintDevice& device);

  int ascent(int font_height) override;
  const raster::Glyph* glyph(int font_height, char32_t c) override;
  int kerning(int font_height, char32_t left, char32_t right) override;

  // The font that Font.Height stands for, for devices that lay out text themselves (SVG).
  const QFont& font(int font_height);

  // Which font files and which engine draw the letters here: each face's family with the
  // checksum its file carries, and Qt's version. Where two machines give the same, their
  // letters are the same.
  static std::string origin();

 private:
  struct StoredGlyph {
    raster::Glyph glyph;
    std::vector<std::uint8_t> bits;
  };
  struct Face {
    QFont font;
    int ascent = 0;
    std::unordered_map<char32_t, StoredGlyph> glyphs;
    std::unordered_map<std::uint64_t, int> kerning;  // by left << 32 | right
  };
  Face& face(int font_height);

  const QPaintDevice& device_;
  std::map<int, Face> faces_;  // by Font.Height
};

// The decimal separator of the system's locale as the phase column draws it: the locale's where
// the shared letters have it, else '.' (raster::drawn_decimal_separator), as the page does.
std::string system_decimal_separator();

}  // namespace kalderino
