// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPdfWriter>
#include <QSize>
#include <QString>
#include <QSvgGenerator>
#include <charconv>
#include <functional>
#include <vector>

#include "export/output_file.h"
#include "model/program_state.h"
#include "model/sweep.h"
#include "render/image_canvas.h"
#include "render/vector_canvas.h"
#include "views/palette.h"
#include "views/sweep_view.h"
#include "views/window_size.h"
#include "window_logic/window_logic.h"

namespace kalderino {

namespace {

// Encodes what `draw` puts on a surface of `size` pixels in `format` and hands the bytes to
// write_output. A PNG has `scale` device pixels to a pixel, as many as the window covers at
// that ratio (device_extent).
std::optional<std::string> write_drawing(const std::string& output, bool force,
                                         PictureFormat format, QSize size, double scale,
                                         const std::function<void(Canvas&)>& draw) {
  // The whole picture is made in memory first: the writer needs every byte to know the file
  // is complete before it takes the name.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == PictureFormat::svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(QStringLiteral("KALDERINO"));
    VectorCanvas canvas(svg, size);
    draw(canvas);
  } else if (format == PictureFormat::pdf) {
    QPdfWriter pdf(&buffer);
    pdf.setTitle(QStringLiteral("KALDERINO"));
    pdf.setCreator(QStringLiteral("KALDERINO"));
    VectorCanvas canvas(pdf, size);
    draw(canvas);
  } else {
    QImage image(device_extent(size.width(), scale), device_extent(size.height(), scale),
                 QImage::Format_RGB32);
    if (image.isNull()) return not_enough_memory(scale);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
      ImageCanvas canvas(image);
      draw(canvas);
    }
    // Encoding in memory can only run out of it. The encoder's library writes its own line
    // to standard error before it gives up; the reason is reported once, by the caller.
    const int standard_error = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    const bool encoded = image.save(&buffer, "PNG");
    if (standard_error >= 0) ::dup2(standard_error, STDERR_FILENO);
    for (const int fd : {null, standard_error})
      if (fd >= 0) ::close(fd);
    if (!encoded) return not_enough_memory(scale);
  }
  return write_output(
      output, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), force);
}

}  // namespace

std::string not_enough_memory(double scale) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, scale).ptr;
  return "not enough memory for a picture at scale " + std::string(text, end);
}

std::optional<std::string> write_picture(const PictureRequest& r) {
  const std::string decimal_separator = system_decimal_separator();
  return write_drawing(r.output, r.force, r.format, QSize(kPictureWidth, kPictureHeight), r.scale,
                       [&](Canvas& c) { draw_picture(c, r.setting, decimal_separator); });
}

void draw_sweep_picture(Canvas& c, const SweepRequest& r) {
  std::vector<Sweep> sweeps;
  for (int nr = 1; nr <= kFunctions; ++nr)
    if (r.function.value_or(nr) == nr) sweeps.push_back(sweep_of(nr));
  const Palette& palette = scheme(0);
  c.WindowColor = palette.background;
  kennlinien_zeichnen(c, palette, sweeps);
}

std::optional<std::string> write_sweep_picture(const SweepRequest& r) {
  return write_drawing(r.output, r.force, r.picture.value_or(PictureFormat::png),
                       QSize(kPictureWidth, kPictureHeight), 1,
                       [&](Canvas& c) { draw_sweep_picture(c, r); });
}

}  // namespace kalderino
