// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/image_canvas.h"

#include <stdexcept>

namespace kalderino {

namespace {

// bits() detaches an image that shares its data, so the pointer is to this image's own pixels;
// channels keeps its argb default.
raster::Pixels pixels_of(QImage& image) {
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      break;
    default:
      throw std::invalid_argument("ImageCanvas draws on 32-bit RGB images only");
  }
  return {image.bits(), image.bytesPerLine(), image.width(), image.height()};
}

}  // namespace

QtImageDevice::QtImageDevice(QImage& image) : painter(&image) {}

// Each call destroys the source handed out before, so the canvas must be retargeted to the
// returned one before it draws text again.
raster::GlyphSource& QtImageDevice::glyphs_for(const QImage& image) {
  baked.reset();
  engine.reset();
  const double ratio = image.devicePixelRatio();
  if (raster::has_glyph_table(ratio)) return baked.emplace(ratio);
  return engine.emplace(image);
}

// As the first base, QtImageDevice has its painter active before bits() is taken and its optionals
// constructed before glyphs_for fills one.
ImageCanvas::ImageCanvas(QImage& image)
    : QtImageDevice(image),
      RasterCanvas(pixels_of(image), glyphs_for(image), image.devicePixelRatio()) {}

// Until retarget, a stray drawing lands on no pixels rather than on the image being replaced.
void ImageCanvas::release() {
  RasterCanvas::retarget({}, glyphs_for(QImage()), 1.0);
  painter.end();
}

void ImageCanvas::retarget(QImage& image) {
  // A painter that is still active refuses begin(), so release() has to come first.
  painter.begin(&image);
  RasterCanvas::retarget(pixels_of(image), glyphs_for(image), image.devicePixelRatio());
}

}  // namespace kalderino
