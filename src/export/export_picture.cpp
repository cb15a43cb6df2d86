// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QPdfWriter>
#include <QSize>
#include <QString>
#include <QSvgGenerator>
#include <functional>
#include <vector>

#include "export/export_numbers.h"
#include "export/output_file.h"
#include "model/fourier.h"
#include "model/sweep.h"
#include "render/image_canvas.h"
#include "render/vector_canvas.h"
#include "views/caption_strip.h"
#include "views/even_odd_view.h"
#include "views/function_view.h"
#include "views/palette.h"
#include "views/spectrum_view.h"
#include "views/sweep_view.h"
#include "views/window_size.h"

namespace kalderino {

void prepare_picture(Canvas& c, const PictureRequest& r, PreparedPicture& p) {
  p.state = chosen_state(r.function, r.alpha_deg, r.n, r.harmonics);
  p.palette = Palette{};
  apply_scheme(r.scheme, p.state, p.palette, c);
  c.Pen.Color = p.palette.farbe_vg;
  fkt_berechnen(p.model, p.state, p.state.fktnr);
}

void draw_prepared(Canvas& c, const PictureRequest& r, PreparedPicture& p,
                   std::string_view decimal_separator) {
  ProgramState& s = p.state;
  const FourierModel& m = p.model;
  const Palette& palette = p.palette;
  // The caption strip keeps the function view's caption while the other views are shown.
  const std::string caption = function_caption(s, m, s.fktnr);
  if (r.view == View::function) {
    funktion_zeichnen(c, s, m, palette, s.fktnr);
  } else if (r.view == View::spectrum) {
    set_form(s, r.form_cos, r.form_reell);
    spektrum_zeichnen(c, m, palette, s.form_cos, s.form_reell, decimal_separator);
  } else {
    ger_unger_zeichnen(c, s, palette, s.fktnr);
  }
  draw_caption_strip(c, caption);
}

void draw_picture(Canvas& c, const PictureRequest& r, std::string_view decimal_separator) {
  PreparedPicture p;
  prepare_picture(c, r, p);
  draw_prepared(c, r, p, decimal_separator);
}

namespace {

// Encodes what `draw` puts on a surface of `size` pixels in `format` and hands the bytes to
// write_output. A PNG is drawn `draw_width` pixels wide and cut to `size`, at `scale` device
// pixels to a pixel.
std::optional<std::string> write_drawing(const std::string& output, bool force,
                                         PictureFormat format, QSize size, int draw_width,
                                         double scale, const std::function<void(Canvas&)>& draw) {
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
    QImage image(device_extent(draw_width, scale), device_extent(size.height(), scale),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
      ImageCanvas canvas(image);
      draw(canvas);
    }
    image.setDevicePixelRatio(1);
    if (!image.copy(0, 0, device_extent(size.width(), scale), image.height()).save(&buffer, "PNG"))
      return std::string("the PNG encoder failed");
  }
  return write_output(
      output, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), force);
}

}  // namespace

std::optional<std::string> write_picture(const PictureRequest& r) {
  const std::string decimal_separator = QLocale::system().decimalPoint().toStdString();
  // Drawn at the window's full width and then cut, so that not even a text running under the
  // control panel can make a pixel differ.
  return write_drawing(r.output, r.force, r.format, QSize(kPictureWidth, kPictureHeight),
                       kClientWidth, r.scale,
                       [&](Canvas& c) { draw_picture(c, r, decimal_separator); });
}

void draw_sweep_picture(Canvas& c, const SweepRequest& r) {
  std::vector<Sweep> sweeps;
  if (r.function != 2) sweeps.push_back(sweep_of(1));
  if (r.function != 1) sweeps.push_back(sweep_of(2));
  const Palette& palette = scheme(0);
  c.WindowColor = palette.background;
  kennlinien_zeichnen(c, palette, sweeps);
}

std::optional<std::string> write_sweep_picture(const SweepRequest& r) {
  return write_drawing(r.output, r.force, r.picture.value_or(PictureFormat::png),
                       QSize(kSweepWidth, kSweepHeight), kSweepWidth, 1,
                       [&](Canvas& c) { draw_sweep_picture(c, r); });
}

}  // namespace kalderino
