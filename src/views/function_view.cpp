#include "views/function_view.h"

namespace kalderino {

std::string funktion_zeichnen(Canvas& c, const ProgramState&, const FourierModel&,
                              const Palette&, int) {
  c.Refresh();
  return {};
}

}  // namespace kalderino
