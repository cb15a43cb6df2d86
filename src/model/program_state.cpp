// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/program_state.h"

namespace kalderino {

// Must run before fkt_berechnen: a type still at 0 is not 1, so function 1 would be computed as
// bipolar.
void init_on_create(ProgramState& s) {
  s.fkttyp[1] = 1;
  s.fkttyp[2] = 2;
}

void fktnr_zur(ProgramState& s) {
  s.fktnr -= 1;
  if (s.fktnr == 0) s.fktnr = kFunctions;
}

void fktnr_vor(ProgramState& s) {
  s.fktnr += 1;
  if (s.fktnr > kFunctions) s.fktnr = 1;
}

void summind_min(ProgramState& s) {
  s.summind -= 1;
  // Stops at the end instead of wrapping; at -1 fkt_berechnen sums nothing.
  if (s.summind < kMinSummind) s.summind = kMinSummind;
}

void summind_plu(ProgramState& s) {
  s.summind += 1;
  if (s.summind > kMaxHarmonic) s.summind = kMaxHarmonic;
}

// Sets both together: the 180-degree tests read position, the formulas alpha.
void set_position(ProgramState& s, int position) {
  s.position = position;
  // Integer to extended first, then times pi, then divided by 180: the order fixes the last bit.
  s.alpha = static_cast<Real>(position) * kPi / 180.0L;
}

void select_einzel(ProgramState& s, int item) {
  s.reinzel_item = item;
  s.einzel = item == 0;
}

// function, alpha_deg and n are stored unchecked, so the caller keeps them within 1..2, 0..180 and
// -1..30.
ProgramState chosen_state(int function, int alpha_deg, int n, bool harmonics) {
  ProgramState s;
  init_on_create(s);
  s.fktnr = function;
  set_position(s, alpha_deg);
  s.summind = n;
  select_einzel(s, harmonics ? 0 : 1);
  return s;
}

void select_scheme(ProgramState& s, int item) {
  s.rbunt_item = item;
  // Schemes 0 and 2 both set the flag; only 1 clears it.
  s.hg_weiss = item != 1;
}

void set_form(ProgramState& s, SpectrumForm form) {
  s.form_cos = form_cos_of(form);
  s.form_reell = form_reell_of(form);
}

}  // namespace kalderino
