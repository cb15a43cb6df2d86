// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace kalderino::raster {

RasterCanvas::RasterCanvas(Pixels pixels, GlyphSource& glyphs, double ratio)
    : pixels_(pixels), glyphs_(&glyphs), ratio_(ratio), drawn_{0, 0, pixels.width, pixels.height} {}

void RasterCanvas::retarget(Pixels pixels, GlyphSource& glyphs, double ratio) {
  pixels_ = pixels;
  glyphs_ = &glyphs;
  ratio_ = ratio;
  pattern_step_ = 0;
  drawn_ = {0, 0, pixels.width, pixels.height};
}

void RasterCanvas::Refresh() {
  const std::uint32_t colour = pixel(WindowColor);
  const Box box = cleared_ == colour ? drawn_ : Box{0, 0, pixels_.width, pixels_.height};
  // One row filled and copied to the others: WebAssembly fills a pixel at a time, but copies
  // many at once. Row by row, the row copied from stays in the cache; longer copies of the rows
  // already cleared took a fifth longer natively at ratio 3.
  if (box.y0 < box.y1) pixels_.fill(box.y0, box.x0, box.x1 - 1, colour);
  for (int y = box.y0 + 1; y < box.y1; ++y) pixels_.copy_row(box.y0, y, box.x0, box.x1 - 1);
  cleared_ = colour;
  drawn_ = {0, 0, 0, 0};
}

// Every line lies within the pen's width of the rectangle of its points, at every ratio, with the
// round ends of even widths and the flat ones of odd widths (raster.h). The edges are limited to
// the surface before they become whole numbers, so that a point far off it stays off it.
void RasterCanvas::note_lines(TPoint low, TPoint high) {
  const double margin = stroke_width(Pen);
  const auto device = [this](double v, int extent) {
    return std::clamp(v * ratio_, 0.0, static_cast<double>(extent));
  };
  note_drawn(Box{static_cast<int>(std::floor(device(low.x - margin, pixels_.width))),
                 static_cast<int>(std::floor(device(low.y - margin, pixels_.height))),
                 static_cast<int>(std::ceil(device(high.x + margin + 1, pixels_.width))),
                 static_cast<int>(std::ceil(device(high.y + margin + 1, pixels_.height)))});
}

void RasterCanvas::note_drawn(Box box) {
  box = {std::clamp(box.x0, 0, pixels_.width), std::clamp(box.y0, 0, pixels_.height),
         std::clamp(box.x1, 0, pixels_.width), std::clamp(box.y1, 0, pixels_.height)};
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return;
  if (drawn_.x0 >= drawn_.x1 || drawn_.y0 >= drawn_.y1) {
    drawn_ = box;
    return;
  }
  drawn_ = {std::min(drawn_.x0, box.x0), std::min(drawn_.y0, box.y0), std::max(drawn_.x1, box.x1),
            std::max(drawn_.y1, box.y1)};
}

void RasterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  // The outline runs through the pixel rows and columns x1, x2 - 1, y1 and y2 - 1; each side
  // leaves out its end point, which the next side starts with. Wide sides keep round ends at
  // any width: they close the corners.
  const TPoint corners[] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}, {x1, y1}};
  note_lines(corners[0], corners[2]);
  int step = 0;
  for (int i = 0; i < 4; ++i) draw_line(corners[i], corners[i + 1], step);
}

void RasterCanvas::MoveTo(int x, int y) {
  PenPos = {x, y};
  pattern_step_ = 0;
}

void RasterCanvas::LineTo(int x, int y) {
  const TPoint from = PenPos;
  PenPos = {x, y};
  note_lines({std::min(from.x, x), std::min(from.y, y)},
             {std::max(from.x, x), std::max(from.y, y)});
  segment(from, PenPos);
}

void RasterCanvas::Polyline(std::span<const TPoint> points) {
  if (points.empty()) return;
  MoveTo(points.front().x, points.front().y);
  // Four separate numbers and an index, in this form the compiler takes several points at once.
  int left = points.front().x, right = left, top = points.front().y, bottom = top;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const int x = points[i].x, y = points[i].y;
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  const TPoint low{left, top}, high{right, bottom};
  note_lines(low, high);
  // A curve is drawn without a virtual call per segment, and a solid 1-pixel one at ratio 1 that
  // lies on the surface, most of the function view's pixels, in one go; at other ratios a line
  // that is not round works out its pen once.
  const int width = stroke_width(Pen);
  if (ratio_ == 1.0 && width == 1 && Pen.Style == psSolid && pixels_.contains(low.x, low.y) &&
      pixels_.contains(high.x, high.y)) {
    solid_polyline(pixels_, points, pixel(Pen.Color), pattern_step_);
  } else if (ratio_ != 1.0 && (width == 1 || ends_flat(width))) {
    // A line reaches less than its pen's width and one pixel beyond its points.
    const double margin = width + 1;
    const bool on_surface =
        pixels_.contains(static_cast<int>(std::floor((low.x - margin) * ratio_)),
                         static_cast<int>(std::floor((low.y - margin) * ratio_))) &&
        pixels_.contains(static_cast<int>(std::ceil((high.x + margin) * ratio_)),
                         static_cast<int>(std::ceil((high.y + margin) * ratio_)));
    scaled_polyline(pixels_, points, pixel(Pen.Color), steps_of({pattern_of(Pen), width, ratio_}),
                    on_surface, pattern_step_);
  } else {
    for (std::size_t i = 1; i < points.size(); ++i) segment(points[i - 1], points[i]);
  }
  PenPos = points.back();
}

