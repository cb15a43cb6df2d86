// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/window_logic.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "model/catalogue.h"
#include "model/number_text.h"
#include "views/caption_strip.h"
#include "views/function_view.h"
#include "window_logic/controls.h"

namespace kalderino {

// Turns the use of a control into a change of the shared state and then into a picture on the
// canvas. Most handlers change state_, call prepare() to recompute model_ and the strip's text,
// and end in draw_view(). That order matters, because draw_view() computes no coefficients: it
// draws what the last prepare() left. Two members remember a view: state_.anzeige decides what
// alpha_change() draws, while shown_ is the view last drawn, which redraw(), setting() and the
// text methods read.
WindowLogic::WindowLogic(Canvas& canvas, std::string decimal_separator)
    : canvas_(canvas), decimal_separator_(std::move(decimal_separator)) {}

void WindowLogic::Form_create() {
  // hg_weiss set means scheme 0, otherwise 1. The pen colour below is taken from palette_, so the
  // scheme comes first.
  apply_scheme(state_.hg_weiss ? 0 : 1, state_, palette_, canvas_);
  canvas_.Pen.Color = palette_.farbe_vg;
  init_on_create(state_);
  set_bfkt_caption(" ( phi )");
  prepare();
  draw_view(View::function);
  set_info_caption();
  state_.anzeige = View::function;
}

// Leaves anzeige alone, so the next scroll draws the view recorded there, not necessarily the
// function view.
void WindowLogic::Form_active() {
  prepare();
  draw_view(View::function);
}

// The caption strip belongs to the preparation, not to the function view: whatever view is
// drawn next, the strip names the angle and n it shows.
void WindowLogic::prepare() {
  // The caption is built from model_; computed afterwards, the strip would show the values of the
  // previous setting.
  fkt_berechnen(model_, state_, state_.fktnr);
  fkt_text_ = function_caption(state_, model_, state_.fktnr);
}

void WindowLogic::draw_view(View view) {
  view_row(view).draw(canvas_, {state_, model_, palette_, decimal_separator_});
  // Drawn last, because the strip lies over the view.
  draw_caption_strip(canvas_, fkt_text_);
  shown_ = view;
}

void WindowLogic::set_bfkt_caption(const char* suffix) {
  bfkt_caption_ = tr("Darstellung der periodischen Funktion  F") + int_text(state_.fktnr) + suffix;
}

void WindowLogic::set_info_caption() { info_caption_ = current_flow(state_); }

void WindowLogic::Fkt_zeichnen() {
  state_.anzeige = View::function;
  prepare();
  draw_view(View::function);
}

void WindowLogic::Bfktnr_zurClick() {
  // Has to come before the captions and prepare(), which read the new fktnr.
  fktnr_zur(state_);
  set_info_caption();
  set_bfkt_caption(" ( t )");
  prepare();
  draw_view(View::function);
}

void WindowLogic::Bfktnr_vorClick() {
  fktnr_vor(state_);
  set_bfkt_caption(" ( phi )");
  set_info_caption();
  prepare();
  draw_view(View::function);
}

void WindowLogic::Bsummind_minClick() {
  summind_min(state_);
  prepare();
  draw_view(View::function);
}

void WindowLogic::Bsummind_pluClick() {
  summind_plu(state_);
  prepare();
  draw_view(View::function);
}

void WindowLogic::ReinzelClick(int item) {
  select_einzel(state_, item);
  prepare();
  draw_view(View::function);
}

void WindowLogic::RbuntClick(int item) {
  apply_scheme(item, state_, palette_, canvas_);
  prepare();
  draw_view(View::function);
}

void WindowLogic::Bger_ungerClick() { show_view<View::even_odd>(); }

void WindowLogic::BspekClick() {
  // Opening the spectrum goes back to the cos and sin form, whichever form was chosen before.
  set_form(state_, SpectrumForm::cos_sin);
  prepare();
  draw_view(View::spectrum);
  state_.anzeige = View::spectrum;
}

// The form buttons redraw from the last preparation: every change of function, angle or n
// has already brought the coefficients up to date.
void WindowLogic::set_form_and_redraw(SpectrumForm form) {
  set_form(state_, form);
  draw_view(View::spectrum);
}

void WindowLogic::Bre_cosClick() { set_form_and_redraw(SpectrumForm::cos_sin); }
void WindowLogic::Bre_phiClick() { set_form_and_redraw(SpectrumForm::amplitude_phase); }
void WindowLogic::Bko_reClick() { set_form_and_redraw(SpectrumForm::re_im); }
void WindowLogic::Bko_phiClick() { set_form_and_redraw(SpectrumForm::magnitude_phase); }

void WindowLogic::alpha_change(int position) {
  set_position(state_, position);
  set_info_caption();
  prepare();
  // Takes the recorded view, not the shown one: after n is changed in the spectrum the function
  // view is on the canvas, and the next scroll brings the spectrum back.
  draw_view(state_.anzeige);
}

int WindowLogic::play_step(double now_ms) {
  const AnglePlay::Step step = play_.step(state_.position, now_ms);
  alpha_change(step.position);
  return step.wait_ms;
}

void WindowLogic::open(const Setting& setting) {
  // Replaces the whole state, so it must precede the steps that adjust it.
  state_ = chosen_state(setting.function, setting.alpha, setting.n, setting.harmonics);
  apply_scheme(setting.scheme, state_, palette_, canvas_);
  canvas_.Pen.Color = palette_.farbe_vg;
  set_form(state_, setting.form);
  set_bfkt_caption(" ( phi )");
  // Must be set before alpha_change(), which draws the view it finds here.
  state_.anzeige = setting.view;
  alpha_change(setting.alpha);  // the information line, the preparation and the view
}

namespace {

// Keeps only the texts a view draws, in drawing order, but for its table's: the picture's texts
// for its words.
class TextCanvas final : public Canvas {
 public:
  std::vector<std::string> texts;

