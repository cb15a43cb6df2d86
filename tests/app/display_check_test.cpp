// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_check.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kalderino {
namespace {

// A Unix socket that takes connections as a compositor's does; it never speaks.
class ListeningSocket {
 public:
  // Only listens and does not accept: the system completes a connection as soon as it is queued,
  // which is enough for a check that just tries to connect. A constructor returns nothing, so
  // success is reported through ok().
  explicit ListeningSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds. The structure was zeroed above, so the
    // path stays terminated; a longer one would be cut, which means the folder's path has to be
    // short.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // listen() is tried only after bind() has succeeded. If socket() failed, fd_ is -1, bind()
    // fails too and ok_ ends up false.
    ok_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
          listen(fd_, 4) == 0;
  }
  ~ListeningSocket() { close(fd_); }
  // A copy would close the same descriptor a second time.
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;
  bool ok() const { return ok_; }

 private:
  int fd_;
  bool ok_ = false;
};

// No X server answers on this display (the tests' own Xvfb displays are far below).
constexpr const char* kDeadX11 = ":9876";

// Tries many environments against two listening sockets, wayland-7 and wayland-0. The display
// :9876 and the socket wayland-3 stand for dead ones, so each case decides by its platform list
// and variables which of them the check may reach.
TEST(DisplayCheck, StartsOnlyWhenAPlatformQtTriesConnects) {
  // Declared before the sockets, so it is destroyed after them and removes the socket files they
  // leave in the folder.
  QTemporaryDir runtime;
  const std::string dir = runtime.path().toStdString();
  const ListeningSocket compositor(dir + "/wayland-7");
  ASSERT_TRUE(compositor.ok());
  // The name expected when WAYLAND_DISPLAY is empty, as in the case of a Wayland session's default
  // socket.
  const ListeningSocket default_compositor(dir + "/wayland-0");
  ASSERT_TRUE(default_compositor.ok());

  struct Case {
    const char* what;
    // An empty string counts as a variable that is not set.
    DisplayEnvironment env;  // platform, DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, runtime, session
    // Empty where the window may start; otherwise the complete message, so any change of wording
    // shows up here.
    std::optional<std::string> problem;
  };
  // No socket of this name is created, so connecting to it fails. The folder's name differs from
  // run to run, which is why the text is put together here.
  const std::string dead_wayland = "the Wayland display '" + dir + "/wayland-3'";
  // A message names just the displays the platform list allows: "xcb" reports X11 alone although
  // wayland-7 listens, and "wayland;xcb" with both dead reports both. The list is split at
  // semicolons without trimming, so " xcb" is an unknown name, and what follows a colon, as in
  // "wayland:nodecorations", does not change the platform.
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
      // Qt looks platform names up in lower case, blanks included.
      {"a name in capitals",
       {"XCB", kDeadX11, "", "", dir, ""},
       "kalderino: cannot reach the X11 display ':9876'; start it from a desktop session, or "
       "set DISPLAY or WAYLAND_DISPLAY to a running one."},
      {"a name in mixed case", {"Wayland", "", "wayland-7", "", dir, ""}, {}},
      {"names Qt has no platform for, or none with a screen here",
       {"x11; xcb;eglfs;linuxfb", kDeadX11, "", "", dir, ""},
       "kalderino: no display: QT_QPA_PLATFORM names no platform this window runs on ('x11', "
       "' xcb', 'eglfs', 'linuxfb'); use xcb or wayland, or leave it unset."},
      {"a control character in the name",
       {"\x1b[31m", "", "", "", "", ""},
       "kalderino: no display: QT_QPA_PLATFORM names no platform this window runs on "
       "('\\x1b[31m'); use xcb or wayland, or leave it unset."},
      // DISPLAY is set, but Wayland is the only platform asked for.
      {"Wayland without its runtime folder",
       {"wayland", ":77", "", "", "", ""},
       "kalderino: cannot reach the Wayland display 'wayland-0' (XDG_RUNTIME_DIR, where it "
       "lives, is not set); start it from a desktop session, or set DISPLAY or WAYLAND_DISPLAY "
       "to a running one."},
  };
  for (const Case& c : cases) {
    // All cases share one comparison, so a failure needs the case's name to be found.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DisplayCheck(c.env).problem(), c.problem);
  }
}

