// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QPolygonF>
#include <QSize>
#include <optional>
#include <string_view>

#include "render/qt_glyph_source.h"
#include "views/canvas.h"

class QPdfWriter;
class QSvgGenerator;

namespace kalderino {

// The Canvas on an SVG or a PDF: the geometry of the classic desktop surface as the raster
// canvas draws it (raster/raster_canvas.h), written as vectors. Each run of LineTo calls with
// one pen is one polyline; texts are text in the fonts the image canvas draws with.
class VectorCanvas final : public Canvas {
 public:
  // Sets the generator's size and view box to `size`, one SVG unit per pixel, and its
  // resolution to 96 dpi so that viewers show the picture at its pixel size. The file is
  // complete when the canvas is destroyed.
  VectorCanvas(QSvgGenerator& svg, QSize size);
  // The same vectors in a PDF: one page of `size` pixels at 96 dpi, without margins, texts as
  // text. The file is complete when the canvas is destroyed.
  VectorCanvas(QPdfWriter& pdf, QSize size);
  ~VectorCanvas() override;

  void Refresh() override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, std::string_view text) override;

 private:
  void flush_polyline();

  QPainter painter_;
  QSize size_;
  QtGlyphSource glyphs_;  // the fonts and their ascents
  QPolygonF polyline_;    // the LineTo run not yet written
  TPen polyline_pen_;
  std::optional<int> font_height_;  // the Font.Height the painter's font was set for
};

}  // namespace kalderino
