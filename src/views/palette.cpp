#include "views/palette.h"

namespace kalderino {

const Palette& scheme(int) {
  static const Palette p{};
  return p;
}
void apply_scheme(int, ProgramState&, Palette&, Canvas&) {}

}  // namespace kalderino
