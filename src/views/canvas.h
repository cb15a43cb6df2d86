// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "views/faces.h"

namespace kalderino {

// 24-bit colour in blue-green-red order: the lowest byte is red.
using TColor = std::uint32_t;

constexpr TColor rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
constexpr unsigned red_of(TColor c) { return c & 0xFFu; }
constexpr unsigned green_of(TColor c) { return (c >> 8) & 0xFFu; }
constexpr unsigned blue_of(TColor c) { return (c >> 16) & 0xFFu; }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clFuchsia = 0xFF00FF;

enum TPenStyle { psSolid, psDot, psDash };

struct TPen {
  TPenStyle Style = psSolid;
  TColor Color = clBlack;
  int Width = 1;
  bool operator==(const TPen&) const = default;
};

// Height as on the classic desktop surface: negative is the character height in pixels,
// positive is the height of the whole character cell; one of the faces of views/faces.h.
struct TFont {
  TColor Color = clBlack;
  int Height = kWindowFace.height;
  bool operator==(const TFont&) const = default;
};

struct TPoint {
  int x = 0;
  int y = 0;
  bool operator==(const TPoint&) const = default;
};

// The drawing surface the views were designed for. Implementations: the recording canvas of
// the tests, ImageCanvas for pixels (window, PNG) and VectorCanvas for SVG and PDF.
class Canvas {
 public:
  virtual ~Canvas() = default;

  TPen Pen;
  TFont Font;
  TPoint PenPos;
  TColor WindowColor = clWhite;  // what Refresh clears to

  // Clears the whole surface to WindowColor.
  virtual void Refresh() = 0;
  // Outline over x1..x2-1, y1..y2-1 with the pen; never filled.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // From PenPos up to, not including, (x, y), which becomes PenPos.
  virtual void LineTo(int x, int y) = 0;
  // UTF-8 text with its top-left corner at (x, y), no background box.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // A text of the table a picture prints, heads and cells, which a reader also gets as a table
  // of its own: drawn as any text, and left out where the picture's texts are gathered to be
  // said.
  virtual void TableTextOut(int x, int y, std::string_view text) { TextOut(x, y, text); }
  // MoveTo the first point, then LineTo each of the others. A canvas that draws a whole curve
  // faster in one go overrides it, with the same result.
  virtual void Polyline(std::span<const TPoint> points) {
    if (points.empty()) return;
    MoveTo(points.front().x, points.front().y);
    for (const TPoint p : points.subspan(1)) LineTo(p.x, p.y);
  }
};

// One line as the views draw it: MoveTo, then LineTo, so the end point is left out.
inline void line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

}  // namespace kalderino
