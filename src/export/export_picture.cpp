// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QSvgGenerator>

#include "export/export_numbers.h"
#include "export/output_file.h"
#include "model/fourier.h"
#include "views/caption_strip.h"
#include "render/painter_canvas.h"
#include "views/even_odd_view.h"
#include "views/function_view.h"
#include "views/palette.h"
#include "views/spectrum_view.h"

namespace kalderino {

namespace {

// Width of the window's backing image. The PNG is drawn at the window's full width and then
// cut, so that not even a text running under the control panel can make a pixel differ.
constexpr int kClientWidth = 1016;

}  // namespace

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
  std::string caption;
  if (r.view == View::function) {
    caption = funktion_zeichnen(c, s, m, palette, s.fktnr);
  } else {
    caption = function_caption(s, m, s.fktnr);
    if (r.view == View::spectrum) {
      set_form(s, r.form_cos, r.form_reell);
      spektrum_zeichnen(c, m, palette, s.form_cos, s.form_reell, decimal_separator);
    } else {
      ger_unger_zeichnen(c, s, palette, s.fktnr);
    }
  }
  draw_caption_strip(c, caption);
}

void draw_picture(Canvas& c, const PictureRequest& r, std::string_view decimal_separator) {
  PreparedPicture p;
  prepare_picture(c, r, p);
  draw_prepared(c, r, p, decimal_separator);
}

std::optional<std::string> write_picture(const PictureRequest& r) {
  const std::string decimal_separator = QLocale::system().decimalPoint().toStdString();
  // The whole picture is made in memory first: the writer needs every byte to know the file
  // is complete before it takes the name.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (r.format == PictureFormat::svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(QStringLiteral("KALDERINO"));
    PainterCanvas canvas(svg, QSize(kPictureWidth, kPictureHeight));
    draw_picture(canvas, r, decimal_separator);
  } else {
    QImage image(kClientWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      PainterCanvas canvas(image);
      draw_picture(canvas, r, decimal_separator);
    }
    if (!image.copy(0, 0, kPictureWidth, kPictureHeight).save(&buffer, "PNG"))
      return std::string("the PNG encoder failed");
  }
  return write_output(r.output,
                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace kalderino
