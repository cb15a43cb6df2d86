// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/qt_glyph_source.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "raster/baked_glyph_source.h"
#include "views/faces.h"

namespace kalderino {

namespace {

// The face of the drawing area that a Font.Height stands for.
const Face& drawing_face(int font_height) {
  for (const Face& face : kDrawingFaces)
    if (face.height == font_height) return face;
  throw std::invalid_argument("no face of the drawing area has Font.Height " +
                              std::to_string(font_height));
}

// The first of the face's families that is installed, with the fallback behind it for the
// letters it lacks. Full hinting keeps the small text crisp and gives the same metrics in the
// window, in exported pictures and in tests. Aliased like the lines, as the classic surface
// drew its bitmap face: a redraw full of table texts spends a quarter less time than with
// grey-level edges blended into the picture.
QFont font_of(const Face& face) {
  const QString fallback = QString::fromLatin1(kFallbackFamily);
  QString family = fallback;
  for (const char* name : face.families)
    if (QFontDatabase::hasFamily(QString::fromLatin1(name))) {
      family = QString::fromLatin1(name);
      break;
    }
  QFont font;
  font.setFamilies({family, fallback});
  font.setStyleHint(QFont::SansSerif);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QString text_of(std::initializer_list<char32_t> code_points) {
  QString s;
  for (const char32_t c : code_points) s += QString::fromUcs4(&c, 1);
  return s;
}

// In the engine's units of 1/64 pixel, which QFontMetricsF hands out as exact binary fractions.
int sixty_fourths(qreal pixels) { return static_cast<int>(std::lround(pixels * 64)); }

}  // namespace

QtGlyphSource::QtGlyphSource(const QPaintDevice& device) : device_(device) {}

std::string QtGlyphSource::origin() {
  // Each face's own family once, then the fallback.
  QStringList families;
  for (const auto& face : kDrawingFaces)
    if (!families.contains(QString::fromLatin1(face.families.front())))
      families << QString::fromLatin1(face.families.front());
  families << QString::fromLatin1(kFallbackFamily);
  std::string out;
  for (const QString& family : families) {
    const QFont font(family);
    const QRawFont raw = QRawFont::fromFont(font);
    // The checksum of the whole file that a TrueType file keeps in its "head" table.
    const QByteArray head = raw.fontTable("head");
    std::uint32_t checksum = 0;
    for (int i = 8; i < 12 && i < head.size(); ++i)
      checksum = checksum << 8 | static_cast<std::uint8_t>(head[i]);
    char hex[8];
    char* end = std::to_chars(hex, hex + sizeof hex, checksum, 16).ptr;
    out += QFontInfo(font).family().toStdString() + " " + std::string(hex, end) + ", ";
  }
  return out + "Qt " + qVersion();
}

std::string system_decimal_separator() {
  return raster::drawn_decimal_separator(QLocale::system().decimalPoint().toStdString());
}

int QtGlyphSource::ascent(int font_height) { return face(font_height).ascent; }

const QFont& QtGlyphSource::font(int font_height) { return face(font_height).font; }

const raster::Glyph* QtGlyphSource::glyph(int font_height, char32_t c) {
  Face& f = face(font_height);
  if (const auto known = f.glyphs.find(c); known != f.glyphs.end()) return &known->second.glyph;
  // Drawn alone on white with the painter of the window, origin well inside the scratch image
  // so that overhanging letters are not cut.
  const qreal ratio = device_.devicePixelRatio();
  const int margin = 2 * static_cast<int>(std::ceil(f.font.pixelSize() * ratio)) + 8;
  QImage scratch(3 * margin, 3 * margin, QImage::Format_RGB32);
  scratch.fill(Qt::white);
  scratch.setDevicePixelRatio(ratio);
  const QPoint origin(margin, margin + f.ascent);  // in device pixels
  {
    QPainter painter(&scratch);
    painter.setFont(f.font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(origin) / ratio, text_of({c}));
  }
  int x0 = scratch.width(), y0 = scratch.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < scratch.height(); ++y)
    for (int x = 0; x < scratch.width(); ++x)
      if (scratch.pixel(x, y) != qRgb(255, 255, 255)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  StoredGlyph& stored = f.glyphs[c];
  raster::Glyph& g = stored.glyph;
  g.advance = sixty_fourths(QFontMetricsF(f.font, &device_).horizontalAdvance(text_of({c})) *
                            device_.devicePixelRatio());
  if (x1 >= 0) {
    g.left = x0 - origin.x();
    g.top = y0 - origin.y();
    g.width = x1 - x0 + 1;
    g.height = y1 - y0 + 1;
    const int row_bytes = (g.width + 7) / 8;
    stored.bits.assign(static_cast<std::size_t>(row_bytes) * static_cast<std::size_t>(g.height), 0);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (scratch.pixel(x0 + x, y0 + y) != qRgb(255, 255, 255))
          stored.bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(row_bytes) +
                      static_cast<std::size_t>(x / 8)] |=
              static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
  g.bits = stored.bits.data();
  return &g;
}

int QtGlyphSource::kerning(int font_height, char32_t left, char32_t right) {
  Face& f = face(font_height);
  const std::uint64_t key = std::uint64_t{left} << 32 | right;
  if (const auto known = f.kerning.find(key); known != f.kerning.end()) return known->second;
  const QFontMetricsF metrics(f.font, &device_);
  const qreal ratio = device_.devicePixelRatio();
  const int pair = sixty_fourths(metrics.horizontalAdvance(text_of({left, right})) * ratio);
  const int alone = sixty_fourths(metrics.horizontalAdvance(text_of({left})) * ratio) +
                    sixty_fourths(metrics.horizontalAdvance(text_of({right})) * ratio);
  return f.kerning[key] = pair - alone;
}

// Font.Height < 0 is the character height, i.e. the pixel size; Font.Height > 0 the whole
// character cell: the largest pixel size whose ascent + descent does not exceed it.
QtGlyphSource::Face& QtGlyphSource::face(int font_height) {
  if (const auto made = faces_.find(font_height); made != faces_.end()) return made->second;
  QFont font = font_of(drawing_face(font_height));
  const auto cell_height = [&](int pixel_size) {
    font.setPixelSize(pixel_size);
    const QFontMetrics metrics(font, &device_);
    return metrics.ascent() + metrics.descent();
  };
  if (font_height < 0) {
    font.setPixelSize(-font_height);
  } else {
    int size = font_height;
    while (size > 1 && cell_height(size) > font_height) --size;
    font.setPixelSize(size);
  }
  Face& f = faces_[font_height];
  f.font = font;
  const qreal ratio = device_.devicePixelRatio();
  f.ascent = ratio == 1.0
                 ? QFontMetrics(font, &device_).ascent()
                 : static_cast<int>(std::nearbyint(QFontMetricsF(font, &device_).ascent() * ratio));
  return f;
}

}  // namespace kalderino
