// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace kalderino {

// What decides where the window would appear.
struct DisplayEnvironment {
  std::string qpa_platform;     // QT_QPA_PLATFORM
  std::string x11_display;      // DISPLAY
  std::string wayland_display;  // WAYLAND_DISPLAY
  std::string wayland_socket;   // WAYLAND_SOCKET: a connection handed over by the compositor
  std::string runtime_dir;      // XDG_RUNTIME_DIR
  std::string session_type;     // XDG_SESSION_TYPE
};

DisplayEnvironment display_environment();

// Qt aborts with a core dump when none of the platforms it tries reaches its display. This
// tries the same ones first (the QT_QPA_PLATFORM list, else Wayland in a Wayland session and
// then X11) and returns one line for the user when none connects.
std::optional<std::string> display_problem(const DisplayEnvironment& env);

}  // namespace kalderino
