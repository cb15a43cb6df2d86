// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace kalderino::raster {

namespace {

// Where a pattern of `period` pixels stands after `step` pixels. Most lines are solid, and for
// them it spares a division per segment, which costs more than drawing a short one.
int phase_of(int step, int period) { return period == 1 ? 0 : step % period; }

// Whether `to` is `from` or one of its eight neighbours.
bool neighbours(TPoint from, TPoint to) {
  return static_cast<unsigned>(to.x - from.x + 1) <= 2 &&
         static_cast<unsigned>(to.y - from.y + 1) <= 2;
}

// Visits the pixels of the 1-pixel line from `from` up to, not including, `to`:
// plot(x, y, x_major). The minor coordinate is the nearest pixel to the exact line, a half
// going away from `from`.
template <typename Plot>
void bresenham(TPoint from, TPoint to, Plot plot) {
  const int dx = std::abs(to.x - from.x);
  const int dy = std::abs(to.y - from.y);
  const int sx = to.x > from.x ? 1 : -1;
  const int sy = to.y > from.y ? 1 : -1;
  const bool x_major = dx >= dy;
  const int major = x_major ? dx : dy;
  const int minor = x_major ? dy : dx;
  // Every step goes one pixel along the major axis and sometimes one along the minor axis.
  const int major_x = x_major ? sx : 0, major_y = x_major ? 0 : sy;
  const int minor_x = x_major ? 0 : sx, minor_y = x_major ? sy : 0;
  int x = from.x;
  int y = from.y;
  // err = 2 k minor - (2 n + 1) major for pixel k at minor offset n: n steps on as soon as
  // k minor / major reaches n + 1/2.
  int err = -major;
  for (int k = 0; k < major; ++k) {
    plot(x, y, x_major);
    x += major_x;
    y += major_y;
    err += 2 * minor;
    // Written without a branch: on slopes near 1/2 it would be mispredicted every other pixel.
    const bool minor_step = err >= 0;
    x += minor_step ? minor_x : 0;
    y += minor_step ? minor_y : 0;
    err -= minor_step ? 2 * major : 0;
  }
}

}  // namespace

void thin_line(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour, Pattern pattern,
               int& step) {
  int phase = phase_of(step, pattern.period);
  step += std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  bresenham(from, to, [&](int x, int y, bool) {
    if (phase < pattern.on) pixels.set(x, y, colour);
    if (++phase == pattern.period) phase = 0;
  });
}

void solid_polyline(Pixels& pixels, std::span<const TPoint> points, std::uint32_t colour,
                    int& step) {
  // The pixels of each segment lie within the rectangle of its ends, so on the surface.
  for (std::size_t i = 1; i < points.size(); ++i) {
    const TPoint from = points[i - 1], to = points[i];
    if (neighbours(from, to)) {
      // Most segments of a sampled curve: one pixel, at their start.
      if (from != to) {
        pixels.put(from.x, from.y, colour);
        ++step;
      }
      continue;
    }
    step += std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    bresenham(from, to, [&](int x, int y, bool) { pixels.put(x, y, colour); });
  }
}

void flat_line(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour, int width) {
  const int half = width / 2;
  if (from.y == to.y && from.x != to.x) {
    // A horizontal line, as the caption strip is filled with, row by row: the columns from
    // `from` up to, not including, `to`.
    const int x0 = from.x < to.x ? from.x : to.x + 1;
    const int x1 = from.x < to.x ? to.x - 1 : from.x;
    for (int row = from.y - half; row <= from.y + half; ++row) pixels.fill(row, x0, x1, colour);
    return;
  }
  bresenham(from, to, [&](int x, int y, bool x_major) {
    if (x_major) {
      for (int row = y - half; row <= y + half; ++row) pixels.set(x, row, colour);
    } else {
      pixels.fill(y, x - half, x + half, colour);
    }
  });
}

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Span {
  double lo = kInfinity;
  double hi = -kInfinity;
  void unite(Span s) {
    if (s.lo > s.hi) return;
    lo = std::min(lo, s.lo);
    hi = std::max(hi, s.hi);
  }
};

// The x range of the disc of radius r around (cx, cy) on the row through y.
Span disc_row(double cx, double cy, double r, double y) {
  const double h = r * r - (y - cy) * (y - cy);
  if (h < 0) return {};
  const double s = std::sqrt(h);
  return {cx - s, cx + s};
}

// Narrows `span` (x relative to the segment's start) to where lo <= coef * x + constant <= hi.
void restrict(Span& span, double coef, double constant, double lo, double hi) {
  if (coef == 0) {
    if (constant < lo || constant > hi) span = {};
    return;
  }
  double a = (lo - constant) / coef;
  double b = (hi - constant) / coef;
  if (a > b) std::swap(a, b);
  span.lo = std::max(span.lo, a);
  span.hi = std::min(span.hi, b);
}