  // A refresh starts the picture anew, so texts collected before it are dropped.
  void Refresh() override { texts.clear(); }
  void Rectangle(int, int, int, int) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void TextOut(int, int, std::string_view text) override { texts.emplace_back(text); }
  void TableTextOut(int, int, std::string_view) override {}
  void Polyline(std::span<const TPoint>) override {}
};

}  // namespace

// Runs the shown view's drawing again on a canvas that only collects texts, so canvas_ stays
// untouched. The caption strip is not among the texts, as draw_view() is bypassed.
PictureWords WindowLogic::picture_words() const {
  const ViewInput in{state_, model_, palette_, decimal_separator_};
  TextCanvas drawn;
  view_row(shown_).draw(drawn, in);
  return kalderino::picture_words(in, shown_, drawn.texts);
}

WindowLogic::Settled WindowLogic::settled() {
  PictureWords now = picture_words();
  // Needs the previous words, so said_ is overwritten only afterwards; the first call has none and
  // passes null.
  std::string text = announcement(said_ ? &*said_ : nullptr, now);
  said_ = now;
  return {std::move(now), std::move(text)};
}

std::string WindowLogic::spoken_name(const Control& control) const {
  std::string name = tr(control.spoken_name);
  if (control.function_step != nullptr) {
    // The step runs on a copy, which tells where the button leads without changing the function
    // shown.
    ProgramState next = state_;
    control.function_step(next);
    name += tr(", zeigt F") + int_text(next.fktnr) + tr(", gezeigt: F") + int_text(state_.fktnr);
  }
  return name;
}

std::string WindowLogic::numbers_text() const {
  return view_row(shown_).numbers({state_, model_, palette_, decimal_separator_});
}

std::optional<ReaderTable> WindowLogic::table() const {
  const auto table = view_row(shown_).table;
  if (table == nullptr) return std::nullopt;
  return table({state_, model_, palette_, decimal_separator_});
}

void WindowLogic::redraw() { draw_view(shown_); }

Setting WindowLogic::setting() const {
  // The order must match the fields of Setting. shown_ is used instead of anzeige, so the setting
  // names what is on the canvas.
  return {state_.fktnr,     state_.position, state_.summind,
          state_.einzel,    shown_,          spectrum_form(state_.form_cos, state_.form_reell),
          state_.rbunt_item};
}

void draw_picture(Canvas& c, const Setting& setting, std::string_view decimal_separator) {
  WindowLogic(c, std::string(decimal_separator)).open(setting);
}

}  // namespace kalderino
