// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "model/catalogue.h"
#include "model/fourier.h"
#include "model/program_state.h"
#include "window_logic/view_table.h"

namespace kalderino {

// The firing angle in words, "90 Grad", as a screen reader says the scroll bar's value.
std::string angle_text(int position);

// The picture on screen in words, for those who cannot see it.
struct PictureWords {
  std::string view;   // which picture: "Linien-Spektrum von F2, reelle Form: Betrag und Phase"
  std::string title;  // the waveform's title as the caption strip shows it
  // What a change of the controls changes: "Zündwinkel 90 Grad, n = 5, k2 = 53.6 %,
  // F2 eff = 0.5000", k and F eff as the caption strip shows them.
  std::string state;

  std::string name() const { return view + ": " + title + ", " + state; }
};

PictureWords picture_words(const ProgramState& s, const FourierModel& m, View view);

}  // namespace kalderino
