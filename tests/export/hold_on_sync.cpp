// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the exporter by the interruption tests. The first fsync() of a run is the one
// of its complete temporary file: it creates the file that KALDERINO_TEST_HOLD names and then
// waits for the signal the test sends, so the signal always comes at that moment.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int fd) {
  if (const char* marker = std::getenv("KALDERINO_TEST_HOLD")) {
    ::close(::open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    for (;;) ::pause();
  }
  using Fsync = int (*)(int);
  static const auto next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  return next(fd);
}
