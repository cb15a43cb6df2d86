#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QSize>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "raster/raster.h"
#include "views/canvas.h"

class QSvgGenerator;

namespace kalderino {

// The Canvas on a QPainter, following the rules of the classic desktop surface (aliased
// lines without their end point, 3/3 dots, 18/6 dashes, wide pens solid, text anchored at its
// top-left corner). The same views draw through it into the window's backing image, a PNG or
// an SVG.
//
// On an image, lines and rectangles are rasterised directly into the pixels (raster/raster.h):
// 1-pixel pens as Bresenham lines whose dot or dash pattern runs on along a polyline until the
// next MoveTo; wider pens solid with round ends, so they cover their end point, which the
// classic wide pen does as well. A 3-pixel line is centred on the 1-pixel one; a 2-pixel line
// covers the 1-pixel line's pixels and their neighbours to the right and below. Text and
// Refresh go through the QPainter.
// On an SVG the same geometry is written as vectors: each run of LineTo calls with one pen is
// one polyline, texts are SVG text.
class PainterCanvas final : public Canvas {
 public:
  // The image must be QImage::Format_RGB32 (or ARGB32), and must stay as it is while the
  // canvas lives. Throws std::invalid_argument for other formats.
  explicit PainterCanvas(QImage& image);
  // Sets the generator's size and view box to `size`, one SVG unit per pixel, and its
  // resolution to 96 dpi so that viewers show the picture at its pixel size. The file is
  // complete when the canvas is destroyed.
  PainterCanvas(QSvgGenerator& svg, QSize size);
  ~PainterCanvas() override;

  void Refresh() override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, std::string_view text) override;

 private:
  void raster_line(TPoint from, TPoint to, int& step);
  void flush_polyline();
  // Makes font_ fit Font.Height; true when it changed. The painter gets the font only then:
  // QPainter::setFont resolves it anew even when it is the same.
  bool update_font();

  QPainter painter_;
  QSize size_;
  std::optional<raster::Pixels> pixels_;  // only when drawing on an image
  int pattern_step_ = 0;                  // pixels of the polyline since the last MoveTo
  QPolygonF polyline_;                    // SVG: the LineTo run not yet written
  TPen polyline_pen_;
  std::optional<int> font_height_;  // the Font.Height that font_ was made for
  QFont font_;
  int font_ascent_ = 0;
  // Fonts already made, by Font.Height: a view that switches heights on every redraw would
  // otherwise have the font database searched for each switch.
  std::map<int, std::pair<QFont, int>> fonts_;
};

}  // namespace kalderino
