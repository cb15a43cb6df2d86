// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct xcb_connection_t;

namespace kalderino {

// What decides where the window would appear.
struct DisplayEnvironment {
  std::string qpa_platform;            // QT_QPA_PLATFORM
  std::string x11_display;             // DISPLAY
  std::string wayland_display;         // WAYLAND_DISPLAY
  std::string wayland_socket;          // WAYLAND_SOCKET: a connection handed over by the compositor
  std::string runtime_dir;             // XDG_RUNTIME_DIR
  std::string session_type;            // XDG_SESSION_TYPE
  std::string scale_factor{};          // QT_SCALE_FACTOR
  std::string screen_scale_factors{};  // QT_SCREEN_SCALE_FACTORS
  // Where qpa_platform came from: the variable, or Qt's own option -platform, which wins.
  std::string platform_source = "QT_QPA_PLATFORM";
};

// The range of QT_SCALE_FACTOR the window accepts: above 4 it is wider than an 8K screen, below
// 0.5 its letters are smaller than six pixels.
constexpr double kLowestScaleFactor = 0.5;
constexpr double kHighestScaleFactor = 4;

// The environment with Qt's own options from the command line, which win as in Qt: -platform
// NAME, and -display NAME for X11 (with one dash or two).
DisplayEnvironment display_environment(int argc, const char* const* argv);

// Once Qt has made its screens: one line for the user when a screen's device pixel ratio,
// whatever set it (QT_FONT_DPI, the X resources' DPI, the screen itself), lies outside the range
// QT_SCALE_FACTOR is held to, where the window's picture would take any size.
std::optional<std::string> screen_ratio_problem(std::string_view screen, double ratio);

// Qt aborts with a core dump when none of the platforms it tries reaches its display, and the
// window cannot make its picture at a scale factor out of all measure. This checks the scale
// factors and tries the same platforms first (the QT_QPA_PLATFORM list, its names in lower case
// as Qt reads them, else Wayland in a Wayland session and then X11), and has one line for the
// user when a scale factor is out of range or no platform the window runs on connects.
//
// An X connection that answered is held until the check is destroyed: an X server whose last
// client leaves resets itself, and a connection Qt made in that moment would fail. Destroy the
// check once the application object has made its own connection.
class DisplayCheck {
 public:
  explicit DisplayCheck(const DisplayEnvironment& env);
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;

  const std::optional<std::string>& problem() const { return problem_; }

 private:
  bool x11_reachable(const std::string& display);

  xcb_connection_t* x11_ = nullptr;
  std::optional<std::string> problem_;
};

}  // namespace kalderino
