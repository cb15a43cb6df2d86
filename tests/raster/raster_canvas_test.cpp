// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/raster_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kalderino::raster {
namespace {

constexpr std::uint32_t kPaper = 0xFFFFFFFF;

struct Surface {
  int width, height;
  std::vector<std::uint32_t> data;
  Surface(int w, int h) : width(w), height(h), data(static_cast<std::size_t>(w) * h, kPaper) {}
  Pixels pixels() {
    return {reinterpret_cast<std::uint8_t*>(data.data()), std::ptrdiff_t{width} * 4, width, height};
  }
  std::uint32_t at(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }
  // '#' where not paper.
  std::string row(int y) const {
    std::string s;
    for (int x = 0; x < width; ++x) s += at(x, y) == kPaper ? '.' : '#';
    return s;
  }
};

// Two letters of a made-up face: 'I' a bar 1 x 3 standing on the baseline, advance 3 pixels;
// 'L' the bar with a foot, advance 4 pixels; "LI" kerned together by a pixel.
class TwoLetters final : public GlyphSource {
 public:
  int ascent(int) override { return 4; }
  const Glyph* glyph(int, char32_t c) override {
    if (c == U'I') return &bar_;
    if (c == U'L') return &ell_;
    if (c == U'Ä') return &bar_;
    return nullptr;
  }
  int kerning(int, char32_t left, char32_t right) override {
    return left == U'L' && right == U'I' ? -64 : 0;
  }

