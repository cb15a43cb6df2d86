// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_io/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace kalderino {

// A size limit or a full disk shows up only on the write after a short one.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace kalderino
