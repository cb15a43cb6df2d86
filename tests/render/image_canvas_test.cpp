// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/image_canvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages for pixel lists (found by argument-dependent lookup: QPoint lives in
// the global namespace).
void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }

namespace kalderino {
namespace {

constexpr QRgb kPaper = 0xFFFFFFFF;

QImage blank(int width, int height, QRgb colour = kPaper) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Every pixel that is not `paper`, row by row.
std::vector<QPoint> inked(const QImage& image, QRgb paper = kPaper) {
  std::vector<QPoint> out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != paper) out.emplace_back(x, y);
  return out;
}

// Pixels x0..x1 of row y: '#' where not paper, '.' where paper.
std::string row(const QImage& image, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x <= x1; ++x) s += image.pixel(x, y) == kPaper ? '.' : '#';
  return s;
}

std::string column(const QImage& image, int x, int y0, int y1) {
  std::string s;
  for (int y = y0; y <= y1; ++y) s += image.pixel(x, y) == kPaper ? '.' : '#';
  return s;
}

TEST(ImageCanvasLines, LineToLeavesOutItsEndPointAndStandsThere) {
  QImage image = blank(12, 12);
  {
    ImageCanvas canvas(image);
    canvas.MoveTo(2, 5);
    canvas.LineTo(7, 5);
    EXPECT_EQ(canvas.PenPos, (TPoint{7, 5}));
    canvas.LineTo(7, 8);
  }
  EXPECT_THAT(inked(image),
              ::testing::ElementsAre(QPoint(2, 5), QPoint(3, 5), QPoint(4, 5), QPoint(5, 5),
                                     QPoint(6, 5), QPoint(7, 5), QPoint(7, 6), QPoint(7, 7)));
}

TEST(ImageCanvasLines, ZeroLengthLineDrawsNothingWithAnyPen) {
  for (int width : {1, 2, 3}) {
    QImage image = blank(12, 12);
    {
      ImageCanvas canvas(image);
      canvas.Pen.Width = width;
      canvas.MoveTo(5, 5);
      canvas.LineTo(5, 5);
      EXPECT_EQ(canvas.PenPos, (TPoint{5, 5}));
    }
    EXPECT_THAT(inked(image), ::testing::IsEmpty()) << "width " << width;
  }
}

TEST(ImageCanvasLines, OnePixelLinesHitTheBresenhamPixels) {
  struct Case {
    TPoint from, to;
    std::vector<QPoint> pixels;  // in row order
    const char* why;
  };
  const Case cases[] = {
      {{6, 3}, {1, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}, "leftwards: (1, 3) left out"},
      {{4, 7}, {4, 3}, {{4, 4}, {4, 5}, {4, 6}, {4, 7}}, "upwards: (4, 3) left out"},
      {{1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, "diagonal"},
      // y = 1 + 3k/8 rounded, the half at k = 4 away from the start.
      {{1, 1}, {9, 4}, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 3}, {8, 4}}, "shallow"},
      // y = 4 - 3k/8 rounded, the half at k = 4 again away from the start.
      {{9, 4},
       {1, 1},
       {{2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {9, 4}},
       "shallow, backwards"},
      // x = 2 + 2k/5 rounded.
      {{2, 1}, {4, 6}, {{2, 1}, {2, 2}, {3, 3}, {3, 4}, {4, 5}}, "steep"},
  };
  for (const Case& c : cases) {
    QImage image = blank(12, 12);
    {
      ImageCanvas canvas(image);
      canvas.MoveTo(c.from.x, c.from.y);
      canvas.LineTo(c.to.x, c.to.y);
    }
    EXPECT_EQ(inked(image), c.pixels) << c.why;
  }
}

TEST(ImageCanvasLines, DotsAreThreeOnThreeOffRunningOnAlongThePolyline) {
  QImage image = blank(16, 12);
  {
    ImageCanvas canvas(image);
    canvas.Pen.Style = psDot;
    canvas.MoveTo(0, 2);
    canvas.LineTo(4, 2);   // pixels 0..3 of the polyline
    canvas.LineTo(10, 2);  // 4..9
    canvas.LineTo(10, 6);  // 10..13 go down column 10
    canvas.MoveTo(0, 8);   // a new polyline starts the pattern afresh
    canvas.LineTo(8, 8);
  }
  EXPECT_EQ(row(image, 2, 0, 11), "###...###...");
  EXPECT_EQ(column(image, 10, 2, 6), "..##.");
  EXPECT_EQ(row(image, 8, 0, 9), "###...##..");
}

