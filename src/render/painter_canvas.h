#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <string_view>

#include "views/canvas.h"

class QSvgGenerator;

namespace kalderino {

// The Canvas on a QPainter, following the rules of the classic desktop surface (aliased
// lines without their end point, 3/3 dots, 18/6 dashes, wide pens solid, text anchored at its
// top-left corner). The same views draw through it into the window's backing image, a PNG or
// an SVG.
class PainterCanvas final : public Canvas {
 public:
  explicit PainterCanvas(QImage& image);
  PainterCanvas(QSvgGenerator& svg, QSize size);
  ~PainterCanvas() override;

  void Refresh() override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, std::string_view text) override;

 private:
  QPainter painter_;
  QSize size_;
};

}  // namespace kalderino
