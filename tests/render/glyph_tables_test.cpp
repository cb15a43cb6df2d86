// SPDX-License-Identifier: GPL-3.0-or-later
// The baked glyph tables must draw every text of every picture exactly as the window does, or
// the browser page shows other letters than the desktop.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <utility>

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

QImage paper(double ratio = 1.0) {
  QImage image(static_cast<int>(std::ceil(800 * ratio)), static_cast<int>(std::ceil(40 * ratio)),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDevicePixelRatio(ratio);
  return image;
}

QImage drawn_by(raster::GlyphSource& glyphs, const Text& t, double ratio = 1.0) {
  QImage image = paper(ratio);
  raster::RasterCanvas canvas({image.bits(), image.bytesPerLine(), image.width(), image.height()},
                              glyphs, ratio);
  canvas.Font.Height = t.first;
  canvas.TextOut(4, 6, t.second);
  return image;
}

TEST(GlyphTables, HoldEveryLetterOfEveryPictureAtEveryRatio) {
  ASSERT_GT(all_texts().size(), 1000u);
  for (const double ratio : raster::kBakedRatios) {
    raster::BakedGlyphSource baked(raster::baked_faces(), ratio);
    std::set<std::pair<int, char32_t>> missing;
    for (const auto& [height, text] : all_texts()) {
      ASSERT_GT(baked.ascent(height), 0) << "no face for Font.Height " << height << " at " << ratio;
      for (const char32_t c : raster::decode_utf8(text))
        if (baked.glyph(height, c) == nullptr) missing.emplace(height, c);
    }
    for (const auto& [height, c] : missing)
      ADD_FAILURE() << "Font.Height " << height << " at " << ratio << " lacks U+" << std::hex
                    << static_cast<unsigned>(c);
  }
}

// The window draws through the Qt glyph source, which must give what Qt's own text drawing
// gives; the baked tables must give the same again.
TEST(GlyphTables, DrawEveryTextAsQtDrawsIt) {
  QImage device(1, 1, QImage::Format_RGB32);
  QtGlyphSource qt(device);
  raster::BakedGlyphSource baked(raster::baked_faces());
  int differing = 0;
  for (const Text& t : all_texts()) {
    QImage by_qt = paper();
    {
      QPainter painter(&by_qt);
      painter.setFont(qt.font(t.first));
      painter.drawText(QPoint(4, 6 + qt.ascent(t.first)), QString::fromStdString(t.second));
    }
    const bool same_as_painter = drawn_by(qt, t) == by_qt;
    const bool same_baked = drawn_by(baked, t) == by_qt;
    EXPECT_TRUE(same_as_painter) << "Qt glyph source, Font.Height " << t.first << ": \"" << t.second
                                 << "\"";
    EXPECT_TRUE(same_baked) << "baked tables, Font.Height " << t.first << ": \"" << t.second
                            << "\"";
    if (!same_as_painter || !same_baked) {
      ASSERT_LT(++differing, 20) << "giving up";
    }
  }
}

// At the other ratios the window's letters come from the font engine at the screen's resolution,
// which the tables must give again: the page draws at those ratios on high-density screens.
TEST(GlyphTables, DrawEveryTextAsTheFontEngineDoesAtEveryRatio) {
  for (const double ratio : raster::kBakedRatios) {
    if (ratio == 1.0) continue;
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDevicePixelRatio(ratio);
    QtGlyphSource qt(device);
    raster::BakedGlyphSource baked(raster::baked_faces(), ratio);
    int differing = 0;
    for (const Text& t : all_texts()) {
      if (drawn_by(baked, t, ratio) == drawn_by(qt, t, ratio)) continue;
      ADD_FAILURE() << "ratio " << ratio << ", Font.Height " << t.first << ": \"" << t.second
                    << "\"";
      ASSERT_LT(++differing, 20) << "giving up";
    }
  }
}

}  // namespace
}  // namespace kalderino
