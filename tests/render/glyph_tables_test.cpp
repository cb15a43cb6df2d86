// SPDX-License-Identifier: GPL-3.0-or-later
// The shared glyph tables must hold every letter of every picture at every ratio, as the font
// engine drew it with the fonts the pictures were made with, or the shells show other letters.
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "export/export_picture.h"
#include "model/catalogue.h"
#include "raster/baked_glyph_source.h"
#include "raster/raster_canvas.h"
#include "render/qt_glyph_source.h"
#include "support/recording_canvas.h"

namespace kalderino {
namespace {

using Text = std::pair<int, std::string>;  // Font.Height and the text

// Every text the pictures draw over a sweep of settings: in every language, both functions,
// firing angles from either end and between, partial sums from none to the highest, every
// view and form, both decimal separators of the phase column.
std::set<Text> texts_of_the_pictures() {
  std::set<Text> out;
  for (const std::string_view language : languages())
    for (const ViewRow& row : kViews)
      for (const SpectrumForm form : {SpectrumForm::cos_sin, SpectrumForm::amplitude_phase,
                                      SpectrumForm::re_im, SpectrumForm::magnitude_phase})
        for (int function : {1, 2})
          for (int alpha : {0, 1, 17, 30, 45, 60, 90, 120, 135, 150, 179, 180})
            for (int n : {-1, 0, 1, 2, 7, 30})
              for (const char* separator : {".", ","}) {
                if (row.view != View::spectrum && form != SpectrumForm::cos_sin) continue;
                const Setting setting{function, alpha, n, n > 0, row.view, form, 0};
                testing::RecordingCanvas canvas;
                set_language(language);
                draw_picture(canvas, setting, separator);
                for (const auto& op : canvas.texts()) out.emplace(op.font.Height, op.text);
              }
  set_language("de");
  return out;
}

const std::set<Text>& all_texts() {
  static const std::set<Text> texts = texts_of_the_pictures();
  return texts;
}

QImage paper() {
  QImage image(800, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage drawn_by(raster::GlyphSource& glyphs, const Text& t) {
  QImage image = paper();
  raster::RasterCanvas canvas({image.bits(), image.bytesPerLine(), image.width(), image.height()},
                              glyphs);
  canvas.Font.Height = t.first;
  canvas.TextOut(4, 6, t.second);
  return image;
}

// The ratios a screen is scaled by, at which the page draws, and every scale of the exporter's
// PNGs (its help names 1..8, 1.25, 1.5, 1.75 and 2.5).
constexpr double kRatios[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3, 4, 5, 6, 7, 8};

TEST(GlyphTables, HoldEveryLetterOfEveryPictureAtEveryRatio) {
  ASSERT_GT(all_texts().size(), 1000u);
  for (const double ratio : kRatios) EXPECT_TRUE(raster::has_glyph_table(ratio)) << ratio;
  for (const raster::GlyphTable& table : raster::glyph_tables()) {
    raster::BakedGlyphSource baked(table.ratio);
    std::set<std::pair<int, char32_t>> missing;
    for (const auto& [height, text] : all_texts()) {
      ASSERT_GT(baked.ascent(height), 0)
          << "no face for Font.Height " << height << " at " << table.ratio;
      for (const char32_t c : raster::decode_utf8(text))
        if (baked.glyph(height, c) == nullptr) missing.emplace(height, c);
    }
    for (const auto& [height, c] : missing)
      ADD_FAILURE() << "Font.Height " << height << " at " << table.ratio << " lacks U+" << std::hex
                    << static_cast<unsigned>(c);
  }
}

// A table cut short or run on is refused, not read beyond its end.
TEST(GlyphTables, ReadOnlyWholeTables) {
  const std::span<const std::uint8_t> table = raster::glyph_tables().front().bytes;
  EXPECT_EQ(raster::read_glyph_table(table).faces.size(), 3u);
  for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{200},
                                 table.size() / 2, table.size() - 1})
    EXPECT_THROW(raster::read_glyph_table(table.first(size)), std::invalid_argument) << size;
  std::vector<std::uint8_t> longer(table.begin(), table.end());
  longer.push_back(0);
  EXPECT_THROW(raster::read_glyph_table(longer), std::invalid_argument);
  std::vector<std::uint8_t> other = longer;
  other[0] = 'X';
  EXPECT_THROW(raster::read_glyph_table(other), std::invalid_argument);
}

// The tables were baked here only where this machine's font engine draws with the font files
// they were baked from (Debian 12's, src/glyphs/README.md); elsewhere they are what the
// machine's own fonts cannot give.
bool engine_has_the_tables_fonts(double ratio) {
  return raster::baked_faces(ratio).origin == QtGlyphSource::origin();
}

// The window draws through the Qt glyph source where its ratio has no table, which must give
// what Qt's own text drawing gives. It places each letter by its left neighbour alone, as Qt
// lays out the tables' fonts; other font files may kern where Qt's layout then reaches beyond a
// pair (Liberation Sans 2.1 kerns "11", and Qt 6.8 sets "11" 12 pixels wide at Font.Height -11
// but "111" 17), so there the texts are compared only where the tables' fonts are drawn.
TEST(GlyphTables, QtGlyphSourceDrawsEveryTextAsQtDoes) {
  if (!engine_has_the_tables_fonts(1.0))
    GTEST_SKIP() << "the tables come from " << raster::baked_faces(1.0).origin
                 << "; this machine's engine draws with " << QtGlyphSource::origin();
  QImage device(1, 1, QImage::Format_RGB32);
  QtGlyphSource qt(device);
  int differing = 0;
  for (const Text& t : all_texts()) {
    QImage by_qt = paper();
    {
      QPainter painter(&by_qt);
      painter.setFont(qt.font(t.first));
      painter.drawText(QPoint(4, 6 + qt.ascent(t.first)), QString::fromStdString(t.second));
    }
    if (drawn_by(qt, t) == by_qt) continue;
    ADD_FAILURE() << "Font.Height " << t.first << ": \"" << t.second << "\"";
    ASSERT_LT(++differing, 20) << "giving up";
  }
}

// At every ratio the tables hold the letters the font engine draws at that resolution with the
// tables' fonts, as the window drew them before it took them from the tables: each glyph, the
// ascent of each face, and the kerning of every pair of neighbours in the pictures. With the
// Qt glyph source drawing as Qt does, the tables then draw every text as Qt does.
TEST(GlyphTables, AreTheFontEnginesLettersAtEveryRatio) {
  if (!engine_has_the_tables_fonts(1.0))
    GTEST_SKIP() << "the tables come from " << raster::baked_faces(1.0).origin
                 << "; this machine's engine draws with " << QtGlyphSource::origin();
  std::set<std::tuple<int, char32_t, char32_t>> neighbours;
  for (const auto& [height, text] : all_texts()) {
    const std::u32string code_points = raster::decode_utf8(text);
    for (std::size_t i = 1; i < code_points.size(); ++i)
      neighbours.emplace(height, code_points[i - 1], code_points[i]);
  }
  for (const raster::GlyphTable& table : raster::glyph_tables()) {
    SCOPED_TRACE("ratio " + std::to_string(table.ratio));
    ASSERT_TRUE(engine_has_the_tables_fonts(table.ratio));
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDevicePixelRatio(table.ratio);
    QtGlyphSource qt(device);
    raster::BakedGlyphSource baked(table.ratio);
    int differing = 0;
    for (const raster::BakedFace& face : raster::baked_faces(table.ratio).faces) {
      EXPECT_EQ(face.ascent, qt.ascent(face.font_height)) << face.font_height;
      for (const raster::BakedGlyph& b : face.glyphs) {
        const raster::Glyph& g = b.glyph;
        const raster::Glyph& e = *qt.glyph(face.font_height, b.code);
        const auto size =
            static_cast<std::size_t>((g.width + 7) / 8) * static_cast<std::size_t>(g.height);
        if (std::tie(g.left, g.top, g.width, g.height, g.advance) ==
                std::tie(e.left, e.top, e.width, e.height, e.advance) &&
            std::equal(g.bits, g.bits + size, e.bits))
          continue;
        ADD_FAILURE() << "Font.Height " << face.font_height << ", U+" << std::hex
                      << static_cast<unsigned>(b.code);
        ASSERT_LT(++differing, 20) << "giving up";
      }
    }
    for (const auto& [height, left, right] : neighbours)
      ASSERT_EQ(baked.kerning(height, left, right), qt.kerning(height, left, right))
          << "Font.Height " << height << ", U+" << std::hex << static_cast<unsigned>(left) << " U+"
          << static_cast<unsigned>(right);
  }
}

// The decimal separators of the locales, from the C library's locale sources
// (/usr/share/i18n/locales: "." and ",", "<U066B>" in fa_IR and ps_AF) and the Unicode locale
// data that Qt and the browsers read (U+066B also for Arabic in Egypt and the Gulf, Kurdish,
// Urdu in India). The window and the exporter take them from Qt, the page from the browser;
// each shell draws the separator with the shared letters, at every ratio.
TEST(DecimalSeparators, EveryLocalesIsDrawnWithTheSharedLetters) {
  const struct {
    const char* locale;
    const char* separator;
  } cases[] = {
      {"en_US", "."}, {"de_DE", ","}, {"fr_FR", ","},  {"ar_MA", ","},
      {"ar_AE", "."}, {"fa_IR", "٫"}, {"ps_AF", "٫"},  {"ar_EG", "٫"},
      {"ar_SA", "٫"}, {"ur_IN", "٫"}, {"ckb_IQ", "٫"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(QLocale(QString::fromLatin1(c.locale)).decimalPoint().toStdString(), c.separator);
    EXPECT_EQ(raster::drawn_decimal_separator(c.separator), c.separator);
    const char32_t code = raster::decode_utf8(c.separator).front();
    for (const raster::GlyphTable& table : raster::glyph_tables()) {
      raster::BakedGlyphSource baked(table.ratio);
      const raster::Glyph* g = baked.glyph(TFont{}.Height, code);
      ASSERT_NE(g, nullptr) << table.ratio;
      EXPECT_GT(g->width * g->height, 0) << "no ink at " << table.ratio;
    }
  }
}

// A separator the letters lack would leave a gap in the phase column, or take another face's
// letter in one shell only; every shell draws '.' instead.
TEST(DecimalSeparators, OneTheLettersLackBecomesAPoint) {
  for (const char* separator : {"⎖", "", "..", "\x01", "\xd9"})
    EXPECT_EQ(raster::drawn_decimal_separator(separator), ".") << separator;
}

}  // namespace
}  // namespace kalderino
