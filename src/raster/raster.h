// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "views/canvas.h"

// Lines written straight into 32-bit pixels. QPainter restarts its dash pattern with every line
// it draws, and its wide strokes cost over a millisecond per curve of 710 segments; these
// routines follow the classic rules exactly and cost a few nanoseconds per pixel.
namespace kalderino::raster {

// How a 32-bit pixel holds its colour: the word 0xAARRGGBB in native order (QImage::Format_RGB32
// and the ARGB32 formats), or the bytes R, G, B, A in memory, as an HTML canvas's ImageData
// holds them, so that the browser takes the pixels as they are drawn.
enum class Channels { argb, rgba };

struct Pixels {
  std::uint8_t* bits = nullptr;
  std::ptrdiff_t stride = 0;  // bytes per scanline
  int width = 0;
  int height = 0;
  Channels channels = Channels::argb;

  bool contains(int x, int y) const {
    // One unsigned comparison per axis also rejects negative coordinates.
    return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height);
  }
  void set(int x, int y, std::uint32_t colour) {
    if (contains(x, y)) put(x, y, colour);
  }
  // A pixel known to lie on the surface.
  void put(int x, int y, std::uint32_t colour) { row(y)[x] = colour; }
  // Pixels x0..x1 of row y, clipped to the surface. Inline: most spans are a few pixels long.
  void fill(int y, int x0, int x1, std::uint32_t colour) {
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(height)) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width - 1);
    if (x0 <= x1) std::fill(row(y) + x0, row(y) + x1 + 1, colour);
  }
  // Pixels x0 ... x1 of the row `from` into the row `to`, both on the surface.
  void copy_row(int from, int to, int x0, int x1) {
    std::memcpy(row(to) + x0, row(from) + x0, static_cast<std::size_t>(x1 - x0 + 1) * 4);
  }

 private:
  std::uint32_t* row(int y) { return reinterpret_cast<std::uint32_t*>(bits + y * stride); }
};

// Of every `period` pixels along a one-pixel line the first `on` are set.
struct Pattern {
  int on = 1;
  int period = 1;
};
inline constexpr Pattern kSolid{1, 1};
inline constexpr Pattern kDot{3, 6};
inline constexpr Pattern kDash{18, 24};

// The classic surface draws a pen of width 0 one pixel wide.
inline int stroke_width(const TPen& pen) { return pen.Width > 1 ? pen.Width : 1; }

// Pens wider than one pixel always draw solid.
inline Pattern pattern_of(const TPen& pen) {
  if (stroke_width(pen) > 1) return kSolid;
  switch (pen.Style) {
    case psDot:
      return kDot;
    case psDash:
      return kDash;
    case psSolid:
      break;
  }
  return kSolid;
}

// The pixel value of a colour: opaque, red in the third byte of the word, or in the first byte in
// the memory of a little-endian machine, as WebAssembly's memory always is.
constexpr std::uint32_t pixel_of(TColor c, Channels channels) {
  return channels == Channels::argb ? 0xFF000000u | red_of(c) << 16 | green_of(c) << 8 | blue_of(c)
                                    : 0xFF000000u | blue_of(c) << 16 | green_of(c) << 8 | red_of(c);
}

// Where the centre line of a pen `width` pixels wide runs relative to the pixel's top-left
// corner: through the pixel centre for odd widths, through the corner at its bottom right for
// even ones. There no pixel centre lies exactly on the edge of a stroke, so no tie-breaking
// rule of a rasteriser decides what is drawn; a 2-pixel line covers the pixels of the 1-pixel
// line and their neighbours to the right and below.
inline double stroke_offset(int width) { return width % 2 == 1 ? 0.5 : 1.0; }

// One-pixel Bresenham line from `from` up to, not including, `to`. The minor coordinate is the
// nearest pixel to the exact line, a half going away from `from`. `step` counts the pixels of
// the polyline drawn so far and runs on, so the pattern continues into the next segment.
void thin_line(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour, Pattern pattern,
               int& step);

// thin_line(pixels, points[i - 1], points[i], colour, kSolid, step) for each point after the
// first, for points that all lie on the surface: their pixels need no clipping, and the curve no
// call per segment.
void solid_polyline(Pixels& pixels, std::span<const TPoint> points, std::uint32_t colour,
                    int& step);

// Solid line of an odd `width` with flat ends: the pixels of the 1-pixel line from `from` up to,
// not including, `to`, each widened to `width` pixels across the line's major axis. It ends
// where the 1-pixel line ends, and a vertical or horizontal one covers exactly the rows or
// columns that line covers.
void flat_line(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour, int width);

