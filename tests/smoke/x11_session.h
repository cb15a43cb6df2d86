// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace kalderino::testing {

// A root-window capture read from xwd's output (ZPixmap, 24 or 32 bits per pixel).
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// A private Xvfb display for one test, with helpers to drive programs on it.
class X11Session {
 public:
  X11Session(int width, int height);
  ~X11Session();
  bool ok() const { return !display_.isEmpty(); }
  const QString& display() const { return display_; }

  QProcessEnvironment environment() const;
  // Runs a helper program (xdotool, xwd) on the display and returns its standard output.
  QByteArray run(const QString& program, const QStringList& args) const;
  std::optional<ScreenImage> capture() const;

  // Starts the program under test on the display with `args`, `extra` added to its environment, and
  // captures the screen until the window's grey frame shows at (x, y), for at most 20 seconds;
  // the last capture, if any.
  std::optional<ScreenImage> start_until_frame(QProcess& program, int x, int y,
                                               const QProcessEnvironment& extra = {},
                                               const QStringList& args = {}) const;
  // A left click at (x, y) on the screen, `times` times in a row.
  void click(int x, int y, int times = 1) const;

 private:
  QProcess xvfb_;
  QString display_;
};

}  // namespace kalderino::testing