NeighbourSteps& RasterCanvas::steps_of(const ScaledPen& pen) {
  const auto same = [&pen](const ScaledPen& kept) {
    return kept.ratio == pen.ratio && kept.half_width == pen.half_width && kept.on == pen.on &&
           kept.period == pen.period;
  };
  if (!steps_ || !same(steps_->pen())) steps_.emplace(pen);
  return *steps_;
}

void RasterCanvas::TextOut(int x, int y, std::string_view text) {
  const int height = Font.Height;
  x = first_device_pixel(x * ratio_);
  const int baseline = first_device_pixel(y * ratio_) + glyphs_->ascent(height);
  const std::uint32_t colour = pixel(Font.Color);
  int pen = 0;  // 1/64 pixel from x
  char32_t previous = 0;
  constexpr int kFar = std::numeric_limits<int>::max();
  Box letters{kFar, kFar, -kFar, -kFar};  // none yet
  for (const char32_t c : decode_utf8(text)) {
    if (previous != 0) pen += glyphs_->kerning(height, previous, c);
    previous = c;
    const Glyph* g = glyphs_->glyph(height, c);
    if (g == nullptr) continue;
    // The font engine places a letter that is not hinted to whole pixels at its position
    // rounded with halves down.
    const int left = x + ((pen + 31) >> 6) + g->left;
    const int top = baseline + g->top;
    letters = {std::min(letters.x0, left), std::min(letters.y0, top),
               std::max(letters.x1, left + g->width), std::max(letters.y1, top + g->height)};
    for (int row = 0; row < g->height; ++row)
      for (int column = 0; column < g->width; ++column)
        if (g->ink(column, row)) pixels_.set(left + column, top + row, colour);
    pen += g->advance;
  }
  note_drawn(letters);
}

void RasterCanvas::segment(TPoint from, TPoint to) {
  if (from == to) return;
  if (const int width = stroke_width(Pen); !ends_flat(width))
    draw_line(from, to, pattern_step_);
  else if (ratio_ == 1.0)
    flat_line(pixels_, from, to, pixel(Pen.Color), width);
  else
    scaled_line(pixels_, from, to, pixel(Pen.Color), {kSolid, width, ratio_}, pattern_step_);
}

void RasterCanvas::draw_line(TPoint from, TPoint to, int& step) {
  const int width = stroke_width(Pen);
  if (width == 2 && ratio_ == 1.0)
    two_pixel_line(pixels_, from, to, pixel(Pen.Color));
  else if (width > 1)
    wide_line(pixels_, from, to, pixel(Pen.Color), width, ratio_);
  else if (ratio_ == 1.0)
    thin_line(pixels_, from, to, pixel(Pen.Color), pattern_of(Pen), step);
  else
    scaled_line(pixels_, from, to, pixel(Pen.Color), {pattern_of(Pen), 1, ratio_}, step);
}

std::u32string decode_utf8(std::string_view text) {
  const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned lead = byte(i);
    constexpr std::size_t kMalformed = 4;
    const std::size_t extra = lead < 0x80   ? 0
                              : lead < 0xC0 ? kMalformed
                              : lead < 0xE0 ? 1
                              : lead < 0xF0 ? 2
                              : lead < 0xF8 ? 3
                                            : kMalformed;
    char32_t c = extra == 0 ? lead : lead & (0xFFu >> (extra + 2));
    bool valid = extra < kMalformed && i + extra < text.size();
    for (std::size_t k = 1; valid && k <= extra; ++k) {
      valid = (byte(i + k) & 0xC0) == 0x80;
      c = c << 6 | (byte(i + k) & 0x3F);
    }
    out.push_back(valid ? c : U'\uFFFD');
    i += valid ? extra + 1 : 1;
  }
  return out;
}

}  // namespace kalderino::raster
