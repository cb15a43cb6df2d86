// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/caption_strip.h"

namespace kalderino {

namespace {

constexpr int kBevelWidth = 2;
constexpr TColor kShadow = clGray;
constexpr TColor kHighlight = clWhite;
constexpr TPoint kCaptionAt{20, 10};
constexpr int kCaptionHeight = -13;  // character height in pixels, as "Arial" 13 px

}  // namespace

void draw_caption_strip(Canvas& c, std::string_view caption) {
  const TPen pen = c.Pen;
  const TFont font = c.Font;
  const TPoint at = c.PenPos;
  c.Pen = {psSolid, clWhite, 1};
  for (int y = kBevelWidth; y < kCaptionStripHeight - kBevelWidth; ++y) {
    c.MoveTo(kBevelWidth, y);
    c.LineTo(kCaptionStripWidth - kBevelWidth, y);
  }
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
  c.Font = {clBlack, kCaptionHeight};
  c.TextOut(kCaptionAt.x, kCaptionAt.y, caption);
  c.Pen = pen;
  c.Font = font;
  c.PenPos = at;
}

}  // namespace kalderino
