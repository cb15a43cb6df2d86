// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QSize>
#include <optional>
#include <string_view>

#include "raster/raster_canvas.h"
#include "render/qt_glyph_source.h"
#include "views/canvas.h"

class QPdfWriter;
class QSvgGenerator;

namespace kalderino {

// The Canvas for the Qt shell: the window's backing image, a PNG, an SVG or a PDF, all following
// the rules of the classic desktop surface (raster/raster_canvas.h).
//
// On an image it is the RasterCanvas over the image's pixels, with the letters of Qt's own
// font engine (render/qt_glyph_source.h), at the image's device pixel ratio. On an SVG or a PDF
// the same geometry is written as vectors:
// each run of LineTo calls with one pen is one polyline, texts are SVG text in the same fonts.
class PainterCanvas final : public Canvas {
 public:
  // The image must be QImage::Format_RGB32 (or ARGB32), and must stay as it is while the
  // canvas lives. Throws std::invalid_argument for other formats. At a device pixel ratio
  // other than 1 the views draw in the image's size divided by the ratio, and lines and texts
  // are drawn at the image's own resolution.
  explicit PainterCanvas(QImage& image);
  // Sets the generator's size and view box to `size`, one SVG unit per pixel, and its
  // resolution to 96 dpi so that viewers show the picture at its pixel size. The file is
  // complete when the canvas is destroyed.
  PainterCanvas(QSvgGenerator& svg, QSize size);
  // The same vectors in a PDF: one page of `size` pixels at 96 dpi, without margins, texts as
  // text. The file is complete when the canvas is destroyed.
  PainterCanvas(QPdfWriter& pdf, QSize size);
  ~PainterCanvas() override;

  // For a window whose backing image is made anew at another device pixel ratio: release()
  // lets go of the image before it is replaced, retarget() draws into `image` from then on as
  // the image constructor would; pen, font, position and window colour stay as they are.
  void release();
  void retarget(QImage& image);

  void Refresh() override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, std::string_view text) override;

 private:
  // The raster canvas draws with this canvas's pen, font and position.
  raster::RasterCanvas& pixels();
  void flush_polyline();

  QPainter painter_;
  QSize size_;
  std::optional<QtGlyphSource> glyphs_;         // for the device drawn on
  std::optional<raster::RasterCanvas> raster_;  // only when drawing on an image
  QPolygonF polyline_;                          // SVG: the LineTo run not yet written
  TPen polyline_pen_;
  std::optional<int> font_height_;  // SVG: the Font.Height the painter's font was set for
};

}  // namespace kalderino
