// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace kalderino {

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Where a Wayland client connects: the name in the runtime folder, or an absolute path.
std::string wayland_path(const DisplayEnvironment& env) {
  std::string name = env.wayland_display.empty() ? "wayland-0" : env.wayland_display;
  if (name.front() == '/') return name;
  if (env.runtime_dir.empty()) return "";
  return env.runtime_dir + "/" + name;
}

bool wayland_reachable(const DisplayEnvironment& env) {
  if (!env.wayland_socket.empty()) return true;
  const std::string path = wayland_path(env);
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

// The platform names in the order Qt tries them, without their ":option" parts.
std::vector<std::string> platforms(const DisplayEnvironment& env) {
  if (env.qpa_platform.empty()) {
    if (!env.wayland_display.empty() || env.session_type == "wayland") return {"wayland", "xcb"};
    return {"xcb"};
  }
  std::vector<std::string> names;
  std::string_view list = env.qpa_platform;
  while (!list.empty()) {
    const std::string_view entry = list.substr(0, list.find(';'));
    list.remove_prefix(std::min(list.size(), entry.size() + 1));
    names.emplace_back(entry.substr(0, entry.find(':')));
  }
  return names;
}

}  // namespace

DisplayEnvironment display_environment() {
  return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"),         variable("WAYLAND_DISPLAY"),
          variable("WAYLAND_SOCKET"),  variable("XDG_RUNTIME_DIR"), variable("XDG_SESSION_TYPE")};
}

DisplayCheck::DisplayCheck(const DisplayEnvironment& env) {
  std::vector<std::string> tried;
  for (const std::string& p : platforms(env)) {
    if (p == "xcb") {
      if (x11_reachable(env.x11_display)) return;
      if (!env.x11_display.empty()) tried.push_back("the X11 display '" + env.x11_display + "'");
    } else if (p.starts_with("wayland")) {
      if (wayland_reachable(env)) return;
      const std::string path = wayland_path(env);
      if (!env.wayland_display.empty() || !path.empty())
        tried.push_back("the Wayland display '" + (path.empty() ? env.wayland_display : path) +
                        "'");
    } else {
      return;  // a platform without a display (offscreen, a frame buffer): Qt's own
    }
  }
  constexpr std::string_view kWhatToDo = "start it from a desktop session";
  if (tried.empty()) {
    problem_ = "kalderino: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); " +
               std::string(kWhatToDo) + ".";
    return;
  }
  std::string names;
  for (const std::string& t : tried) names += (names.empty() ? "" : " nor ") + t;
  problem_ = "kalderino: cannot reach " + names + "; " + std::string(kWhatToDo) +
             ", or set DISPLAY or WAYLAND_DISPLAY to a running one.";
}

DisplayCheck::~DisplayCheck() {
  if (x11_ != nullptr) xcb_disconnect(x11_);
}

// The full handshake, authorisation included, as the X11 platform does it.
bool DisplayCheck::x11_reachable(const std::string& display) {
  xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
  if (xcb_connection_has_error(c) != 0) {
    xcb_disconnect(c);
    return false;
  }
  x11_ = c;
  return true;
}

}  // namespace kalderino
