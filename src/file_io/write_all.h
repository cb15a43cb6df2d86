// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace kalderino {

// Writes every byte to fd, however often write() takes only part of them or is interrupted.
// Returns 0, or the error number of the write that failed; a write that takes nothing counts
// as a full disk (ENOSPC).
int write_all(int fd, std::string_view bytes);

}  // namespace kalderino
