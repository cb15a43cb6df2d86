// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "export/export_args.h"
#include "model/fourier.h"
#include "model/program_state.h"
#include "views/canvas.h"
#include "views/palette.h"
#include "views/window_size.h"

namespace kalderino {

// What a picture is drawn from: the state the request brings about and its preparation.
struct PreparedPicture {
  ProgramState state;
  Palette palette;
  FourierModel model;
};

// Brings about the window's state for the request, as its handlers would from a fresh start,
// gives the canvas the request's colour scheme and prepares the model.
void prepare_picture(Canvas& c, const PictureRequest& r, PreparedPicture& p);

// Draws the view of a prepared picture with the caption strip over it. decimal_separator is
// the user's, for the phase column of the spectrum table.
void draw_prepared(Canvas& c, const PictureRequest& r, PreparedPicture& p,
                   std::string_view decimal_separator);

// prepare_picture, then draw_prepared.
void draw_picture(Canvas& c, const PictureRequest& r, std::string_view decimal_separator);

// Writes the picture in r.format (a PNG at r.scale) to r.output through write_output. Returns the
// reason of a failure; then no file is left behind.
std::optional<std::string> write_picture(const PictureRequest& r);

// The reason given when a picture at `scale` does not fit into memory.
std::string not_enough_memory(double scale);

// The characteristic curves of the request's function, or of both, in the colours of scheme 0.
void draw_sweep_picture(Canvas& c, const SweepRequest& r);

// Writes them in the format of r.picture to r.output through write_output; as write_picture.
std::optional<std::string> write_sweep_picture(const SweepRequest& r);

}  // namespace kalderino
