// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <optional>

#include "raster/baked_glyph_source.h"
#include "raster/raster_canvas.h"
#include "render/qt_glyph_source.h"

namespace kalderino {

// What an image canvas keeps beside the pixels. The painter does no drawing; while it is
// active, copies of the image are deep, so the pixels the raster canvas writes stay the image's
// own. The letters are the shared tables' at a ratio that has one, so that the window and the
// PNGs show the page's very letters on any machine; at another ratio they come from Qt's font
// engine at the image's resolution.
struct QtImageDevice {
  explicit QtImageDevice(QImage& image);
  raster::GlyphSource& glyphs_for(const QImage& image);

  QPainter painter;
  std::optional<raster::BakedGlyphSource> baked;
  std::optional<QtGlyphSource> engine;
};

// The Canvas on a QImage: the window's backing image and the exported PNGs. It is the
// RasterCanvas over the image's pixels, with the letters of the shared tables or of Qt's own font
// engine, at the image's device pixel ratio: the views draw in the image's
// size divided by the ratio, and lines and texts are drawn at the image's own resolution.
class ImageCanvas final : private QtImageDevice, public raster::RasterCanvas {
 public:
  // The image must be QImage::Format_RGB32 (or ARGB32), and must stay as it is while the
  // canvas lives. Throws std::invalid_argument for other formats.
  explicit ImageCanvas(QImage& image);

  // For a window whose backing image is made anew at another device pixel ratio: release()
  // lets go of the image before it is replaced, retarget() draws into `image` from then on as
  // the constructor would; pen, font, position and window colour stay as they are.
  void release();
  void retarget(QImage& image);
};

}  // namespace kalderino
