// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "model/picture_names.h"
#include "model/real.h"

namespace kalderino {

// What the user has chosen. The window's handlers change it only through the rules below,
// so every reader can rely on fktnr in 1..2, summind in -1..30 and alpha matching position.
struct ProgramState {
  int fktnr = 2;
  std::array<std::uint8_t, 3> fkttyp{0, 0, 0};  // indexed 1..2; filled when the window is created
  int summind = -1;
  Real alpha = 0.0L;
  bool einzel = false;
  bool form_cos = true;
  bool form_reell = true;
  bool hg_weiss = true;
  View anzeige{};  // the view the last view button chose; at first the function view

  // Held by controls of the window; kept here so the model and the views see the one position.
  int position = 0;      // SB_alpha, whole degrees 0..180
  int reinzel_item = 1;  // 0 "ja", 1 "nein"
  int rbunt_item = 0;    // colour scheme 0..2
};

inline constexpr int kMaxPosition = 180;
inline constexpr int kFunctions = 2;     // fktnr is 1..kFunctions
inline constexpr int kMinSummind = -1;  // no partial sum

// Window creation: the fixed mapping of function numbers to waveform types.
void init_on_create(ProgramState& s);

void fktnr_zur(ProgramState& s);    // "<--"
void fktnr_vor(ProgramState& s);    // "-->"
void summind_min(ProgramState& s);  // "n : = n - 1"
void summind_plu(ProgramState& s);  // "n : = n + 1"
void set_position(ProgramState& s, int position);
void select_einzel(ProgramState& s, int item);
void select_scheme(ProgramState& s, int item);
void set_form(ProgramState& s, SpectrumForm form);

// The state the window reaches when the user picks function, firing angle, n and whether the
// single harmonics are shown, starting from a fresh window.
ProgramState chosen_state(int function, int alpha_deg, int n, bool harmonics);

}  // namespace kalderino