 private:
  static constexpr std::uint8_t kBar[] = {0x80, 0x80, 0x80};
  static constexpr std::uint8_t kEll[] = {0x80, 0x80, 0xC0};
  Glyph bar_{0, -3, 1, 3, 3 * 64, kBar};
  Glyph ell_{0, -3, 2, 3, 4 * 64, kEll};
};

TEST(RasterCanvasText, LettersStandOnTheBaselineAdvancedAndKerned) {
  // Top-left corner (1, 0), ascent 4: the baseline is row 4, letters fill rows 1..3.
  // "LIIxI": L at 1, I at 1 + 4 - 1 = 4, I at 7, the unknown x is skipped without advance,
  // the last I at 10.
  Surface s(14, 6);
  TwoLetters letters;
  RasterCanvas canvas(s.pixels(), letters);
  canvas.Font.Color = rgb(0x12, 0x34, 0x56);
  canvas.TextOut(1, 0, "LIIxI");
  EXPECT_EQ(s.row(0), "..............");
  EXPECT_EQ(s.row(1), ".#..#..#..#...");
  EXPECT_EQ(s.row(3), ".##.#..#..#...");
  EXPECT_EQ(s.row(4), "..............");
  EXPECT_EQ(s.at(1, 1), 0xFF123456u);
}

TEST(RasterCanvasText, Utf8IsReadByCodePoint) {
  EXPECT_EQ(decode_utf8("a\xC3\x84\xE2\x88\x92\xF0\x9F\x98\x80"), U"aÄ−😀");
  // Every byte that does not begin a whole sequence stands for one replacement.
  EXPECT_EQ(decode_utf8("\x80"
                        "b\xE2\x88"),
            U"\uFFFDb\uFFFD\uFFFD");
  Surface s(6, 5);
  TwoLetters letters;
  RasterCanvas canvas(s.pixels(), letters);
  canvas.TextOut(0, 0, "ÄI");
  EXPECT_EQ(s.row(2), "#..#..");
}

TEST(RasterCanvas, RefreshClearsEverythingToTheWindowColour) {
  Surface s(5, 3);
  TwoLetters letters;
  RasterCanvas canvas(s.pixels(), letters);
  canvas.WindowColor = clNavy;
  canvas.Refresh();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(s.at(x, y), 0xFF000080u) << x << ", " << y;
}

// A clear fills only what the canvas has drawn since the one before, so whatever one drawing
// leaves, the next clear must take away: a rectangle, lines and curves with every kind of pen and
// text, each alone, some partly off the surface, at ratios 0.5 to 2. Whatever the pixels held
// before the first clear, before a retarget, or in another window colour goes all the same.
TEST(RasterCanvas, RefreshLeavesNothingOfWhatWasDrawnBefore) {
  using Drawing = void (*)(RasterCanvas&);
  const Drawing drawings[] = {
      [](RasterCanvas& c) {
        c.Pen = {psSolid, clRed, 3};
        c.Rectangle(3, 3, 9, 8);
      },
      [](RasterCanvas& c) {
        c.Pen = {psDot, clRed, 1};
        line(c, 28, 3, 45, 6);
      },
      [](RasterCanvas& c) {
        c.Pen = {psSolid, clRed, 2};
        c.Polyline(std::vector<TPoint>{{3, 30}, {4, 31}, {9, 34}});
      },
      [](RasterCanvas& c) {
        c.Pen = {psSolid, clRed, 1};
        c.Polyline(std::vector<TPoint>{{36, 20}, {37, 21}, {45, 22}});
      },
      [](RasterCanvas& c) {
        c.Pen = {psSolid, clRed, 1};
        line(c, 12, 26, 10, 24);
      },
      [](RasterCanvas& c) {
        c.Pen = {psSolid, clRed, 1};
        line(c, 3, 3, 4, 2);
      },
      [](RasterCanvas& c) {
        c.Pen = {psSolid, clRed, 1};
        line(c, 3, 3, 2, 5);
      },
      [](RasterCanvas& c) {
        c.Font.Color = clRed;
        c.TextOut(30, 30, "LI");
        c.TextOut(-1, 16, "L");
      },
  };
  const auto quiet = [](RasterCanvas& c) {
    c.Pen = {psSolid, clBlack, 1};
    line(c, 18, 18, 22, 19);
  };
  constexpr std::uint32_t kJunk = 0xFF123456;
  TwoLetters letters;
  for (const double ratio : {0.5, 1.0, 1.25, 1.5, 2.0}) {
    const int size = static_cast<int>(40 * ratio);
    Surface fresh(size, size);
    fresh.data.assign(fresh.data.size(), kJunk);
    RasterCanvas b(fresh.pixels(), letters, ratio);
    b.Refresh();
    quiet(b);
    ASSERT_EQ(std::count(fresh.data.begin(), fresh.data.end(), kJunk), 0) << ratio;
    for (std::size_t i = 0; i < std::size(drawings); ++i) {
      SCOPED_TRACE(::testing::Message() << "ratio " << ratio << ", drawing " << i);
      Surface after(size, size), other(size, size);
      RasterCanvas a(after.pixels(), letters, ratio);
      a.Refresh();
      drawings[i](a);
      ASSERT_NE(std::count(after.data.begin(), after.data.end(), kPaper), size * size);
      a.Refresh();
      quiet(a);
      EXPECT_EQ(after.data, fresh.data);

      a.WindowColor = clNavy;
      a.Refresh();
      EXPECT_EQ(std::count(after.data.begin(), after.data.end(), kPaper), 0);

      other.data.assign(other.data.size(), kJunk);
      a.retarget(other.pixels(), letters, ratio);
      a.Refresh();
      EXPECT_EQ(std::count(other.data.begin(), other.data.end(), kJunk), 0);
    }
  }
}

// A browser's canvas reads the bytes R, G, B, A from memory: the window colour, a pen and a font
// colour drawn in that order at ratio 1 and 2.
TEST(RasterCanvas, CanvasByteOrderPutsRedFirstInMemory) {
  for (const double ratio : {1.0, 2.0}) {
    Surface s(12, 12);
    Pixels p = s.pixels();
    p.channels = Channels::rgba;
    TwoLetters letters;
    RasterCanvas canvas(p, letters, ratio);
    canvas.WindowColor = rgb(0x12, 0x34, 0x56);
    canvas.Refresh();
    canvas.Pen.Color = rgb(0x9A, 0xBC, 0xDE);
    canvas.MoveTo(0, 0);
    canvas.LineTo(2, 0);
    canvas.Font.Color = rgb(0xA1, 0xB2, 0xC3);
    canvas.TextOut(3, 0, "I");
    const auto bytes = [&](int x, int y) {
      const auto* b =
          reinterpret_cast<const std::uint8_t*>(&s.data[static_cast<std::size_t>(y) * 12 + x]);
      return std::vector<int>(b, b + 4);
    };
    const int d = static_cast<int>(ratio);
    EXPECT_EQ(bytes(11, 11), (std::vector<int>{0x12, 0x34, 0x56, 0xFF})) << ratio;
    EXPECT_EQ(bytes(0, 0), (std::vector<int>{0x9A, 0xBC, 0xDE, 0xFF})) << ratio;
    EXPECT_EQ(bytes(3 * d, 1), (std::vector<int>{0xA1, 0xB2, 0xC3, 0xFF})) << ratio;
  }
}

// The whole-number 2-pixel line stands in for the general routine at ratio 1, so both must set
// the same pixels: every direction and length up to 12 pixels, long and steep ones, and lines
// that leave the surface on any side.
TEST(RasterLines, TwoPixelLineSetsThePixelsOfTheGeneralWideLine) {
  std::vector<std::pair<TPoint, TPoint>> segments;
  for (int dx = -12; dx <= 12; ++dx)
    for (int dy = -12; dy <= 12; ++dy) segments.push_back({{20, 20}, {20 + dx, 20 + dy}});
  const std::pair<TPoint, TPoint> more[] = {
      {{0, 0}, {39, 17}},   {{5, 39}, {38, 1}},   {{1, 2}, {2, 38}},    {{-3, 5}, {10, -4}},
      {{35, 30}, {45, 41}}, {{-6, 20}, {46, 21}}, {{20, -5}, {21, 45}}, {{39, 39}, {40, 40}},
      {{-1, -1}, {0, 0}},   {{0, 39}, {-1, 40}},  {{7, 1}, {8, 38}},    {{30, 39}, {29, 0}},
      {{12, -9}, {12, 47}}, {{39, 20}, {40, 33}},
  };
  segments.insert(segments.end(), std::begin(more), std::end(more));
  for (const auto& [from, to] : segments) {
    Surface general(40, 40), whole(40, 40);
    Pixels a = general.pixels(), b = whole.pixels();
    wide_line(a, from, to, 0xFF000000u, 2, 1.0);
    two_pixel_line(b, from, to, 0xFF000000u);
    ASSERT_EQ(whole.data, general.data)
        << "(" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y << ")";
  }
}

// One step of a curve: the 2 x 2 squares right of and below both points, counted by hand.
TEST(RasterLines, TwoPixelStepIsTheSquaresAtItsPoints) {
  Surface s(6, 5);
  Pixels p = s.pixels();
  two_pixel_line(p, {1, 1}, {2, 2}, 0xFF000000u);
  const char* const rows[] = {"......", ".##...", ".###..", "..##..", "......"};
  for (int y = 0; y < 5; ++y) EXPECT_EQ(s.row(y), rows[y]) << "row " << y;
}

// A canvas draws a whole curve in one go; it must set the pixels that MoveTo and LineTo through
// the same points set, and leave pen and pattern where they leave them. A curve of steep, flat
// and repeated points, on the surface and leaving it on every side, with every kind of pen at
// every ratio of the page (quarters, halves and whole numbers); one more dotted line after it
// shows where the pattern stands. Steps to each of the eight neighbours and to the same point
// come between the longer ones, from points of every remainder by four, negative ones too, and
// the curve once more with room around it. The canvas keeps the steps of a pen from curve to
// curve: the pens follow each other on one canvas, and the first comes again last, so that a
// kept step of another pen would show.
TEST(RasterCanvas, PolylineSetsThePixelsOfItsSegments) {
  const std::vector<TPoint> on_surface{{0, 3},   {1, 20},  {2, 20},  {2, 20},  {9, 2},   {30, 5},
                                       {31, 6},  {32, 39}, {39, 38}, {38, 0},  {20, 12}, {21, 12},
                                       {22, 13}, {22, 14}, {21, 15}, {20, 15}, {19, 14}, {19, 14},
                                       {19, 13}, {20, 12}, {20, 11}, {21, 10}, {22, 10}};
  // The same curve with room for every pen around it, which a canvas draws unclipped.
  std::vector<TPoint> inside = on_surface;
  for (TPoint& p : inside) p = {p.x + 4, p.y + 4};
  std::vector<TPoint> leaving = on_surface;
  leaving.insert(leaving.end(),
                 {{44, 10}, {20, -6}, {-5, 15}, {12, 47}, {13, 30}, {0, 1}, {-1, 0}, {0, 0}});
  const TPen pens[] = {{psSolid, clNavy, 1},
                       {psDot, clNavy, 1},
                       {psDash, clNavy, 0},
                       {psSolid, clNavy, 2},
                       {psSolid, clNavy, 3}};
  TwoLetters letters;
  for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
    const std::pair<const std::vector<TPoint>*, int> curves[] = {
        {&on_surface, 40}, {&inside, 48}, {&leaving, 40}};
    for (const auto& [curve, extent] : curves) {
      const std::vector<TPoint>& points = *curve;
      const int size = static_cast<int>(extent * ratio);
      Surface whole(size, size), segments(size, size);
      RasterCanvas a(whole.pixels(), letters, ratio), b(segments.pixels(), letters, ratio);
      for (const TPen& pen : {pens[0], pens[1], pens[2], pens[3], pens[4], pens[0]}) {
        SCOPED_TRACE(::testing::Message()
                     << "ratio " << ratio << ", style " << pen.Style << ", width " << pen.Width
                     << ", " << points.size() << " points");
        a.Pen = b.Pen = pen;
        a.Polyline(points);
        b.MoveTo(points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) b.LineTo(points[i].x, points[i].y);
        EXPECT_EQ(a.PenPos, b.PenPos);
        a.Pen = b.Pen = {psDot, clRed, 1};
        a.LineTo(20, 39);
        b.LineTo(20, 39);
        ASSERT_EQ(whole.data, segments.data);
        // The next pen draws over a cleared surface, so that its own pixels are compared.
        a.Refresh();
        b.Refresh();
      }
    }
  }
}

}  // namespace
}  // namespace kalderino::raster
