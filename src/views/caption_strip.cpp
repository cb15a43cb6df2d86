// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/caption_strip.h"

#include "views/faces.h"

namespace kalderino {

namespace {

constexpr int kBevelWidth = 2;
constexpr TColor kShadow = clGray;
constexpr TColor kHighlight = clWhite;
constexpr TPoint kCaptionAt{20, 10};

}  // namespace

void draw_caption_strip(Canvas& c, std::string_view caption) {
  const TPen pen = c.Pen;
  const TFont font = c.Font;
  const TPoint at = c.PenPos;
  // Filled whole before the bevel is drawn over its edges, row by row with a pen three pixels
  // wide whose lines cover their neighbours' rows too: at a device pixel ratio like 1.25 a
  // 1-pixel line is one device pixel high while the rows lie 1.25 apart, and the picture under
  // the strip would show through between the lines.
  c.Pen = {psSolid, clWhite, 3};
  for (int y = 1; y < kCaptionStripHeight - 1; ++y) {
    c.MoveTo(0, y);
    c.LineTo(kCaptionStripWidth, y);
  }
  c.Pen.Width = 1;
  // Ring by ring from the outside in, the classic way: shadow along the left and top edges,
  // highlight along the right and bottom, each line leaving out its end point, so the corners
  // top right and bottom left go to the highlight.
  for (int i = 0; i < kBevelWidth; ++i) {
    const int left = i;
    const int top = i;
    const int right = kCaptionStripWidth - 1 - i;
    const int bottom = kCaptionStripHeight - 1 - i;
    c.Pen.Color = kShadow;
    c.MoveTo(left, bottom);
    c.LineTo(left, top);
    c.LineTo(right, top);
    c.Pen.Color = kHighlight;
    c.LineTo(right, bottom);
    c.LineTo(left - 1, bottom);
  }
  c.Font = {clBlack, kHeadingFace.height};
  c.TextOut(kCaptionAt.x, kCaptionAt.y, caption);
  c.Pen = pen;
  c.Font = font;
  c.PenPos = at;
}

}  // namespace kalderino
