// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/vector_canvas.h"

#include <QColor>
#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QSvgGenerator>
#include <cstdlib>
#include <utility>

#include "raster/raster.h"

namespace kalderino {

namespace {

QColor to_qcolor(TColor c) { return QColor(red_of(c), green_of(c), blue_of(c)); }

QPointF vector_point(TPoint p, int width) {
  const double offset = raster::stroke_offset(width);
  return {p.x + offset, p.y + offset};
}

// Where a stroke with flat ends covers the pixels of the line from `from` to `to` as
// raster::flat_line draws them: half a pixel before the centre of `p` along the major axis.
QPointF flat_end(TPoint p, TPoint from, TPoint to) {
  const int dx = to.x - from.x, dy = to.y - from.y;
  const bool x_major = std::abs(dx) >= std::abs(dy);
  const double back_x = x_major ? (dx > 0 ? 0.5 : -0.5) : 0.0;
  const double back_y = x_major ? 0.0 : (dy > 0 ? 0.5 : -0.5);
  return {p.x + 0.5 - back_x, p.y + 0.5 - back_y};
}

// Wide vector strokes get round ends and joins like the rasterised ones; 1-pixel ones stop
// flat at their points so that the dash pattern is not lengthened.
QPen vector_pen(const TPen& pen) {
  const int width = raster::stroke_width(pen);
  const bool wide = width > 1;
  QPen q(to_qcolor(pen.Color), width, Qt::SolidLine, wide ? Qt::RoundCap : Qt::FlatCap,
         wide ? Qt::RoundJoin : Qt::MiterJoin);
  const raster::Pattern pattern = raster::pattern_of(pen);
  if (pattern.on != pattern.period)
    q.setDashPattern({double(pattern.on), double(pattern.period - pattern.on)});
  return q;
}

}  // namespace

VectorCanvas::VectorCanvas(QSvgGenerator& svg, QSize size) : size_(size), glyphs_(svg) {
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(96);
  painter_.begin(&svg);
}

VectorCanvas::VectorCanvas(QPdfWriter& pdf, QSize size) : size_(size), glyphs_(pdf) {
  pdf.setResolution(96);
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setPageSize(
      QPageSize(QSizeF(size) / 96.0, QPageSize::Inch, QString(), QPageSize::ExactMatch));
  painter_.begin(&pdf);
}

VectorCanvas::~VectorCanvas() { flush_polyline(); }

void VectorCanvas::Refresh() {
  flush_polyline();
  painter_.fillRect(QRect(QPoint(0, 0), size_), to_qcolor(WindowColor));
}

void VectorCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  flush_polyline();
  QPen pen = vector_pen(Pen);
  pen.setJoinStyle(Qt::MiterJoin);  // square corners like the rasterised 2- and 3-pixel ones
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
  const QPointF corner = vector_point({x1, y1}, raster::stroke_width(Pen));
  painter_.drawRect(QRectF(corner.x(), corner.y(), x2 - x1 - 1, y2 - y1 - 1));
}

void VectorCanvas::MoveTo(int x, int y) {
  flush_polyline();
  PenPos = {x, y};
}

void VectorCanvas::LineTo(int x, int y) {
  const TPoint from = PenPos;
  const TPoint to{x, y};
  PenPos = to;
  if (from == to) return;
  if (raster::ends_flat(raster::stroke_width(Pen))) {
    flush_polyline();
    QPen pen = vector_pen(Pen);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(flat_end(from, from, to), flat_end(to, from, to));
    return;
  }
  if (!polyline_.isEmpty() && Pen != polyline_pen_) flush_polyline();
  if (polyline_.isEmpty()) {
    polyline_pen_ = Pen;
    polyline_ << vector_point(from, raster::stroke_width(Pen));
  }
  polyline_ << vector_point(to, raster::stroke_width(Pen));
}

void VectorCanvas::TextOut(int x, int y, std::string_view text) {
  flush_polyline();
  // QPainter::setFont resolves the font anew even when it is the same.
  if (font_height_ != Font.Height) {
    font_height_ = Font.Height;
    painter_.setFont(glyphs_.font(Font.Height));
  }
  painter_.setPen(to_qcolor(Font.Color));
  painter_.drawText(QPoint(x, y + glyphs_.ascent(Font.Height)),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void VectorCanvas::flush_polyline() {
  if (polyline_.isEmpty()) return;
  painter_.setPen(vector_pen(polyline_pen_));
  painter_.drawPolyline(polyline_);
  polyline_.clear();
}

}  // namespace kalderino
