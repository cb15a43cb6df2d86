// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "raster/glyph_source.h"
#include "raster/raster.h"
#include "views/canvas.h"

namespace kalderino::raster {

// The Canvas on a plain pixel buffer, following the rules of the classic desktop surface:
// aliased lines without their end point, 1-pixel pens dotted 3/3 or dashed 18/6 with the
// pattern running on along a polyline until the next MoveTo, wider pens solid (odd widths
// ending flat where the 1-pixel line ends, even ones round), rectangles as outlines, text anchored
// at its top-left corner and drawn from the glyph source's 1-bit letters. The window, the exported
// PNGs and the browser page all draw through it.
//
// At `ratio` device pixels to a pixel of the views other than 1, the views draw in the pixels'
// size divided by the ratio, and every line and text is drawn at the pixels' own resolution:
// lines as raster.h scales them, letters at their top-left corner's place times the ratio, as the
// glyph source gives them for the pixels' resolution.
class RasterCanvas : public Canvas {
 public:
  // Neither the pixels nor the glyph source are owned; both must outlive the canvas, or its
  // next retarget. Nothing else may write the pixels in the meantime: a clear fills only what
  // the canvas itself has drawn since the one before.
  RasterCanvas(Pixels pixels, GlyphSource& glyphs, double ratio = 1.0);

  // Draws on other pixels with other letters from now on, as the constructor would; pen, font,
  // position and window colour stay as they are.
  void retarget(Pixels pixels, GlyphSource& glyphs, double ratio);

  void Refresh() override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, std::string_view text) override;
  void Polyline(std::span<const TPoint> points) override;

 private:
  // Device pixels x0 <= x < x1, y0 <= y < y1.
  struct Box {
    int x0, y0, x1, y1;
  };

  // Notes for the next clear that lines with the pen between points of the rectangle from `low`
  // to `high` (pixels of the views) are drawn, or anything within `box` (device pixels).
  void note_lines(TPoint low, TPoint high);
  void note_drawn(Box box);
  // The part of a polyline from `from` up to, not including, `to`, with the pen.
  void segment(TPoint from, TPoint to);
  void draw_line(TPoint from, TPoint to, int& step);
  std::uint32_t pixel(TColor c) const { return pixel_of(c, pixels_.channels); }
  // The neighbour steps of the pen, kept while curves are drawn with the same one.
  NeighbourSteps& steps_of(const ScaledPen& pen);

  Pixels pixels_;
  GlyphSource* glyphs_;
  double ratio_;          // device pixels to a pixel of the views
  int pattern_step_ = 0;  // pixels of the polyline since the last MoveTo
  // A clear fills only what has been drawn since the last one, as long as the rest still holds
  // the colour it was cleared to: most of a window's backing image lies beside the picture and
  // stays as it is, and clearing it would cost a view more time than drawing its curves.
  Box drawn_;  // the whole surface until it is first cleared, or after a retarget
  std::optional<std::uint32_t> cleared_;  // the colour of everything outside drawn_
  std::optional<NeighbourSteps> steps_;
};

// The code points of UTF-8 text; every byte that does not begin a whole sequence stands for
// U+FFFD.
std::u32string decode_utf8(std::string_view text);

}  // namespace kalderino::raster