// Every pixel whose centre lies within r of the segment from (ax, ay) to (bx, by).
void capsule(Pixels& pixels, double ax, double ay, double bx, double by, double r,
             std::uint32_t colour) {
  const double dx = bx - ax, dy = by - ay;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Rows whose centre y + 1/2 lies within r of the segment's y range, clipped to the surface.
  const double first = std::ceil(std::min(ay, by) - r - 0.5);
  const double last = std::floor(std::max(ay, by) + r - 0.5);
  const int top = static_cast<int>(std::max(first, 0.0));
  const int bottom = static_cast<int>(std::min(last, pixels.height - 1.0));
  // A horizontal or vertical segment's body has the same span on every row it reaches, as the
  // rectangle's sides have; only whether a row reaches it is left to each row.
  Span across{-kInfinity, kInfinity};
  if (dy == 0) restrict(across, dx, 0, 0, length * length);
  if (dx == 0) restrict(across, dy, 0, -r * length, r * length);
  // A vertical segment's rows further than r from both its ends meet neither end's disc and lie
  // within its y range: they are its body's span alone, as the rows of a rectangle's long sides.
  const double inner_top = std::min(ay, by) + r, inner_bottom = std::max(ay, by) - r;
  for (int y = top; y <= bottom; ++y) {
    const double yc = y + 0.5;
    if (dx == 0 && yc > inner_top && yc < inner_bottom) {
      const double x0 = std::max(std::ceil(across.lo + ax - 0.5), -1.0);
      const double x1 =
          std::min(std::floor(across.hi + ax - 0.5), static_cast<double>(pixels.width));
      if (x0 <= x1) pixels.fill(y, static_cast<int>(x0), static_cast<int>(x1), colour);
      continue;
    }
    // The body: points whose projection falls on the segment, at most r from its line.
    Span body = across;
    if (dy != 0) restrict(body, dx, (yc - ay) * dy, 0, length * length);
    if (dx != 0) restrict(body, dy, -(yc - ay) * dx, -r * length, r * length);
    Span span = disc_row(ax, ay, r, yc);
    span.unite(disc_row(bx, by, r, yc));
    span.unite({body.lo + ax, body.hi + ax});
    if (span.lo > span.hi) continue;
    // Pixel x is covered when its centre x + 1/2 lies in the span.
    const double x0 = std::max(std::ceil(span.lo - 0.5), -1.0);
    const double x1 = std::min(std::floor(span.hi - 0.5), static_cast<double>(pixels.width));
    if (x0 <= x1) pixels.fill(y, static_cast<int>(x0), static_cast<int>(x1), colour);
  }
}

}  // namespace