TEST(ImageCanvasLines, DashesAreEighteenOnSixOff) {
  QImage image = blank(40, 3);
  {
    ImageCanvas canvas(image);
    canvas.Pen.Style = psDash;
    canvas.MoveTo(0, 1);
    canvas.LineTo(39, 1);
  }
  EXPECT_EQ(row(image, 1, 0, 39),
            std::string(18, '#') + std::string(6, '.') + std::string(15, '#') + ".");
}

TEST(ImageCanvasLines, WidePensDrawSolidAroundTheLine) {
  // Width 3: the three rows around every pixel from (2, 5) to (11, 5): flat ends, the end
  // point left out as on the 1-pixel line.
  // Width 2: every pixel from (2, 5) to (12, 5) and its neighbours to the right and below.
  struct Case {
    int width;
    TPenStyle style;
    std::vector<std::string> rows_3_to_7;  // columns 0..15
  };
  const Case cases[] = {
      {2,
       psDot,
       {"................", "................", "..############..", "..############..",
        "................"}},
      {3,
       psDash,
       {"................", "..##########....", "..##########....", "..##########....",
        "................"}},
  };
  for (const Case& c : cases) {
    QImage image = blank(16, 10);
    {
      ImageCanvas canvas(image);
      canvas.Pen = {c.style, clBlack, c.width};
      canvas.MoveTo(2, 5);
      canvas.LineTo(12, 5);
    }
    for (int y = 3; y <= 7; ++y)
      EXPECT_EQ(row(image, y, 0, 15), c.rows_3_to_7[y - 3]) << "width " << c.width << " row " << y;
  }
}

// The pixels whose centre lies within width / 2 of the segment, tested one by one in exact
// integer arithmetic on doubled coordinates. The segment runs through pixel centres for odd
// widths and through the bottom-right pixel corners for even ones.
std::vector<QPoint> within_half_width(TPoint from, TPoint to, int width, QSize size) {
  const long long offset = width % 2 == 1 ? 1 : 2;
  const long long ax = 2LL * from.x + offset, ay = 2LL * from.y + offset;
  const long long dx = 2LL * (to.x - from.x), dy = 2LL * (to.y - from.y);
  const long long length2 = dx * dx + dy * dy, w2 = 1LL * width * width;
  std::vector<QPoint> out;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const long long px = 2 * x + 1 - ax, py = 2 * y + 1 - ay;
      const long long along = px * dx + py * dy;
      const long long across = px * dy - py * dx;
      bool inside;
      if (along <= 0)
        inside = px * px + py * py <= w2;
      else if (along >= length2)
        inside = (px - dx) * (px - dx) + (py - dy) * (py - dy) <= w2;
      else
        inside = across * across <= w2 * length2;
      if (inside) out.emplace_back(x, y);
    }
  }
  return out;
}

TEST(ImageCanvasLines, WideLinesCoverThePixelsWithinHalfTheWidth) {
  const std::vector<std::pair<TPoint, TPoint>> segments = {
      {{5, 20}, {35, 20}}, {{20, 3}, {20, 36}}, {{4, 4}, {34, 34}},  {{3, 30}, {36, 12}},
      {{30, 2}, {24, 37}}, {{8, 10}, {9, 30}},  {{36, 25}, {4, 22}}, {{17, 17}, {19, 18}},
      {{6, 6}, {10, 9}},  // a 3-4-5 direction, where stroke edges could meet pixel centres
  };
  for (int width : {2, 4}) {
    for (const auto& [from, to] : segments) {
      QImage image = blank(40, 40);
      {
        ImageCanvas canvas(image);
        canvas.Pen.Width = width;
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, to.y);
      }
      EXPECT_EQ(inked(image), within_half_width(from, to, width, image.size()))
          << "width " << width << " from (" << from.x << ", " << from.y << ") to (" << to.x << ", "
          << to.y << ")";
    }
  }
}

