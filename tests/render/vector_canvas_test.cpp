// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/vector_canvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QSvgGenerator>
#include <string>

namespace kalderino {
namespace {

// Draws a dotted corner, a thick red rectangle and a text through the canvas into an SVG held in
// memory, then looks for the exact elements in the written markup.
TEST(VectorCanvasSvg, WritesVectorsAndText) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  {
    VectorCanvas canvas(svg, QSize(200, 100));
    canvas.Refresh();
    canvas.Pen.Style = psDot;
    canvas.MoveTo(10, 20);
    canvas.LineTo(30, 20);
    canvas.LineTo(30, 40);
    canvas.Pen = {psSolid, clRed, 3};
    canvas.Rectangle(2, 36, 150, 77);
    canvas.TextOut(5, 5, "Möchten 360°");
  }
  // Read only after the block has destroyed the canvas, because the generator completes the
  // document when painting ends.
  const std::string text = buffer.data().toStdString();
  EXPECT_THAT(text, ::testing::HasSubstr("viewBox=\"0 0 200 100\""));
  // One polyline through the pixel centres, so the dots run on around the corner.
  EXPECT_THAT(text, ::testing::HasSubstr("points=\"10.5,20.5 30.5,20.5 30.5,40.5 \""));
  EXPECT_THAT(text, ::testing::HasSubstr("stroke-dasharray=\"3,3\""));
  // The exclusive far corner makes the width 150 - 1 - 2 = 147 and the height 77 - 1 - 36 = 40.
  EXPECT_THAT(text, ::testing::HasSubstr("<rect x=\"2.5\" y=\"36.5\" width=\"147\" height=\"40\""));
  EXPECT_THAT(text, ::testing::HasSubstr("stroke=\"#ff0000\""));
  EXPECT_THAT(text, ::testing::ContainsRegex("<text[^>]*>Möchten 360°</text>"));
}

}  // namespace
}  // namespace kalderino
