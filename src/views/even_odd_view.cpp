#include "views/even_odd_view.h"

namespace kalderino {

void ger_unger_zeichnen(Canvas& c, const ProgramState&, const Palette&, int) { c.Refresh(); }

}  // namespace kalderino
