// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/canvas.h"

namespace kalderino::testing {

// Keeps every primitive with the pen or font in force, so a test can ask what a reader of the
// picture would check: "is there a dotted line from (77, 331) to (710, 331) in colour X?".
class RecordingCanvas : public Canvas {
 public:
  enum class Kind { Refresh, Rectangle, MoveTo, LineTo, TextOut };
  struct Op {
    Kind kind;
    TPoint from;  // LineTo: the pen position before; Rectangle: (x1, y1); others: the point
    TPoint to;    // LineTo: the end point; Rectangle: (x2, y2)
    std::string text;
    TPen pen;
    TFont font;
    TColor window_color;
    bool operator==(const Op&) const = default;
  };

  std::vector<Op> ops;

  void Refresh() override { record(Kind::Refresh, {}, {}); }
  void Rectangle(int x1, int y1, int x2, int y2) override {
    record(Kind::Rectangle, {x1, y1}, {x2, y2});
  }
  void MoveTo(int x, int y) override {
    record(Kind::MoveTo, {x, y}, {x, y});
    PenPos = {x, y};
  }
  void LineTo(int x, int y) override {
    record(Kind::LineTo, PenPos, {x, y});
    PenPos = {x, y};
  }
  void TextOut(int x, int y, std::string_view text) override {
    record(Kind::TextOut, {x, y}, {x, y}, std::string(text));
  }

  std::vector<Op> of_kind(Kind k) const {
    std::vector<Op> out;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(out),
                 [k](const Op& op) { return op.kind == k; });
    return out;
  }
  std::vector<Op> lines() const { return of_kind(Kind::LineTo); }
  std::vector<Op> texts() const { return of_kind(Kind::TextOut); }

  // The first text op with exactly this text, if any.
  std::optional<Op> text(std::string_view t) const {
    for (const Op& op : ops)
      if (op.kind == Kind::TextOut && op.text == t) return op;
    return std::nullopt;
  }
  std::optional<Op> text_at(int x, int y) const {
    for (const Op& op : ops)
      if (op.kind == Kind::TextOut && op.from == TPoint{x, y}) return op;
    return std::nullopt;
  }
  // The first LineTo from (x1, y1) to (x2, y2), if any.
  std::optional<Op> line(int x1, int y1, int x2, int y2) const {
    for (const Op& op : ops)
      if (op.kind == Kind::LineTo && op.from == TPoint{x1, y1} && op.to == TPoint{x2, y2})
        return op;
    return std::nullopt;
  }

  // A MoveTo and the LineTo ops that follow it, with the pen of its first LineTo.
  struct Polyline {
    TPen pen;
    std::vector<TPoint> points;
  };
  std::vector<Polyline> polylines() const {
    std::vector<Polyline> out;
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].kind != Kind::MoveTo) continue;
      Polyline p{{}, {ops[i].from}};
      for (std::size_t j = i + 1; j < ops.size() && ops[j].kind == Kind::LineTo; ++j) {
        if (p.points.size() == 1) p.pen = ops[j].pen;
        p.points.push_back(ops[j].to);
      }
      if (p.points.size() > 1) out.push_back(std::move(p));
    }
    return out;
  }

  void clear() { ops.clear(); }

 private:
  void record(Kind k, TPoint from, TPoint to, std::string text = {}) {
    ops.push_back(Op{k, from, to, std::move(text), Pen, Font, WindowColor});
  }
};

}  // namespace kalderino::testing