TEST(ImageCanvasLines, ThreePixelLinesEndFlatWhereTheOnePixelLineEnds) {
  // Up from (5, 20) to (5, 10): columns 4..6, rows 11..20. Down from (12, 10) to (12, 20):
  // columns 11..13, rows 10..19. Neither reaches a row past its end points.
  QImage image = blank(16, 24);
  {
    ImageCanvas canvas(image);
    canvas.Pen = {psSolid, clBlack, 3};
    canvas.MoveTo(5, 20);
    canvas.LineTo(5, 10);
    canvas.MoveTo(12, 10);
    canvas.LineTo(12, 20);
  }
  for (int x : {4, 5, 6})
    EXPECT_EQ(column(image, x, 8, 22), "..." + std::string(10, '#') + "..") << x;
  for (int x : {11, 12, 13})
    EXPECT_EQ(column(image, x, 8, 22), ".." + std::string(10, '#') + "...") << x;
  EXPECT_EQ(row(image, 15, 2, 15), "..###....###..");

  // A slope of 1/2 from (2, 2) to (8, 5): the Bresenham pixels (2, 2), (3, 3), (4, 3),
  // (5, 4), (6, 4), (7, 5), each with the pixel above and below.
  QImage slope = blank(10, 8);
  {
    ImageCanvas canvas(slope);
    canvas.Pen = {psSolid, clBlack, 3};
    canvas.MoveTo(2, 2);
    canvas.LineTo(8, 5);
  }
  const char* rows[] = {"..........", "..#.......", "..###.....", "..#####...",
                        "...#####..", ".....###..", ".......#..", ".........."};
  for (int y = 0; y < 8; ++y) EXPECT_EQ(row(slope, y, 0, 9), rows[y]) << "row " << y;
}

TEST(ImageCanvasRectangle, ThreePixelPenIsCentredOnTheEdgesAndFillsNothing) {
  QImage image = blank(760, 690);
  {
    ImageCanvas canvas(image);
    canvas.Pen = {psSolid, clGray, 3};
    canvas.Rectangle(2, 36, 750, 677);
  }
  EXPECT_EQ(row(image, 300, 0, 5), ".###..");
  EXPECT_EQ(row(image, 300, 746, 752), "..###..");
  EXPECT_EQ(column(image, 400, 33, 39), "..###..");
  EXPECT_EQ(column(image, 400, 673, 679), "..###..");
  for (QPoint corner : {QPoint(1, 35), QPoint(750, 35), QPoint(1, 677), QPoint(750, 677)})
    EXPECT_EQ(image.pixel(corner), qRgb(128, 128, 128)) << corner.x() << ", " << corner.y();
  // Everything grey lies between the outer border x 1..750, y 35..677 and the inner one
  // x 4..747, y 38..674: nothing outside, nothing filled inside.
  EXPECT_EQ(inked(image).size(), std::size_t{750 * 643 - 744 * 637});
}

TEST(ImageCanvasRectangle, OnePixelPenIsTheOutlineOfX1ToX2Minus1) {
  QImage expected = blank(10, 8);
  {
    QPainter painter(&expected);
    painter.setPen(Qt::black);
    painter.drawRect(1, 1, 4, 3);
  }
  ASSERT_EQ(row(expected, 1, 0, 6), ".#####.");
  ASSERT_EQ(row(expected, 2, 0, 6), ".#...#.");
  ASSERT_EQ(row(expected, 4, 0, 6), ".#####.");
  ASSERT_EQ(row(expected, 5, 0, 6), ".......");
  // The same outline whichever corners come first.
  for (auto [x1, y1, x2, y2] : {std::array{1, 1, 6, 5}, std::array{6, 5, 1, 1}}) {
    QImage image = blank(10, 8);
    {
      ImageCanvas canvas(image);
      canvas.Rectangle(x1, y1, x2, y2);
    }
    EXPECT_EQ(inked(image), inked(expected)) << x1 << ", " << y1;
  }
}

