// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/catalogue.h"
#include "model/fourier.h"
#include "model/program_state.h"
#include "window_logic/view_table.h"

namespace kalderino {

// How long the controls must rest before a screen reader hears of the new picture: a drag
// through the scroll bar changes it at every degree, and only where it comes to rest counts.
inline constexpr int kSettleMilliseconds = 500;

// The firing angle in words, "90 Grad", as a screen reader says the scroll bar's value.
std::string angle_text(int position);

// The picture on screen in words, for those who cannot see it, every text as a speech
// synthesizer should say it (spoken() of model/number_text.h).
struct PictureWords {
  std::string view;   // which picture: "Linien-Spektrum von F2, reelle Form: Betrag und Phase"
  std::string title;  // the waveform's title as the caption strip shows it
  // What a change of the controls changes: "Zündwinkel 90 Grad, n gleich 5, k2 gleich 53,6
  // Prozent, F2 eff gleich 0,5000", k and F eff as the caption strip shows them.
  std::string state;
  // What the curves do (the view's row of kViews says it), then the texts drawn in the picture.
  std::string description;

  std::string name() const { return view + ": " + title + ", " + state; }
};

// What a screen reader announces once the controls have settled, after `said` was announced
// last (nullptr before the first): the new state, with the view first where that changed or
// nothing was said yet; nothing where neither changed.
std::string announcement(const PictureWords* said, const PictureWords& now);

// `drawn` holds the texts the view drew, in drawing order, without its table's (a table of its
// own for a reader: ViewRow::table).
PictureWords picture_words(const ViewInput& in, View view, std::span<const std::string> drawn);

}  // namespace kalderino
