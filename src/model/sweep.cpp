// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sweep.h"

#include "model/fourier.h"

namespace kalderino {

// Runs one state and one model through the positions in ascending order, copying each point's
// figures out before the next preparation reuses the same model.
Sweep sweep_of(int nr) {
  ProgramState s;
  init_on_create(s);
  s.fktnr = nr;
  FourierModel m;
  Sweep sweep{nr, "", {}};
  for (int position = 0; position <= kMaxPosition; ++position) {
    // Must come before the preparation, which is handed the position only through `s`.
    set_position(s, position);
    fkt_berechnen(m, s, nr);
    sweep.points[position] = {position,  m.f_eff,       distortion_of(m, s.fkttyp[nr]),
                              m.a_n[0],  m.A_n[1],      m.phi_n[1],
                              m.k_exact, power_of(m, s)};
  }
  // Taken once, as the preparation at kMaxPosition leaves it.
  sweep.titel = m.titel;
  return sweep;
}

}  // namespace kalderino
