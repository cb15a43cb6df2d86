// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "model/fourier.h"
#include "model/program_state.h"
#include "views/canvas.h"
#include "views/palette.h"
#include "views/spectrum_view.h"
#include "window_logic/angle_play.h"
#include "window_logic/link.h"
#include "window_logic/picture_text.h"
#include "window_logic/view_table.h"

namespace kalderino {

struct Control;

// What the window does when a control is used, without the widgets: the state change, the
// texts of Bfkt, L_Info and the caption strip, the preparation and which view is drawn onto
// the canvas. The desktop window and the web page both turn their clicks into these calls and
// copy the texts into their labels, so both behave alike.
//
// Every drawing is the whole picture: the view, and the caption strip over it at the top left
// (views/caption_strip.h), the same on every surface: the window's backing image, the page's
// pixels, the exporter's PNG, SVG and PDF.
class WindowLogic {
 public:
  // The canvas must outlive the logic. decimal_separator is the user's, for the phase column.
  WindowLogic(Canvas& canvas, std::string decimal_separator);

  const ProgramState& state() const { return state_; }

  const std::string& bfkt_caption() const { return bfkt_caption_; }
  const std::string& info_caption() const { return info_caption_; }
  // L_Fkt_text: title, distortion factor and RMS value of the last preparation.
  const std::string& fkt_text() const { return fkt_text_; }

  void Form_create();
  void Form_active();
  void Fkt_zeichnen();
  void Bfktnr_zurClick();
  void Bfktnr_vorClick();
  void Bsummind_minClick();
  void Bsummind_pluClick();
  void ReinzelClick(int item);
  void RbuntClick(int item);
  void Bger_ungerClick();
  void BspekClick();
  void Bre_cosClick();
  void Bre_phiClick();
  void Bko_reClick();
  void Bko_phiClick();
  void alpha_change(int position);
  // The firing angle in motion (angle_play.h), as the scroll bar would move it: a shell starts
  // it and calls play_step whenever the wait it was given is over; both give the next wait in
  // milliseconds on the shell's clock.
  int play_start(double now_ms) { return play_.start(now_ms); }
  int play_step(double now_ms);
  // The handler of a view's button that draws the view from a fresh preparation and records it
  // in anzeige, as Bger_unger does: a new view's button takes &WindowLogic::show_view<View::...>.
  template <View view>
  void show_view() {
    prepare();
    draw_view(view);
    state_.anzeige = view;
  }

  // Brings about the setting as a fresh window would reach it (the exporter's picture of the
  // same options) and draws its view.
  void open(const Setting& setting);
  // The picture on the canvas as a link names it.
  Setting setting() const;
  // The picture on the canvas in words, and its numbers as text for the clipboard.
  PictureWords picture_words() const;
  // Once the controls have rested kSettleMilliseconds: the picture in words, and what a screen
  // reader announces of it after what this call gave last (see announcement()).
  struct Settled {
    PictureWords words;
    std::string announcement;
  };
  Settled settled();
  std::string numbers_text() const;
  // What a screen reader says for the control: its spoken name, the function buttons with
  // the function they show and the one shown.
  std::string spoken_name(const Control& control) const;
  // The table of the shown view, if it prints one, as its texts.
  std::optional<ReaderTable> table() const;

  // The picture that is shown, drawn once more from the last preparation: for a canvas that
  // draws on a new surface, such as a backing image at another device pixel ratio.
  void redraw();

 private:
  void prepare();
  // Draws the picture: the view, and the caption strip over it.
  void draw_view(View view);
  void set_form_and_redraw(SpectrumForm form);
  void set_bfkt_caption(const char* suffix);
  void set_info_caption();

  Canvas& canvas_;
  std::string decimal_separator_;
  ProgramState state_;
  FourierModel model_;
  Palette palette_;
  AnglePlay play_;
  // The view on the canvas. It differs from anzeige after a button that always draws the
  // function view, such as "n : = n + 1" in the spectrum view.
  View shown_{};
  std::string bfkt_caption_;
  std::string info_caption_;
  std::string fkt_text_;
  std::optional<PictureWords> said_;  // the picture as settled() last found it
};

// The picture of a setting, the window's drawing area with its caption strip as a fresh window
// opened on the setting shows it (WindowLogic::open), on a canvas of the picture's size
// (views/window_size.h): the exporter's picture, and the one the tests hold every shell to.
void draw_picture(Canvas& c, const Setting& setting, std::string_view decimal_separator);

}  // namespace kalderino
