#include "render/painter_canvas.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QSvgGenerator>
#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace kalderino {

namespace {

// The window font's character height in pixels; also what a font height of 0 stands for.
constexpr int kWindowFontPixels = 11;

QColor to_qcolor(TColor c) { return QColor(red_of(c), green_of(c), blue_of(c)); }

std::uint32_t to_pixel(TColor c) { return qRgb(red_of(c), green_of(c), blue_of(c)); }

// The classic surface draws a pen of width 0 one pixel wide.
int stroke_width(const TPen& pen) { return std::max(pen.Width, 1); }

raster::Pattern pattern_of(const TPen& pen) {
  if (stroke_width(pen) > 1) return raster::kSolid;
  switch (pen.Style) {
    case psDot:
      return raster::kDot;
    case psDash:
      return raster::kDash;
    case psSolid:
      break;
  }
  return raster::kSolid;
}

QPointF vector_point(TPoint p, int width) {
  const double offset = raster::stroke_offset(width);
  return {p.x + offset, p.y + offset};
}

// Wide vector strokes get round ends and joins like the rasterised ones; 1-pixel ones stop
// flat at their points so that the dash pattern is not lengthened.
QPen vector_pen(const TPen& pen) {
  const int width = stroke_width(pen);
  const bool wide = width > 1;
  QPen q(to_qcolor(pen.Color), width, Qt::SolidLine, wide ? Qt::RoundCap : Qt::FlatCap,
         wide ? Qt::RoundJoin : Qt::MiterJoin);
  const raster::Pattern pattern = pattern_of(pen);
  if (pattern.on != pattern.period)
    q.setDashPattern({double(pattern.on), double(pattern.period - pattern.on)});
  return q;
}

// A sans-serif face at the window font's pixel sizes. Full hinting keeps the small text crisp
// and gives the same metrics in the window, in exported pictures and in tests. Aliased like
// the lines, as the classic surface drew its bitmap face: a redraw full of table texts spends
// a quarter less time than with grey-level edges blended into the picture.
QFont window_font() {
  QFont font(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))
                 ? QStringLiteral("Liberation Sans")
                 : QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setPixelSize(kWindowFontPixels);
  return font;
}

}  // namespace

PainterCanvas::PainterCanvas(QImage& image) : painter_(&image), size_(image.size()) {
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      break;
    default:
      throw std::invalid_argument("PainterCanvas draws on 32-bit RGB images only");
  }
  // Taken after the painter has begun: while it is active, copies of the image are deep, so
  // these pixels stay the image's own and the painter's.
  pixels_ = raster::Pixels{image.bits(), image.bytesPerLine(), image.width(), image.height()};
}

PainterCanvas::PainterCanvas(QSvgGenerator& svg, QSize size) : size_(size) {
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(96);
  painter_.begin(&svg);
}

PainterCanvas::~PainterCanvas() { flush_polyline(); }

void PainterCanvas::Refresh() {
  flush_polyline();
  painter_.fillRect(QRect(QPoint(0, 0), size_), to_qcolor(WindowColor));
}

void PainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  if (!pixels_) {
    flush_polyline();
    QPen pen = vector_pen(Pen);
    pen.setJoinStyle(Qt::MiterJoin);  // square corners like the rasterised 2- and 3-pixel ones
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    const QPointF corner = vector_point({x1, y1}, stroke_width(Pen));
    painter_.drawRect(QRectF(corner.x(), corner.y(), x2 - x1 - 1, y2 - y1 - 1));
    return;
  }
  // The outline runs through the pixel rows and columns x1, x2 - 1, y1 and y2 - 1; each side
  // leaves out its end point, which the next side starts with.
  const TPoint corners[] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}, {x1, y1}};
  int step = 0;
  for (int i = 0; i < 4; ++i) raster_line(corners[i], corners[i + 1], step);
}

void PainterCanvas::MoveTo(int x, int y) {
  flush_polyline();
  PenPos = {x, y};
  pattern_step_ = 0;
}

void PainterCanvas::LineTo(int x, int y) {
  const TPoint from = PenPos;
  const TPoint to{x, y};
  PenPos = to;
  if (from == to) return;
  if (pixels_) {
    raster_line(from, to, pattern_step_);
    return;
  }
  if (!polyline_.isEmpty() && Pen != polyline_pen_) flush_polyline();
  if (polyline_.isEmpty()) {
    polyline_pen_ = Pen;
    polyline_ << vector_point(from, stroke_width(Pen));
  }
  polyline_ << vector_point(to, stroke_width(Pen));
}

void PainterCanvas::TextOut(int x, int y, std::string_view text) {
  flush_polyline();
  if (update_font()) painter_.setFont(font_);
  painter_.setPen(to_qcolor(Font.Color));
  painter_.drawText(QPoint(x, y + font_ascent_),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void PainterCanvas::raster_line(TPoint from, TPoint to, int& step) {
  const int width = stroke_width(Pen);
  if (width == 1)
    raster::thin_line(*pixels_, from, to, to_pixel(Pen.Color), pattern_of(Pen), step);
  else
    raster::wide_line(*pixels_, from, to, to_pixel(Pen.Color), width);
}

void PainterCanvas::flush_polyline() {
  if (polyline_.isEmpty()) return;
  painter_.setPen(vector_pen(polyline_pen_));
  painter_.drawPolyline(polyline_);
  polyline_.clear();
}

// Font.Height < 0 is the character height, i.e. the pixel size; Font.Height > 0 the whole
// character cell: the largest pixel size whose ascent + descent does not exceed it, in the narrow
// face; 0 keeps the window font's size.
bool PainterCanvas::update_font() {
  if (font_height_ == Font.Height) return false;
  font_height_ = Font.Height;
  if (const auto made = fonts_.find(Font.Height); made != fonts_.end()) {
    std::tie(font_, font_ascent_) = made->second;
    return true;
  }
  font_ = window_font();
  const auto cell_height = [this](int pixel_size) {
    font_.setPixelSize(pixel_size);
    const QFontMetrics metrics(font_, painter_.device());
    return metrics.ascent() + metrics.descent();
  };
  if (Font.Height < 0) font_.setPixelSize(-Font.Height);
  if (Font.Height > 0) {
    // Only the large frame texts are given by cell height. The layout's widths were made for a
    // face narrower than Liberation Sans at that size (the underline of "SYMMETRIE(N):" is 100
    // pixels, and the heading must end before the control panel); the narrow companion keeps
    // them there.
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans Narrow")))
      font_.setFamily(QStringLiteral("Liberation Sans Narrow"));
    int size = Font.Height;
    while (size > 1 && cell_height(size) > Font.Height) --size;
    font_.setPixelSize(size);
  }
  font_ascent_ = QFontMetrics(font_, painter_.device()).ascent();
  fonts_.emplace(Font.Height, std::pair{font_, font_ascent_});
  return true;
}

}  // namespace kalderino
