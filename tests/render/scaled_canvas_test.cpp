// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <string>
#include <vector>

#include "render/painter_canvas.h"

namespace kalderino {
namespace {

constexpr QRgb kPaper = 0xFFFFFFFF;

// A surface of width x height pixels of the views, ratio device pixels to each.
QImage surface(int width, int height, double ratio) {
  QImage image(static_cast<int>(width * ratio), static_cast<int>(height * ratio),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(kPaper);
  return image;
}

// Device pixels x0..x1 of device row y: '#' ink, '.' paper.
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

QRect ink_box(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kPaper) box |= QRect(x, y, 1, 1);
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
    QImage image = surface(6, 4, c.ratio);
    {
      PainterCanvas canvas(image);
      canvas.MoveTo(1, 1);
      canvas.LineTo(4, 1);
    }
    for (int y = 0; y < 5; ++y) EXPECT_EQ(row(image, y, 0, 8), c.rows[y]) << "row " << y;
  }
}

TEST(ScaledCanvas, DotsAndDashesScaleWithTheRatioAndStartAtTheFirstPoint) {
  QImage image = surface(30, 20, 2.0);
  {
    PainterCanvas canvas(image);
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
  QImage odd = surface(30, 4, 1.5);
  {
    PainterCanvas canvas(odd);
    canvas.Pen = {psDot, clBlack, 1};
    canvas.MoveTo(0, 0);
    canvas.LineTo(12, 0);
  }
  EXPECT_EQ(row(odd, 0, 0, 17), "####....####....##");
}

TEST(ScaledCanvas, WidePensAreTheirWidthTimesTheRatio) {
  // A 2-pixel pen from (1, 1) to (4, 1) runs through the corners (2, 2) and (5, 2); at ratio 2
  // it is 4 device pixels wide around device row 4, from x 4 to 10, with round ends.
  QImage image = surface(8, 5, 2.0);
  {
    PainterCanvas canvas(image);
    canvas.Pen = {psSolid, clBlack, 2};
    canvas.MoveTo(1, 1);
    canvas.LineTo(4, 1);
  }
  EXPECT_EQ(row(image, 1, 0, 13), "..............");
  EXPECT_EQ(row(image, 2, 0, 13), "...########...");  // 2.68 .. 11.32
  EXPECT_EQ(row(image, 3, 0, 13), "..##########..");  // 2.06 .. 11.94
  EXPECT_EQ(row(image, 4, 0, 13), "..##########..");
  EXPECT_EQ(row(image, 5, 0, 13), "...########...");
  EXPECT_EQ(row(image, 6, 0, 13), "..............");
  // The 3-pixel frame pen at 1.5 is 4.5, rounded to 4 device pixels: rows whose centres lie
  // within 2 of (5 + 0.5) * 1.5 = 8.25.
  QImage frame = surface(8, 10, 1.5);
  {
    PainterCanvas canvas(frame);
    canvas.Pen = {psSolid, clBlack, 3};
    canvas.MoveTo(1, 5);
    canvas.LineTo(6, 5);
  }
  EXPECT_EQ(column(frame, 5, 4, 12), "..####...");
  // At 2 the 3-pixel line is the enlargement of the 1x one: flat ends where the 1-pixel line
  // ends (squares 1..5, device columns 2..11), 6 device pixels wide around row 11.
  QImage flat = surface(8, 10, 2.0);
  {
    PainterCanvas canvas(flat);
    canvas.Pen = {psSolid, clBlack, 3};
    canvas.MoveTo(1, 5);
    canvas.LineTo(6, 5);
  }
  EXPECT_EQ(row(flat, 11, 0, 13), "..##########..");
  EXPECT_EQ(row(flat, 8, 0, 13), "..##########..");
  EXPECT_EQ(column(flat, 7, 6, 15), "..######..");
}

// Where the 1x picture has only axis-parallel 1-pixel lines, the 2x one is its enlargement: the
// same geometry, nothing moved by a device pixel. (Round ends of wide pens are rounder at 2x.)
TEST(ScaledCanvas, AtRatioTwoAxisParallelLinesAreTheEnlargedPicture) {
  const auto draw = [](QImage& image) {
    PainterCanvas canvas(image);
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
    PainterCanvas canvas(image);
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
