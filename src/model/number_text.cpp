#include "model/number_text.h"

namespace kalderino {

long long round_half_even(Real) { return 0; }
std::string fixed(Real, int, int) { return {}; }
std::string int_text(long long, int) { return {}; }
std::string phase_text(Real, std::string_view) { return {}; }

}  // namespace kalderino
