// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_check.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kalderino {
namespace {

// A Unix socket that takes connections as a compositor's does; it never speaks.
class ListeningSocket {
 public:
  explicit ListeningSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ok_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
          listen(fd_, 4) == 0;
  }
  ~ListeningSocket() { close(fd_); }
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;
  bool ok() const { return ok_; }

 private:
  int fd_;
  bool ok_ = false;
};

// No X server answers on this display (the tests' own Xvfb displays are far below).
constexpr const char* kDeadX11 = ":9876";

TEST(DisplayCheck, StartsOnlyWhenAPlatformQtTriesConnects) {
  QTemporaryDir runtime;
  const std::string dir = runtime.path().toStdString();
  const ListeningSocket compositor(dir + "/wayland-7");
  ASSERT_TRUE(compositor.ok());
  const ListeningSocket default_compositor(dir + "/wayland-0");
  ASSERT_TRUE(default_compositor.ok());

  struct Case {
    const char* what;
    DisplayEnvironment env;  // platform, DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, runtime, session
    std::optional<std::string> problem;
  };
  const std::string dead_wayland = "the Wayland display '" + dir + "/wayland-3'";
  const std::vector<Case> cases = {
      {"nothing set",
       {},
       "kalderino: no display found (neither DISPLAY nor WAYLAND_DISPLAY is "
       "set); start it from a desktop session."},
      {"a stale DISPLAY",
       {"", kDeadX11, "", "", dir, ""},
       "kalderino: cannot reach the X11 display ':9876'; start it from a desktop session, or "
       "set DISPLAY or WAYLAND_DISPLAY to a running one."},
      {"a dead Wayland socket, X11 as fall-back dead too",
       {"wayland;xcb", kDeadX11, "wayland-3", "", dir, ""},
       "kalderino: cannot reach " + dead_wayland +
           " nor the X11 display ':9876'; start it from a desktop session, or set DISPLAY or "
           "WAYLAND_DISPLAY to a running one."},
      {"one of the list connects", {"xcb;wayland", kDeadX11, "wayland-7", "", dir, ""}, {}},
      {"Wayland first when WAYLAND_DISPLAY is set", {"", kDeadX11, "wayland-7", "", dir, ""}, {}},
      {"a Wayland session's default socket", {"", "", "", "", dir, "wayland"}, {}},
      {"a socket handed over by the compositor", {"wayland", "", "", "5", "", ""}, {}},
      {"X11 only, though a compositor runs",
       {"xcb", kDeadX11, "wayland-7", "", dir, ""},
       "kalderino: cannot reach the X11 display ':9876'; start it from a desktop session, or "
       "set DISPLAY or WAYLAND_DISPLAY to a running one."},
      {"options after the platform name",
       {"wayland:nodecorations", "", "wayland-3", "", dir, ""},
       "kalderino: cannot reach " + dead_wayland +
           "; start it from a desktop session, or set DISPLAY or WAYLAND_DISPLAY to a running "
           "one."},
      {"a platform without a display", {"offscreen", "", "", "", "", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DisplayCheck(c.env).problem(), c.problem);
  }
}

}  // namespace
}  // namespace kalderino
