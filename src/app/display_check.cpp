// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

#include "model/escaped_text.h"

namespace kalderino {

namespace {

// Unset and empty variables both come back as "", so every later test needs only empty().
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Where a Wayland client connects: the name in the runtime folder, or an absolute path.
std::string wayland_path(const DisplayEnvironment& env) {
  // An empty name becomes "wayland-0", which also means front() below has a character to look at.
  // An empty return value stands for a relative name without a runtime folder; the constructor
  // words its message by it.
  std::string name = env.wayland_display.empty() ? "wayland-0" : env.wayland_display;
  if (name.front() == '/') return name;
  if (env.runtime_dir.empty()) return "";
  return env.runtime_dir + "/" + name;
}

bool wayland_reachable(const DisplayEnvironment& env) {
  // With a connection already handed over there is no path to try, so this counts as reachable
  // untested.
  if (!env.wayland_socket.empty()) return true;
  const std::string path = wayland_path(env);
  sockaddr_un address{};
  // The path has to fit sun_path together with its terminating null, which the memcpy below copies
  // as the extra byte. A path exactly as long as the array is refused too.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  // Only the connection is tried, with no Wayland message sent: it succeeds when something listens
  // on the socket. A stale socket file whose compositor has gone fails here.
  const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

// A value as the user can read it in one line, in quotes.
std::string shown(std::string_view value) { return "'" + printable(shortened(value)) + "'"; }

// A scale factor read as Qt reads it (a decimal number, blanks around it allowed) that lies in
// the range the window accepts.
bool acceptable_factor(std::string_view value) {
  const std::size_t first = value.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string_view::npos) return false;
  // The blanks and one plus sign are taken off by hand because std::from_chars accepts neither: "
  // +1.5 " becomes "+1.5 ", then "+1.5", then "1.5".
  std::string_view number = value.substr(first);
  number = number.substr(0, number.find_last_not_of(" \t\n\v\f\r") + 1);
  if (number.starts_with('+')) number.remove_prefix(1);
  double factor = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), factor);
  // The number must use up the whole text, so "2x" and "1,5" fail although they begin with a valid
  // number. Both limits are accepted; "nan" parses but fails the comparisons, and "inf" lies above
  // the upper one.
  return error == std::errc() && end == number.data() + number.size() &&
         factor >= kLowestScaleFactor && factor <= kHighestScaleFactor;
}

std::string range_problem(std::string_view variable, std::string_view what, std::string_view value,
                          std::string_view whose) {
  // For QT_SCALE_FACTOR and the value 9 the line reads: kalderino: QT_SCALE_FACTOR must be a
  // number between 0.5 and 4, not '9'; leave it unset for the screen's own scale.
  std::ostringstream range;
  range << "kalderino: " << variable << " must " << what << " between " << kLowestScaleFactor
        << " and " << kHighestScaleFactor << ", not " << shown(value) << "; leave it unset for the "
        << whose << " own scale.";
  return range.str();
}

// QT_SCALE_FACTOR: unset or empty leaves the screen's own scale.
std::optional<std::string> scale_factor_problem(std::string_view value) {
  if (value.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos || acceptable_factor(value))
    return std::nullopt;
  return range_problem("QT_SCALE_FACTOR", "be a number", value, "screen's");
}

// QT_SCREEN_SCALE_FACTORS: factors separated by ';', each alone (for the screens in turn) or
// after a screen's name and '='.
std::optional<std::string> screen_scale_factors_problem(std::string_view list) {
  while (!list.empty()) {
    const std::string_view entry = list.substr(0, list.find(';'));
    // The last entry has no ';' after it, so the length is capped at what is left. "1;DP-1=2"
    // gives "1", then "DP-1=2", whose 6 characters empty the list.
    list.remove_prefix(std::min(list.size(), entry.size() + 1));
    // The last '=' is the one that counts, so a screen name may contain one itself. An entry that
    // begins with its only '=' is tested whole and refused.
    const std::size_t equals = entry.rfind('=');
    const std::string_view factor =
        equals == std::string_view::npos || equals == 0 ? entry : entry.substr(equals + 1);
    // Empty entries, as in "1;;2", are passed over. The first bad entry ends the search and is
    // shown with its screen name.
    if (!entry.empty() && !acceptable_factor(factor))
      return range_problem("QT_SCREEN_SCALE_FACTORS", "list numbers (alone or after NAME=)", entry,
                           "screens'");
  }
  return std::nullopt;
}

// The platform names in the order Qt tries them, without their ":option" parts and in lower
// case, as Qt looks them up.
std::vector<std::string> platforms(const DisplayEnvironment& env) {
  if (env.qpa_platform.empty()) {
    // X11 stays as the second choice, for a session where the Wayland display does not answer.
    if (!env.wayland_display.empty() || env.session_type == "wayland") return {"wayland", "xcb"};
    return {"xcb"};
  }
  std::vector<std::string> names;
  std::string_view list = env.qpa_platform;
  while (!list.empty()) {
    const std::string_view entry = list.substr(0, list.find(';'));
    list.remove_prefix(std::min(list.size(), entry.size() + 1));
    std::string name(entry.substr(0, entry.find(':')));
    // The unsigned char parameter matters: std::tolower is undefined for a negative char, which a
    // byte above 127 can be.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    // A non-empty list gives at least one name, possibly an empty one, which the constructor then
    // counts as unknown.
    names.push_back(name);
  }
  return names;
}

}  // namespace