namespace {

std::int64_t floor_div(std::int64_t n, std::int64_t d) {  // d > 0
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// Whole numbers p in [lo, hi]; empty when lo > hi.
struct Range {
  std::int64_t lo, hi;
  // Narrows the range to where low <= coef * p <= high.
  void restrict(std::int64_t coef, std::int64_t low, std::int64_t high) {
    if (coef == 0) {
      if (low > 0 || high < 0) hi = lo - 1;
      return;
    }
    if (coef < 0) {
      coef = -coef;
      std::swap(low, high);
      low = -low;
      high = -high;
    }
    lo = std::max(lo, -floor_div(-low, coef));
    hi = std::min(hi, floor_div(high, coef));
  }
  void unite(std::int64_t a, std::int64_t b) {
    if (lo > hi) {
      lo = a;
      hi = b;
    } else {
      lo = std::min(lo, a);
      hi = std::max(hi, b);
    }
  }
};

}  // namespace

// Pixel (x, y) of the line from P to P + (dx, dy) is covered when (x - 1/2, y - 1/2) lies within
// 1 of the segment: wide_line's centres x + 1/2 against the segment moved by the stroke offset 1.
// In doubled coordinates relative to P, u = 2 (x - P.x) - 1 and v = 2 (y - P.y) - 1, that is
// u^2 + v^2 <= 4 or the same around (2 dx, 2 dy), or 0 <= u dx + v dy <= 2 L and
// (u dy - v dx)^2 <= 4 L with L = dx^2 + dy^2. The last is |u dy - v dx| <= isqrt(4 L), since
// u dy - v dx is whole; no centre lies exactly on an edge of the segment's body, so the
// rasteriser's rounding decides nothing there.
void two_pixel_line(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour) {
  if (from == to) return;
  if (neighbours(from, to)) {
    // A step to a neighbour, most of a sampled curve's segments: the body between the two
    // squares covers no pixel centre outside them.
    for (const TPoint corner : {from, to}) {
      pixels.fill(corner.y, corner.x, corner.x + 1, colour);
      pixels.fill(corner.y + 1, corner.x, corner.x + 1, colour);
    }
    return;
  }
  if (std::abs(to.x - from.x) <= 1) {
    // A steep step of at most one column, as a sampled curve takes where it rises fast: the
    // squares at both points, each stretched over the nearer half of the rows between, and a
    // middle row, where there is one, as wide as both.
    const std::int64_t rows = std::abs(std::int64_t{to.y} - from.y) + 2;
    const int direction = to.y > from.y ? 1 : -1;
    const std::int64_t start = direction > 0 ? from.y : from.y + std::int64_t{1};
    // Only the rows on the surface, in the order i from the start.
    const std::int64_t first = direction > 0 ? -start : start - (pixels.height - 1);
    const std::int64_t last = direction > 0 ? pixels.height - 1 - start : start;
    for (std::int64_t i = std::max<std::int64_t>(first, 0); i <= std::min(last, rows - 1); ++i) {
      // Rows of the first half belong to the square at `from`, those of the second half to the
      // one at `to`, and a middle row to both.
      const int a = 2 * i + 1 <= rows ? from.x : to.x;
      const int b = 2 * i + 1 >= rows ? to.x : from.x;
      pixels.fill(static_cast<int>(start + direction * i), std::min(a, b), std::max(a, b) + 1,
                  colour);
    }
    return;
  }
  const std::int64_t dx = to.x - from.x, dy = to.y - from.y;
  const std::int64_t length2 = dx * dx + dy * dy;
  auto reach = static_cast<std::int64_t>(std::sqrt(4.0 * static_cast<double>(length2)));
  while (reach * reach > 4 * length2) --reach;
  while ((reach + 1) * (reach + 1) <= 4 * length2) ++reach;
  // Rows q = y - P.y: the squares at both ends and the body between.
  const std::int64_t first = std::max<std::int64_t>(std::min<std::int64_t>(0, dy), -from.y);
  const std::int64_t last =
      std::min<std::int64_t>(std::max<std::int64_t>(0, dy) + 1, pixels.height - 1 - from.y);
  for (std::int64_t q = first; q <= last; ++q) {
    const std::int64_t v = 2 * q - 1;
    // Columns p = x - P.x, u = 2 p - 1.
    Range body{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    body.restrict(2 * dx, dx - v * dy, 2 * length2 + dx - v * dy);
    body.restrict(2 * dy, dy + v * dx - reach, dy + v * dx + reach);
    if (q == 0 || q == 1) body.unite(0, 1);
    if (q == dy || q == dy + 1) body.unite(dx, dx + 1);
    if (body.lo > body.hi) continue;
    const std::int64_t x0 = std::max<std::int64_t>(from.x + body.lo, -1);
    const std::int64_t x1 = std::min<std::int64_t>(from.x + body.hi, pixels.width);
    pixels.fill(static_cast<int>(from.y + q), static_cast<int>(x0), static_cast<int>(x1), colour);
  }
}

namespace {

// std::floor for a value within the range of int. Without SSE4.1, std::floor compiles to a
// dozen instructions; a truncation and one comparison do the same here.
int floor_int(double v) {
  const int t = static_cast<int>(v);
  return t > v ? t - 1 : t;
}

}  // namespace

int device_pixels(double n) { return std::max(1, static_cast<int>(std::nearbyint(n))); }

int first_device_pixel(double edge) { return static_cast<int>(std::ceil(edge - 0.5)); }

ScaledPen::ScaledPen(Pattern pattern, int width, double ratio)
    : ratio(ratio),
      half_width(device_pixels(width * ratio) / 2.0),
      on(device_pixels(pattern.on * ratio)),
      period(pattern.on == pattern.period
                 ? on
                 : on + device_pixels((pattern.period - pattern.on) * ratio)) {}

namespace {

// scaled_line onto any surface with set(x, y, colour) and fill(y, x0, x1, colour): the pixels,
// or the list of a neighbour step's device pixels.
template <typename Surface>
void scaled_line_on(Surface& pixels, TPoint from, TPoint to, std::uint32_t colour,
                    const ScaledPen& pen, int& step) {
  if (from == to) return;
  const bool x_major = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
  // Along the major axis a and across it b, in pixels of the drawing.
  const int a0 = x_major ? from.x : from.y, a1 = x_major ? to.x : to.y;
  const int b0 = x_major ? from.y : from.x, b1 = x_major ? to.y : to.x;
  const int direction = a1 > a0 ? 1 : -1;
  const double ratio = pen.ratio;
  // The squares a0 .. a1 - direction as device pixels: those whose centres lie in [lo, hi).
  const int first = first_device_pixel((direction > 0 ? a0 : a1 + 1) * ratio);
  const int last = first_device_pixel((direction > 0 ? a1 : a0 + 1) * ratio) - 1;
  const double centre_a0 = (a0 + 0.5) * ratio, centre_b0 = (b0 + 0.5) * ratio;
  const double slope = static_cast<double>(b1 - b0) / (a1 - a0);
  // The pattern's place is counted on rather than taken as a remainder for every pixel.
  int phase = phase_of(step, pen.period);
  step += std::max(last - first + 1, 0);
  for (int i = 0; i <= last - first; ++i) {
    const int a = direction > 0 ? first + i : last - i;
    const bool visible = phase < pen.on;
    if (++phase == pen.period) phase = 0;
    if (!visible) continue;
    // Device pixels across the line whose centres lie within half_width of the centre line,
    // the upper edge included.
    const double centre = centre_b0 + (a + 0.5 - centre_a0) * slope;
    const int b_first = floor_int(centre - pen.half_width - 0.5) + 1;
    const int b_last = floor_int(centre + pen.half_width - 0.5);
    if (x_major) {
      for (int b = b_first; b <= b_last; ++b) pixels.set(a, b, colour);
    } else {
      pixels.fill(a, b_first, b_last, colour);
    }
  }
}

// The device pixels of a step, listed instead of set.
struct PixelList {
  std::vector<TPoint>& points;
  void set(int x, int y, std::uint32_t) { points.push_back({x, y}); }
  void fill(int y, int x0, int x1, std::uint32_t) {
    for (int x = x0; x <= x1; ++x) points.push_back({x, y});
  }
};

// The largest q of a ratio p / q that keeps neighbour steps: the exporter's scales go down to
// quarters; eighths cost 64 * 8 steps at most.
constexpr int kLargestShift = 3;

}  // namespace

void scaled_line(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour, const ScaledPen& pen,
                 int& step) {
  scaled_line_on(pixels, from, to, colour, pen, step);
}

NeighbourSteps::NeighbourSteps(const ScaledPen& pen) : pen_(pen) {
  if (pen.on != pen.period) return;
  for (int shift = 0; shift <= kLargestShift; ++shift) {
    const double p = pen.ratio * (1 << shift);
    // Multiplying by a power of two is exact, so this holds only for a ratio of exactly p / q.
    if (p == std::floor(p) && p >= 1 && p <= 64) {
      shift_ = shift;
      device_period_ = static_cast<int>(p);
      stamps_.resize(std::size_t{9} << (2 * shift));
      return;
    }
  }
}

void NeighbourSteps::make(Stamp& s, TPoint from, TPoint to) {
  s.first = static_cast<int>(offsets_.size());
  PixelList list{offsets_};
  scaled_line_on(list, from, to, 0, pen_, s.along);
  s.count = static_cast<int>(offsets_.size()) - s.first;
}

bool NeighbourSteps::draw(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour,
                          bool on_surface, int& step) {
  if (shift_ < 0 || from == to || !neighbours(from, to)) return false;
  const int mask = (1 << shift_) - 1;
  const int rx = from.x & mask, ry = from.y & mask, dx = to.x - from.x, dy = to.y - from.y;
  Stamp& s = stamps_[(static_cast<std::size_t>(ry << shift_ | rx) * 9) +
                      static_cast<std::size_t>(((dy + 1) * 3) + dx + 1)];
  if (s.first < 0) make(s, {rx, ry}, {rx + dx, ry + dy});
  // The arithmetic shift takes negative positions to the period at or before them.
  const int base_x = (from.x >> shift_) * device_period_;
  const int base_y = (from.y >> shift_) * device_period_;
  // Copies the compiler may keep in registers: the pixels written could otherwise be the
  // surface's own numbers.
  Pixels surface = pixels;
  const TPoint* offset = offsets_.data() + s.first;
  if (on_surface) {
    for (int i = 0; i < s.count; ++i)
      surface.put(base_x + offset[i].x, base_y + offset[i].y, colour);
  } else {
    for (int i = 0; i < s.count; ++i)
      surface.set(base_x + offset[i].x, base_y + offset[i].y, colour);
  }
  step += s.along;
  return true;
}

void scaled_polyline(Pixels& pixels, std::span<const TPoint> points, std::uint32_t colour,
                     NeighbourSteps& steps, bool on_surface, int& step) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (!steps.draw(pixels, points[i - 1], points[i], colour, on_surface, step))
      scaled_line(pixels, points[i - 1], points[i], colour, steps.pen(), step);
  }
}

void wide_line(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour, int width,
               double ratio) {
  if (from == to) return;
  const double offset = stroke_offset(width);
  capsule(pixels, (from.x + offset) * ratio, (from.y + offset) * ratio, (to.x + offset) * ratio,
          (to.y + offset) * ratio, device_pixels(width * ratio) / 2.0, colour);
}

}  // namespace kalderino::raster