// Both limits belong to the range: 0.5 and 4 pass, 0.49 and 4.01 do not. The whole text has to be
// a number, which rules out "2x" and "1,5", and an empty value counts as unset.
TEST(DisplayCheck, RefusesAScaleFactorOutOfAllMeasure) {
  struct Case {
    std::string value;
    bool accepted;
  };
  // As Qt reads the number: blanks around it and a sign allowed, nothing else.
  const std::vector<Case> cases = {
      {"", true},     {"1", true},      {" 1.5 ", true}, {"+2", true},
      {"0.5", true},  {"4", true},      {"0.49", false}, {"4.01", false},
      {"100", false}, {"0", false},     {"-1", false},   {"nan", false},
      {"inf", false}, {"1e308", false}, {"2x", false},   {"1,5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The offscreen platform needs no display, so a problem reported here can only come from the
    // scale factor.
    DisplayEnvironment env{"offscreen", "", "", "", "", ""};
    env.scale_factor = c.value;
    const auto problem = DisplayCheck(env).problem();
    if (c.accepted) {
      EXPECT_EQ(problem, std::nullopt);
    } else {
      EXPECT_EQ(problem, "kalderino: QT_SCALE_FACTOR must be a number between 0.5 and 4, not '" +
                             c.value + "'; leave it unset for the screen's own scale.");
    }
  }
}

// The screens' own factors: a list, each factor alone or after a screen's name; the first
// entry out of range is named.
TEST(DisplayCheck, RefusesAScreenScaleFactorOutOfAllMeasure) {
  struct Case {
    std::string list;
    // The entry the message must quote, with its screen name if it has one; empty where the list
    // is accepted.
    std::optional<std::string> refused;
  };
  // The empty entry after the last semicolon of "1;2;" is accepted, but a name without a number,
  // "HDMI-1=", and a number after an empty name, "=2", are refused. In "1;nan" only the second
  // entry is quoted.
  const std::vector<Case> cases = {
      {"", {}},
      {"1.5", {}},
      {"1;2;", {}},
      {"HDMI-1=1.25;DP-2=2", {}},
      {"100", "100"},
      {"1;nan", "nan"},
      {"HDMI-1=1;DP-2=0", "DP-2=0"},
      {"HDMI-1=", "HDMI-1="},
      {"=2", "=2"},
      {"HDMI-1=1e308", "HDMI-1=1e308"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    DisplayEnvironment env{"offscreen", "", "", "", "", ""};
    env.screen_scale_factors = c.list;
    const auto problem = DisplayCheck(env).problem();
    // Also guards the message below, which reads *c.refused.
    if (!c.refused) {
      EXPECT_EQ(problem, std::nullopt);
    } else {
      EXPECT_EQ(problem,
                "kalderino: QT_SCREEN_SCALE_FACTORS must list numbers (alone or after NAME=) "
                "between 0.5 and 4, not '" +
                    *c.refused + "'; leave it unset for the screens' own scale.");
    }
  }
}

// Qt takes -platform and X11's -display from the command line over the environment.
// Whatever made a screen's ratio, the window draws only at 0.5 to 4 device pixels per pixel.
TEST(DisplayCheck, RefusesAScreenRatioOutOfAllMeasure) {
  struct Case {
    double ratio;
    const char* shown;  // nullptr where the ratio is accepted
  };
  // The texts also fix how a ratio is printed: 5 without decimals, but 4.0001 in full, so that a
  // value just above the limit does not read as 4.
  const std::vector<Case> cases = {
      {1, nullptr},       {0.5, nullptr},  {4, nullptr},      {1.25, nullptr},
      {5, "5"},           {0.3125, "0.3125"}, {4.0001, "4.0001"}, {52.0833, "52.0833"},
      {0, "0"},           {-1, "-1"},      {std::numeric_limits<double>::infinity(), "inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    const auto problem = screen_ratio_problem("VNC-0", c.ratio);
    // Has to be asked first, since the message below appends c.shown, which must not be null
    // there.
    if (c.shown == nullptr) {
      EXPECT_EQ(problem, std::nullopt);
    } else {
      EXPECT_EQ(problem, std::string("kalderino: the screen 'VNC-0' has a device pixel ratio of ") +
                             c.shown +
                             ", which must lie between 0.5 and 4; check QT_FONT_DPI and the X "
                             "resource Xft.dpi.");
    }
  }
  // A screen's name is the display's to choose.
  EXPECT_EQ(screen_ratio_problem("\x1b[2J", 8), "kalderino: the screen '\\x1b[2J' has a device "
                                                 "pixel ratio of 8, which must lie between 0.5 "
                                                 "and 4; check QT_FONT_DPI and the X resource "
                                                 "Xft.dpi.");
}

TEST(DisplayCheck, QtsOwnOptionsWinOverTheEnvironment) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("DISPLAY", ":0", 1);
  // Mixes one and two dashes, and an option of the program's own that has to be passed over. The
  // last -platform has no value after it, and the earlier "Bogus:option" is expected to stand. The
  // array has no closing null, so the count of 8 passed below must match its entries.
  const char* const argv[] = {"kalderino",    "--lang",   "en",     "--platform",
                              "Bogus:option", "-display", kDeadX11, "-platform"};
  const DisplayEnvironment env = display_environment(8, argv);
  // The environment belongs to the whole process, so both variables go as soon as they have been
  // read. The second command line below then has to supply its platform and display itself.
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  EXPECT_EQ(env.qpa_platform, "Bogus:option");
  EXPECT_EQ(env.x11_display, kDeadX11);
  // The environment keeps the text as typed, while the message shows the name in lower case and
  // without its options: "Bogus:option" becomes 'bogus'. It blames -platform, not QT_QPA_PLATFORM,
  // because the value came from the command line.
  EXPECT_EQ(DisplayCheck(env).problem(),
            "kalderino: no display: -platform names no platform this window runs on ('bogus'); "
            "use xcb or wayland, or leave it out.");

  // Asks for xcb alone, so a Wayland compositor on the machine running the test cannot turn the
  // expected failure into a success.
  const char* const x11[] = {"kalderino", "-platform", "xcb", "--display", kDeadX11};
  EXPECT_EQ(DisplayCheck(display_environment(5, x11)).problem(),
            "kalderino: cannot reach the X11 display ':9876'; start it from a desktop session, or "
            "set DISPLAY or WAYLAND_DISPLAY to a running one.");
}

}  // namespace
}  // namespace kalderino