std::optional<std::string> screen_ratio_problem(std::string_view screen, double ratio) {
  // Asked as "inside the range" rather than "outside", so that a ratio that is not a number is
  // reported too.
  if (ratio >= kLowestScaleFactor && ratio <= kHighestScaleFactor) return std::nullopt;
  std::ostringstream problem;
  problem << "kalderino: the screen " << shown(screen) << " has a device pixel ratio of " << ratio
          << ", which must lie between " << kLowestScaleFactor << " and " << kHighestScaleFactor
          << "; check QT_FONT_DPI and the X resource Xft.dpi.";
  return problem.str();
}

DisplayEnvironment display_environment(int argc, const char* const* argv) {
  // The initialisers follow the member order of DisplayEnvironment; platform_source is left out
  // and keeps its default until -platform changes it.
  DisplayEnvironment env{variable("QT_QPA_PLATFORM"), variable("DISPLAY"),
                         variable("WAYLAND_DISPLAY"), variable("WAYLAND_SOCKET"),
                         variable("XDG_RUNTIME_DIR"), variable("XDG_SESSION_TYPE"),
                         variable("QT_SCALE_FACTOR"), variable("QT_SCREEN_SCALE_FACTORS")};
  // An option counts only with an argument after it, so a final "-platform" is ignored. The ++i
  // below steps over the value, which is then not read as an option; of repeated options the last
  // wins.
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view option = argv[i];
    if (option.starts_with("--")) option.remove_prefix(1);
    if (option == "-platform") {
      env.qpa_platform = argv[++i];
      env.platform_source = "-platform";
    } else if (option == "-display") {
      env.x11_display = argv[++i];
    }
  }
  return env;
}

DisplayCheck::DisplayCheck(const DisplayEnvironment& env) {
  problem_ = scale_factor_problem(env.scale_factor);
  if (!problem_) problem_ = screen_scale_factors_problem(env.screen_scale_factors);
  if (problem_) return;
  std::vector<std::string> tried;
  std::vector<std::string> unknown;
  // The first platform that connects ends the constructor with problem_ empty. Failures are
  // gathered in two lists, from which the message is chosen after the loop.
  for (const std::string& p : platforms(env)) {
    if (p == "xcb") {
      if (x11_reachable(env.x11_display)) return;
      // An empty DISPLAY has no name to report, so it is left out of tried and can lead to the "no
      // display found" message.
      if (!env.x11_display.empty()) tried.push_back("the X11 display " + shown(env.x11_display));
    } else if (p.starts_with("wayland")) {
      if (wayland_reachable(env)) return;
      const std::string path = wayland_path(env);
      tried.push_back(path.empty() ? "the Wayland display " +
                                         shown(env.wayland_display.empty() ? "wayland-0"
                                                                           : env.wayland_display) +
                                         " (XDG_RUNTIME_DIR, where it lives, is not set)"
                                   : "the Wayland display " + shown(path));
    } else if (p == "offscreen" || p == "minimal" || p == "vnc") {
      return;  // a platform without a display of its own: Qt's
    } else {
      unknown.push_back(shown(p));  // not in Qt, or without a screen here (eglfs, linuxfb)
    }
  }
  constexpr std::string_view kWhatToDo = "start it from a desktop session";
  // A display that was named but did not answer takes precedence over unknown platform names,
  // which are then not mentioned.
  if (!tried.empty()) {
    std::string names;
    for (const std::string& t : tried) names += (names.empty() ? "" : " nor ") + t;
    problem_ = "kalderino: cannot reach " + names + "; " + std::string(kWhatToDo) +
               ", or set DISPLAY or WAYLAND_DISPLAY to a running one.";
  } else if (!unknown.empty()) {
    std::string names;
    for (const std::string& u : unknown) names += (names.empty() ? "" : ", ") + u;
    problem_ = "kalderino: no display: " + env.platform_source +
               " names no platform this window runs on (" + names +
               "); use xcb or wayland, or leave it " +
               (env.platform_source == "-platform" ? "out." : "unset.");
  } else {
    // Left for the case where xcb was the only platform tried and DISPLAY is empty; every other
    // name returns or adds to one of the lists.
    problem_ = "kalderino: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); " +
               std::string(kWhatToDo) + ".";
  }
}

DisplayCheck::~DisplayCheck() {
  if (x11_ != nullptr) xcb_disconnect(x11_);
}

// The full handshake, authorisation included, as the X11 platform does it.
bool DisplayCheck::x11_reachable(const std::string& display) {
  // Given null, xcb reads DISPLAY itself. xcb_connect does not return null on failure but a
  // connection in an error state, which still has to be released with xcb_disconnect.
  xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
  if (xcb_connection_has_error(c) != 0) {
    xcb_disconnect(c);
    return false;
  }
  // From here the destructor owns the connection. The constructor returns at once on success, so
  // an earlier one is never overwritten.
  x11_ = c;
  return true;
}

}  // namespace kalderino
