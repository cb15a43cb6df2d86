#include "views/spectrum_view.h"

namespace kalderino {

void spektrum_zeichnen(Canvas& c, const FourierModel&, const Palette&, bool, bool,
                       std::string_view) {
  c.Refresh();
}

}  // namespace kalderino
