#include "app/tform1.h"

namespace kalderino {

TForm1::TForm1(QWidget* parent) : QWidget(parent) {}

}  // namespace kalderino
