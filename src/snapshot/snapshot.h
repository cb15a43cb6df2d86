#pragma once

namespace kalderino {}  // namespace kalderino