TEST(ImageCanvasRectangle, DrawsWhatLiesInsideTheSurface) {
  QImage image = blank(40, 24);
  {
    ImageCanvas canvas(image);
    canvas.Pen.Width = 3;
    canvas.Rectangle(-12, 2, 30, 20);
    canvas.Pen.Width = 1;
    canvas.MoveTo(-5, 10);
    canvas.LineTo(45, 10);
    canvas.MoveTo(-5, -5);
    canvas.LineTo(60, -5);
  }
  EXPECT_EQ(row(image, 2, 0, 39), std::string(31, '#') + std::string(9, '.'));
  EXPECT_EQ(row(image, 10, 0, 39), std::string(40, '#'));
  EXPECT_EQ(row(image, 6, 0, 39), std::string(28, '.') + "###" + std::string(9, '.'));
  EXPECT_EQ(row(image, 0, 0, 39), std::string(40, '.'));
}

TEST(ImageCanvasColours, TColorIsBlueGreenRed) {
  struct Case {
    TColor colour;
    QRgb pixel;
  };
  const Case cases[] = {{clRed, qRgb(255, 0, 0)},
                        {clBlue, qRgb(0, 0, 255)},
                        {clNavy, qRgb(0, 0, 128)},
                        {rgb(0x12, 0x34, 0x56), qRgb(0x12, 0x34, 0x56)}};
  for (const Case& c : cases) {
    QImage image = blank(10, 10);
    {
      ImageCanvas canvas(image);
      canvas.Pen.Color = c.colour;
      canvas.MoveTo(1, 1);
      canvas.LineTo(8, 1);
      canvas.Pen.Width = 2;
      canvas.MoveTo(1, 5);
      canvas.LineTo(8, 5);
    }
    EXPECT_EQ(image.pixel(4, 1), c.pixel) << std::hex << c.colour;
    EXPECT_EQ(image.pixel(4, 5), c.pixel) << std::hex << c.colour;
  }
}

TEST(ImageCanvasRefresh, ClearsTheWholeSurfaceToTheWindowColour) {
  QImage image = blank(30, 20);
  {
    ImageCanvas canvas(image);
    canvas.Pen.Width = 3;
    canvas.Rectangle(0, 0, 30, 20);
    canvas.TextOut(2, 2, "Text");
    canvas.WindowColor = rgb(0x12, 0x34, 0x56);
    canvas.Refresh();
  }
  EXPECT_THAT(inked(image, qRgb(0x12, 0x34, 0x56)), ::testing::IsEmpty());
}

// Rows y0..y1 of the image that hold a pixel other than `paper`.
std::vector<int> ink_rows(const QImage& image, QRgb paper) {
  std::vector<int> rows;
  for (const QPoint& p : inked(image, paper))
    if (rows.empty() || rows.back() != p.y()) rows.push_back(p.y());
  return rows;
}

TEST(ImageCanvasText, TopLeftCornerAtThePointWithoutBackground) {
  const QRgb paper = qRgb(200, 220, 240);  // not the window colour, so a box would show
  QImage image = blank(120, 50, paper);
  {
    ImageCanvas canvas(image);
    canvas.Font.Color = clRed;
    canvas.TextOut(10, 12, "Hg");
  }
  const std::vector<QPoint> ink = inked(image, paper);
  ASSERT_FALSE(ink.empty());
  int left = image.width(), top = image.height(), bottom = -1;
  bool full_red = false;
  for (const QPoint& p : ink) {
    left = std::min(left, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
    full_red = full_red || image.pixel(p) == qRgb(255, 0, 0);
    EXPECT_NE(image.pixel(p), qRgb(255, 255, 255)) << "background box at " << p.x();
  }
  EXPECT_GE(left, 9);
  EXPECT_LE(left, 12);
  // Liberation Sans at 11 pixels: ascent 10, cap height 8, so "H" starts 2 rows below y and
  // the descender of "g" ends within the 12-row cell.
  EXPECT_GE(top, 12);
  EXPECT_LE(top, 15);
  EXPECT_LT(bottom, 12 + 12);
  EXPECT_TRUE(full_red);
  EXPECT_EQ(image.pixel(10, 12), paper);
}

TEST(ImageCanvasText, PositiveHeightIsTheWholeCharacterCell) {
  // "H" has the cap height of Liberation Sans, 1409/2048 em: 8 rows at the window font's 11
  // pixels, 11 rows at 16 pixels, the largest size whose cell (ascent 14 + descent 3) fits 18.
  struct Case {
    int height;
    std::size_t cap_rows;
  };
  for (Case c : {Case{-11, 8}, Case{18, 11}}) {
    QImage image = blank(60, 40);
    {
      ImageCanvas canvas(image);
      canvas.Font.Height = c.height;
      canvas.TextOut(5, 10, "H");
    }
    const std::vector<int> rows = ink_rows(image, kPaper);
    EXPECT_EQ(rows.size(), c.cap_rows) << "height " << c.height;
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 10);
    EXPECT_LT(rows.back(), 10 + 18);
  }
}

