// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "model/catalogue.h"
#include "model/fourier.h"
#include "model/program_state.h"

namespace kalderino {

// The spectrum's four forms in words, indexed by SpectrumForm, for the picture's name.
inline constexpr std::array<const char*, 4> kFormWords{
    tr_noop("reelle Form: Kosinus- und Sinusanteile"), tr_noop("reelle Form: Betrag und Phase"),
    tr_noop("komplexe Form: Real- und Imaginärteil"), tr_noop("komplexe Form: Betrag und Phase")};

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

// The numbers of the picture as tab-separated lines for a spreadsheet, a header with the units
// first: in the spectrum view n and the table's two quantities, one line per row of the table;
// in the other views function, firing angle, n, k and F eff. Every number has the digits the
// picture prints and the user's decimal separator; where the picture prints no number, the
// cell stays empty.
std::string numbers_text(const ProgramState& s, const FourierModel& m, View view,
                         std::string_view decimal_separator);

}  // namespace kalderino
