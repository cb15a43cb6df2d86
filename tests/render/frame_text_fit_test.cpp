// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel covers the window from x = 751 on: whatever a view writes right of its
// drawing must end before that column, or the reader loses its last letters.
#include <gtest/gtest.h>

#include <QImage>

#include "model/program_state.h"
#include "render/image_canvas.h"
#include "views/even_odd_view.h"
#include "views/palette.h"

namespace kalderino {
namespace {

constexpr int kPanelLeft = 751;

TEST(FrameTexts, EvenOddHeadingsAndVerdictsEndBeforeTheControlPanel) {
  for (int n : {1, 2}) {
    QImage image(1016, 714, QImage::Format_RGB32);
    ProgramState s;
    init_on_create(s);
    set_position(s, 45);
    Palette palette;
    {
      ImageCanvas canvas(image);
      apply_scheme(0, s, palette, canvas);
      ger_unger_zeichnen(canvas, s, palette, n);
    }
    for (int y = 0; y < image.height(); ++y)
      for (int x = kPanelLeft; x < image.width(); ++x)
        ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255))
            << "function " << n << ": ink at (" << x << ", " << y << ")";
  }
}

}  // namespace
}  // namespace kalderino