// At a device pixel ratio: a surface of width x height pixels of the views, ratio device
// pixels to each.
QImage surface(int width, int height, double ratio) {
  QImage image(static_cast<int>(width * ratio), static_cast<int>(height * ratio),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(kPaper);
  return image;
}

// One line drawn with `pen` on such a surface.
QImage scaled_line(int width, int height, double ratio, TPen pen, TPoint from, TPoint to) {
  QImage image = surface(width, height, ratio);
  ImageCanvas canvas(image);
  canvas.Pen = pen;
  canvas.MoveTo(from.x, from.y);
  canvas.LineTo(to.x, to.y);
  return image;
}

QRect ink_box(const QImage& image) {
  QRect box;
  for (const QPoint& p : inked(image)) box |= QRect(p, QSize(1, 1));
  return box;
}

TEST(ScaledCanvas, OnePixelPenCoversTheSquaresOfItsPixels) {
  // (1, 1) to (4, 1) covers pixels 1..3 of row 1: at ratio 2 the device columns 2..7 of rows
  // 2 and 3; at 1.5 the device pixels whose centres lie in [1.5, 6), columns 1..5, and the
  // rows whose centres lie within one device pixel (1.5 rounded to 2, halved) of 2.25.
  struct Case {
    double ratio;
    std::vector<std::string> rows;  // device rows 0..4, columns 0..8
  };
  const Case cases[] = {
      {2.0, {".........", ".........", "..######.", "..######.", "........."}},
      {1.5, {".........", ".#####...", ".#####...", ".........", "........."}},
      {3.0, {".........", ".........", ".........", "...######", "...######"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    const QImage image = scaled_line(6, 4, c.ratio, {psSolid, clBlack, 1}, {1, 1}, {4, 1});
    for (int y = 0; y < 5; ++y) EXPECT_EQ(row(image, y, 0, 8), c.rows[y]) << "row " << y;
  }
}

TEST(ScaledCanvas, DotsAndDashesScaleWithTheRatioAndStartAtTheFirstPoint) {
  QImage image = surface(30, 20, 2.0);
  {
    ImageCanvas canvas(image);
    canvas.Pen = {psDot, clBlack, 1};
    canvas.MoveTo(0, 0);
    canvas.LineTo(12, 0);  // 24 device pixels: 6 on, 6 off
    canvas.MoveTo(1, 9);
    canvas.LineTo(1, 3);  // upwards from device row 19: 6 on, 6 off
    canvas.Pen.Style = psDash;
    canvas.MoveTo(0, 15);
    canvas.LineTo(30, 15);  // 36 on, 12 off
  }
  EXPECT_EQ(row(image, 0, 0, 24), "######......######.......");
  EXPECT_EQ(row(image, 1, 0, 24), "######......######.......");
  EXPECT_EQ(column(image, 2, 6, 20), "........######.");  // device rows 8..19, from 19 up
  EXPECT_EQ(row(image, 30, 0, 59),
            std::string(36, '#') + std::string(12, '.') + std::string(12, '#'));
  // 1.5 times: dots of 4.5 and dashes of 27 and 9, halves to even.
  const QImage odd = scaled_line(30, 4, 1.5, {psDot, clBlack, 1}, {0, 0}, {12, 0});
  EXPECT_EQ(row(odd, 0, 0, 17), "####....####....##");
}

TEST(ScaledCanvas, WidePensAreTheirWidthTimesTheRatio) {
  // A 2-pixel pen from (1, 1) to (4, 1) runs through the corners (2, 2) and (5, 2); at ratio 2
  // it is 4 device pixels wide around device row 4, from x 4 to 10, with round ends.
  const QImage image = scaled_line(8, 5, 2.0, {psSolid, clBlack, 2}, {1, 1}, {4, 1});
  EXPECT_EQ(row(image, 1, 0, 13), "..............");
  EXPECT_EQ(row(image, 2, 0, 13), "...########...");  // 2.68 .. 11.32
  EXPECT_EQ(row(image, 3, 0, 13), "..##########..");  // 2.06 .. 11.94
  EXPECT_EQ(row(image, 4, 0, 13), "..##########..");
  EXPECT_EQ(row(image, 5, 0, 13), "...########...");
  EXPECT_EQ(row(image, 6, 0, 13), "..............");
  // The 3-pixel frame pen at 1.5 is 4.5, rounded to 4 device pixels: rows whose centres lie
  // within 2 of (5 + 0.5) * 1.5 = 8.25.
  const QImage frame = scaled_line(8, 10, 1.5, {psSolid, clBlack, 3}, {1, 5}, {6, 5});
  EXPECT_EQ(column(frame, 5, 4, 12), "..####...");
  // At 2 the 3-pixel line is the enlargement of the 1x one: flat ends where the 1-pixel line
  // ends (squares 1..5, device columns 2..11), 6 device pixels wide around row 11.
  const QImage flat = scaled_line(8, 10, 2.0, {psSolid, clBlack, 3}, {1, 5}, {6, 5});
  EXPECT_EQ(row(flat, 11, 0, 13), "..##########..");
  EXPECT_EQ(row(flat, 8, 0, 13), "..##########..");
  EXPECT_EQ(column(flat, 7, 6, 15), "..######..");
}

// Where the 1x picture has only axis-parallel 1-pixel lines, the 2x one is its enlargement: the
// same geometry, nothing moved by a device pixel. (Round ends of wide pens are rounder at 2x.)
TEST(ScaledCanvas, AtRatioTwoAxisParallelLinesAreTheEnlargedPicture) {
  const auto draw = [](QImage& image) {
    ImageCanvas canvas(image);
    canvas.WindowColor = clWhite;
    canvas.Refresh();
    canvas.Pen = {psSolid, clGray, 1};
    canvas.Rectangle(2, 3, 40, 30);
    canvas.Pen = {psDot, clBlack, 1};
    canvas.MoveTo(5, 10);
    canvas.LineTo(35, 10);
    canvas.LineTo(35, 25);
    canvas.Pen = {psSolid, clBlue, 1};
    canvas.Rectangle(8, 12, 20, 20);
  };
  QImage one = surface(44, 34, 1.0);
  QImage two = surface(44, 34, 2.0);
  draw(one);
  draw(two);
  two.setDevicePixelRatio(1.0);
  EXPECT_EQ(two, one.scaled(one.size() * 2));
}

TEST(ScaledCanvas, TextIsDrawnAtTheScaledSizeNotEnlarged) {
  const auto draw = [](QImage& image) {
    ImageCanvas canvas(image);
    canvas.TextOut(10, 5, "F1 eff = 0.5000");
  };
  QImage one = surface(120, 30, 1.0);
  QImage two = surface(120, 30, 2.0);
  draw(one);
  draw(two);
  const QRect a = ink_box(one);
  const QRect b = ink_box(two);
  // The same place and size in the views' pixels, within a device pixel or two of hinting.
  EXPECT_NEAR(b.left(), 2 * a.left(), 2);
  EXPECT_NEAR(b.top(), 2 * a.top(), 2);
  EXPECT_NEAR(b.width(), 2 * a.width(), 4);
  EXPECT_NEAR(b.height(), 2 * a.height(), 2);
  // An enlargement would consist of uniform aligned 2 x 2 blocks only.
  two.setDevicePixelRatio(1.0);
  EXPECT_NE(two, one.scaled(one.size() * 2));
}

}  // namespace
}  // namespace kalderino
