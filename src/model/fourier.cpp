#include "model/fourier.h"

namespace kalderino {

void fkt_berechnen(FourierModel&, const ProgramState&, int) {}
void harm_berechnen(FourierModel&, const ProgramState&, int, int) {}
void koeff_umrechnen(FourierModel&, int) {}

}  // namespace kalderino
