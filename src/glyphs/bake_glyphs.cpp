// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the glyph tables of raster/baked_glyph_source.h, one file per device pixel ratio: every
// letter the views and the caption strip may draw, in each face they use, as Qt's font engine
// draws it here. Run by hand with the font files that README.md names, never by the build.
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue.h"
#include "raster/baked_glyph_source.h"
#include "raster/raster_canvas.h"
#include "render/qt_glyph_source.h"
#include "views/faces.h"

namespace {

using kalderino::QtGlyphSource;
using kalderino::raster::Glyph;

// Printable ASCII and Latin-1 (the German letters, °, ², ·, ±, µ), the typographic marks a
// German text may carry, every letter of every translation in the catalogue, so that a new
// language needs no change here, and the decimal separator of every locale Qt knows, which the
// phase column shows. The tests fail when a view draws a letter that is not here.
std::vector<char32_t> characters() {
  std::set<char32_t> out;
  for (char32_t c = 0x20; c <= 0x7E; ++c) out.insert(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) out.insert(c);
  for (char32_t c : {U'–', U'—', U'‘', U'’', U'‚', U'“', U'”', U'„', U'•', U'…', U'€', U'→', U'−',
                     U'∞', U'≈', U'≠', U'≤', U'≥'})
    out.insert(c);
  const auto insert = [&](std::string_view text) {
    for (const char32_t c : kalderino::raster::decode_utf8(text))
      if (c >= 0x20) out.insert(c);
  };
  for (const kalderino::Catalogue& catalogue : kalderino::catalogues())
    for (const kalderino::CatalogueEntry& e : catalogue.entries) insert(e.text);
  for (const QLocale& locale :
       QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
    insert(locale.decimalPoint().toStdString());
  return {out.begin(), out.end()};
}

// Little-endian numbers of the table's format (raster/baked_glyph_source.cpp), each checked
// against its field's range.
class Writer {
 public:
  template <class Field>
  void put(long long value) {
    if (value < std::numeric_limits<Field>::min() || value > std::numeric_limits<Field>::max())
      throw std::range_error("a glyph table field out of range: " + std::to_string(value));
    for (std::size_t i = 0; i < sizeof(Field); ++i)
      bytes_.push_back(static_cast<char>(static_cast<unsigned long long>(value) >> (8 * i)));
  }
  void put_bytes(std::string_view part) { bytes_ += part; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

std::string table(double ratio, const std::vector<char32_t>& chars) {
  // The window's backing image on a screen of this ratio: its resolution decides the metrics.
  QImage device(1, 1, QImage::Format_RGB32);
  device.setDevicePixelRatio(ratio);
  QtGlyphSource source(device);
  Writer out;
  out.put_bytes("KGT1");
  const std::string origin = QtGlyphSource::origin();
  out.put<std::uint16_t>(static_cast<long long>(origin.size()));
  out.put_bytes(origin);
  out.put<std::uint16_t>(kalderino::kDrawingFaces.size());
  for (const kalderino::Face& face : kalderino::kDrawingFaces) {
    const int height = face.height;
    std::vector<std::pair<char32_t, char32_t>> pairs;
    for (const char32_t left : chars)
      for (const char32_t right : chars)
        if (source.kerning(height, left, right) != 0) pairs.emplace_back(left, right);
    out.put<std::int16_t>(height);
    out.put<std::int16_t>(source.ascent(height));
    out.put<std::uint16_t>(static_cast<long long>(chars.size()));
    out.put<std::uint16_t>(static_cast<long long>(pairs.size()));
    std::string bits;
    for (const char32_t c : chars) {
      const Glyph& g = *source.glyph(height, c);
      out.put<std::uint32_t>(c);
      out.put<std::int16_t>(g.left);
      out.put<std::int16_t>(g.top);
      out.put<std::uint16_t>(g.width);
      out.put<std::uint16_t>(g.height);
      out.put<std::int32_t>(g.advance);
      bits.append(reinterpret_cast<const char*>(g.bits),
                  static_cast<std::size_t>((g.width + 7) / 8) * static_cast<std::size_t>(g.height));
    }
    for (const auto& [left, right] : pairs) {
      out.put<std::uint32_t>(left);
      out.put<std::uint32_t>(right);
      out.put<std::int16_t>(source.kerning(height, left, right));
    }
    out.put_bytes(bits);
  }
  return out.bytes();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::cerr << "Usage: kalderino-glyphs FOLDER RATIO...\n"
                 "Writes FOLDER/ratio-RATIO.bin for each device pixel ratio.\n";
    return 2;
  }
  const std::vector<char32_t> chars = characters();
  for (int i = 2; i < argc; ++i) {
    const std::string_view text = argv[i];
    double ratio = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ratio);
    if (error != std::errc() || end != text.data() + text.size() || !(ratio > 0)) {
      std::cerr << "kalderino-glyphs: " << text << " is not a device pixel ratio\n";
      return 2;
    }
    const std::string path = std::string(argv[1]) + "/ratio-" + std::string(text) + ".bin";
    std::ofstream file(path, std::ios::binary);
    file << table(ratio, chars);
    file.close();
    if (!file) {
      std::cerr << "kalderino-glyphs: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