// A line drawn with a pen this wide gets flat ends (flat_line): odd widths are centred on the
// 1-pixel line and can end where it ends. Even ones cannot be centred; their round ends
// (wide_line) make the joins of the 2-pixel curves.
inline bool ends_flat(int width) { return width > 1 && width % 2 == 1; }

// Solid line `width` pixels wide with round ends, centred as stroke_offset says: every pixel
// whose centre lies within width/2 of the segment. Round ends make a polyline's joins round
// without knowing its neighbours. Draws nothing for from == to. On a surface with `ratio`
// device pixels to a pixel of the drawing, the segment's ends are scaled and the line is
// device_pixels(width * ratio) device pixels wide; at ratio 1 that is the line above.
void wide_line(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour, int width,
               double ratio);

// The 2-pixel line at ratio 1, wide_line(pixels, from, to, colour, 2, 1.0), in whole numbers:
// the same pixels, found with a few multiplications per row instead of square roots and
// divisions. The ends of each segment are the 2 x 2 pixels right of and below its points, so the
// short steps of a curve cost little more than those squares.
void two_pixel_line(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour);

// n taken to the nearest whole number of device pixels, a half to the even neighbour, and never
// less than one.
int device_pixels(double n);

// The device pixel whose centre is the first at or after `edge`: where a square of the drawing
// that begins at `edge` device pixels begins.
int first_device_pixel(double edge);

// The same lines on a surface with `ratio` device pixels to a pixel of the drawing (ratio != 1):
// what covers pixel (x, y) at ratio 1 covers the device pixels whose centres lie in the square
// from (x, y) * ratio to (x + 1, y + 1) * ratio.
//
// A 1-pixel pen, and a wider one of odd width with flat ends (ends_flat), is
// device_pixels(width * ratio) device pixels wide around the line through the centres of the
// pixels it covers at ratio 1, and it leaves out the end point's square. Dots and dashes are
// device_pixels(on * ratio) on and device_pixels(off * ratio) off, counted in device pixels
// along the major axis, and run on in `step` as above.
//
// The pen's sizes in device pixels are worked out once for a whole curve: per segment of a few
// pixels they would cost as much as drawing it.
struct ScaledPen {
  ScaledPen(Pattern pattern, int width, double ratio);
  double ratio;
  double half_width;
  int on;
  int period;
};
void scaled_line(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour, const ScaledPen& pen,
                 int& step);

// The steps of a solid pen to a neighbouring pixel, most of a sampled curve's, as scaled_line
// draws them, kept from curve to curve. At a ratio p / q with q a power of two up to 8 (every
// ratio of the page and the exporter), every position in scaled_line's calculation is an exact
// binary fraction, so a step from (x, y) sets the device pixels of the step from
// (x mod q, y mod q), moved by p device pixels for every q pixels of the drawing; each of these
// q * q * 8 steps is worked out the first time a curve takes it. At other ratios and for dotted
// and dashed pens nothing is kept, and draw() always declines.
class NeighbourSteps {
 public:
  explicit NeighbourSteps(const ScaledPen& pen);

  const ScaledPen& pen() const { return pen_; }
  // Draws the step from `from` to its neighbour `to` and counts it in `step` as scaled_line
  // would; false, having drawn nothing, where `to` is no neighbour or the pen keeps no steps.
  // `on_surface`: every pixel the step sets is known to lie on the surface, unclipped.
  bool draw(Pixels& pixels, TPoint from, TPoint to, std::uint32_t colour, bool on_surface,
            int& step);

 private:
  struct Stamp {
    int first = -1;  // into offsets_; -1 until the step is first taken
    int count = 0;
    int along = 0;  // what the step adds to the pattern's count
  };
  // Lists the device pixels of the step from `from` to `to`, a step from (x mod q, y mod q).
  void make(Stamp& s, TPoint from, TPoint to);

  ScaledPen pen_;
  int shift_ = -1;         // q = 1 << shift_; -1 where no steps are kept
  int device_period_ = 0;  // p
  std::vector<Stamp> stamps_;
  std::vector<TPoint> offsets_;  // device pixels from (x - x mod q, y - y mod q) * ratio
};

// scaled_line(pixels, points[i - 1], points[i], colour, steps.pen(), step) for each point after
// the first, with the steps to neighbouring pixels that `steps` keeps; those go unclipped where
// `on_surface` says that the whole curve with its pen's width lies on the surface.
void scaled_polyline(Pixels& pixels, std::span<const TPoint> points, std::uint32_t colour,
                     NeighbourSteps& steps, bool on_surface, int& step);

}  // namespace kalderino::raster
