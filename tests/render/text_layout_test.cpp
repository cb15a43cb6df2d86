// SPDX-License-Identifier: GPL-3.0-or-later
// A translation keeps the pictures' layout: every text stays inside the picture, clear of every
// other text and of every line that the German text leaves clear. The German picture is the
// reference, so the few places where its own texts touch a line stay allowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/export_picture.h"
#include "model/catalogue.h"
#include "raster/baked_glyph_source.h"
#include "raster/raster_canvas.h"
#include "support/recording_canvas.h"
#include "views/sweep_view.h"
#include "views/window_size.h"

namespace kalderino {
namespace {

using Op = testing::RecordingCanvas::Op;
using Kind = testing::RecordingCanvas::Kind;

// Half-open on both axes, so a default Box is empty and two boxes that only share an edge do not
// meet: x 0..5 and x 5..9 have no pixel in common.
struct Box {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the inked pixels, x1..x2-1 and y1..y2-1
  bool empty() const { return x2 <= x1; }
  bool meets(const Box& b) const {
    // The empty checks are needed: a zero-width box lying inside another would pass all four
    // comparisons.
    return !empty() && !b.empty() && x1 < b.x2 && b.x1 < x2 && y1 < b.y2 && b.y1 < y2;
  }
};

// The ink of a text as the page and the window draw it, measured once per face and text.
Box ink_of(int font_height, const std::string& text) {
  static raster::BakedGlyphSource glyphs;
  static std::map<std::pair<int, std::string>, Box> known;
  // One lookup both finds and reserves the entry: a new key gets an empty Box, which the last line
  // fills through the same iterator.
  const auto [it, fresh] = known.try_emplace({font_height, text});
  if (!fresh) return it->second;
  // The text is drawn kAt pixels in from the strip's corner, so ink left of or above its origin is
  // caught too and comes out as a negative coordinate.
  constexpr int kWidth = 1400, kHeight = 48, kAt = 8;
  std::vector<std::uint32_t> pixels(std::size_t{kWidth} * kHeight, 0xFFFFFFFFu);
  raster::RasterCanvas canvas(
      {reinterpret_cast<std::uint8_t*>(pixels.data()), std::ptrdiff_t{kWidth} * 4, kWidth, kHeight},
      glyphs);
  canvas.Font = {clBlack, font_height};
  canvas.TextOut(kAt, kAt, text);
  // Starts inside out, so the first inked pixel sets the left and top edges: ink at strip pixel
  // (8, 10) alone gives 0, 2, 1, 3 relative to the text's origin.
  Box box{kWidth, kHeight, 0, 0};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (pixels[y * kWidth + x] != 0xFFFFFFFFu)
        box = {std::min(box.x1, x - kAt), std::min(box.y1, y - kAt), std::max(box.x2, x - kAt + 1),
               std::max(box.y2, y - kAt + 1)};
  // Without ink the inverted start values are still there; they become the plain empty box.
  if (box.x2 == 0) box = {};
  // Ink in the strip's last column makes the sum equal kWidth and fails, since the text may have
  // been cut off there.
  EXPECT_LT(box.x2 + kAt, kWidth) << "wider than the measuring strip: " << text;
  return it->second = box;
}

Box placed(const Op& op) {
  Box b = ink_of(op.font.Height, op.text);
  if (b.empty()) return b;
  return {b.x1 + op.from.x, b.y1 + op.from.y, b.x2 + op.from.x, b.y2 + op.from.y};
}

// The pixels a straight line or an outline's side covers, a wide pen's whole width. Curves are
// left out: their steps cross the pictures' texts alike in every language.
std::vector<Box> strokes(const Op& op) {
  // A pen of width 0 still counts as one pixel wide.
  const int w = std::max(op.pen.Width, 1);
  const auto segment = [w](int x1, int y1, int x2, int y2) {
    // The odd pixel goes to the right and below, and the end point counts as covered: (10, 20) to
    // (50, 20) with a 3-pixel pen gives x 9..51 and y 19..21.
    return Box{std::min(x1, x2) - w / 2, std::min(y1, y2) - w / 2, std::max(x1, x2) + w - w / 2,
               std::max(y1, y2) + w - w / 2};
  };
  // Exactly one coordinate may stay the same, which drops slanted lines and lines of no length.
  if (op.kind == Kind::LineTo && (op.from.x == op.to.x) != (op.from.y == op.to.y))
    return {segment(op.from.x, op.from.y, op.to.x, op.to.y)};
  if (op.kind != Kind::Rectangle) return {};
  // A rectangle's right and bottom are exclusive, so its last sides lie one pixel before op.to.
  // Only the four sides count, so a text may stand inside a frame.
  const int x1 = op.from.x, y1 = op.from.y, x2 = op.to.x - 1, y2 = op.to.y - 1;
  return {segment(x1, y1, x2, y1), segment(x1, y2, x2, y2), segment(x1, y1, x1, y2),
          segment(x2, y1, x2, y2)};
}

struct Picture {
  std::string name;
  int width;
  std::vector<Op> ops;
};

// Draws the pictures in the same order for every language, because the test pairs them by index.
// The language is a global setting and is German again on return.
std::vector<Picture> pictures_in(std::string_view language) {
  set_language(language);
  std::vector<Picture> out;
  for (const ViewRow& row : kViews)
    for (const SpectrumForm form : {SpectrumForm::cos_sin, SpectrumForm::amplitude_phase,
                                    SpectrumForm::re_im, SpectrumForm::magnitude_phase})
      for (int function : {1, 2})
        for (int alpha : {0, 90, 180})
          for (int n : {-1, 30}) {
            // The form is varied for the spectrum only; every other view is drawn once per
            // setting, with cos_sin.
            if (row.view != View::spectrum && form != SpectrumForm::cos_sin) continue;
            const Setting setting{function, alpha, n, n > 0, row.view, form, 0};
            testing::RecordingCanvas canvas;
            draw_picture(canvas, setting, ",");
            out.push_back({fragment_text(setting), kPictureWidth, canvas.ops});
          }
  testing::RecordingCanvas sweep;
  draw_sweep_picture(sweep, SweepRequest{});
  out.push_back({"characteristic curves", kPictureWidth, sweep.ops});
  set_language("de");
  return out;
}

TEST(TextLayout, EveryLanguageKeepsTheGermanPicturesLayout) {
  const std::vector<Picture> german = pictures_in("de");
  for (const std::string_view language : languages()) {
    if (language == "de") continue;
    const std::vector<Picture> translated = pictures_in(language);
    ASSERT_EQ(translated.size(), german.size());
    for (std::size_t p = 0; p < german.size(); ++p) {
      const auto& de_ops = german[p].ops;
      const auto& ops = translated[p].ops;
      const std::string where = std::string(language) + ", " + german[p].name + ": ";
      // Operation i of both pictures is taken as the same drawing step, so a differing count would
      // make every comparison below meaningless.
      ASSERT_EQ(ops.size(), de_ops.size()) << where;
      std::vector<std::size_t> texts;
      for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i].kind == Kind::TextOut) texts.push_back(i);
      int faults = 0;
      for (const std::size_t i : texts) {
        const Box b = placed(ops[i]), de = placed(de_ops[i]);
        if (b.empty()) continue;
        const bool inside = b.x1 >= 0 && b.x2 <= german[p].width && b.y1 >= 0;
        const bool de_inside = de.x1 >= 0 && de.x2 <= german[p].width && de.y1 >= 0;
        // The comma keeps the count and the message in one statement under the if.
        if (!inside && de_inside)
          ADD_FAILURE() << where << "\"" << ops[i].text << "\" leaves the picture", ++faults;
        // Taking only j > i reports each pair of texts once.
        for (const std::size_t j : texts)
          if (j > i && b.meets(placed(ops[j])) && !de.meets(placed(de_ops[j])))
            ADD_FAILURE() << where << "\"" << ops[i].text << "\" runs into \"" << ops[j].text
                          << "\"",
                ++faults;
        for (std::size_t k = 0; k < ops.size(); ++k) {
          const std::vector<Box> lines = strokes(ops[k]), de_lines = strokes(de_ops[k]);
          for (std::size_t s = 0; s < lines.size(); ++s)
            if (b.meets(lines[s]) && !de.meets(de_lines[s]))
              ADD_FAILURE() << where << "\"" << ops[i].text << "\" crosses the line from ("
                            << ops[k].from.x << ", " << ops[k].from.y << ") to (" << ops[k].to.x
                            << ", " << ops[k].to.y << ")",
                  ++faults;
        }
        // Ends the whole test, later languages included, once a single picture has ten faults, so
        // that one bad layout does not flood the log.
        ASSERT_LT(faults, 10) << where << "giving up";
      }
    }
  }
}

}  // namespace
}  // namespace kalderino
