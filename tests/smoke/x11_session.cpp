// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_session.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>

namespace kalderino::testing {

X11Session::X11Session(int width, int height) {
  // -displayfd 1 makes Xvfb pick a free display and print its number once it is ready.
  // -noreset: a bare server resets whenever its last client leaves, and a client that connects
  // in that moment (the program right after a capture) is refused; a desktop never does that.
  xvfb_.start(QStringLiteral("Xvfb"),
              {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
               QStringLiteral("-screen"), QStringLiteral("0"),
               QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-nolisten"),
               QStringLiteral("tcp")});
  if (!xvfb_.waitForStarted(5000)) return;
  QByteArray out;
  while (!out.contains('\n') && xvfb_.waitForReadyRead(10000)) out += xvfb_.readAllStandardOutput();
  const QByteArray number = out.trimmed();
  if (!number.isEmpty()) display_ = QStringLiteral(":") + QString::fromLatin1(number);
}

X11Session::~X11Session() {
  xvfb_.terminate();
  if (!xvfb_.waitForFinished(3000)) xvfb_.kill();
}

QProcessEnvironment X11Session::environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display_);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  // The pixels and texts these tests check are the German ones, whatever the desktop that runs
  // the suite speaks.
  env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
  return env;
}

QByteArray X11Session::run(const QString& program, const QStringList& args) const {
  QProcess p;
  p.setProcessEnvironment(environment());
  p.start(program, args);
  p.waitForFinished(10000);
  return p.readAllStandardOutput();
}

std::optional<ScreenImage> X11Session::capture() const {
  const QByteArray xwd =
      run(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
  if (xwd.size() < 100) return std::nullopt;
  // The header is a run of 32-bit big-endian fields; field 1 is the format version 7.
  const auto field = [&](qsizetype i) { return qFromBigEndian<quint32>(xwd.constData() + 4 * i); };
  if (field(1) != 7) return std::nullopt;
  const quint32 header_size = field(0), width = field(4), height = field(5);
  const quint32 byte_order = field(7), bits_per_pixel = field(11), bytes_per_line = field(12);
  const quint32 red_mask = field(14), ncolors = field(19);
  const qsizetype start = header_size + 12 * ncolors;
  if (xwd.size() < start + static_cast<qsizetype>(bytes_per_line) * height) return std::nullopt;
  if (bits_per_pixel != 32 && bits_per_pixel != 24) return std::nullopt;

  ScreenImage img;
  img.width = static_cast<int>(width);
  img.height = static_cast<int>(height);
  img.rgb.resize(static_cast<std::size_t>(width) * height);
  const int bytes = static_cast<int>(bits_per_pixel / 8);
  for (quint32 y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const uchar*>(xwd.constData() + start + qsizetype{y} * bytes_per_line);
    for (quint32 x = 0; x < width; ++x) {
      const uchar* px = row + std::size_t{x} * bytes;
      quint32 v = 0;
      for (int b = 0; b < bytes; ++b)
        v |= static_cast<quint32>(byte_order == 0 ? px[b] : px[bytes - 1 - b]) << (8 * b);
      // Normalise to 0xRRGGBB whichever way the visual orders its channels.
      const quint32 r = red_mask == 0xFF0000u ? (v >> 16) & 0xFF : v & 0xFF;
      const quint32 bl = red_mask == 0xFF0000u ? v & 0xFF : (v >> 16) & 0xFF;
      img.rgb[static_cast<std::size_t>(y) * width + x] = (r << 16) | (v & 0xFF00u) | bl;
    }
  }
  return img;
}

std::optional<ScreenImage> X11Session::start_until_frame(QProcess& program, int x, int y,
                                                         const QProcessEnvironment& extra,
                                                         const QStringList& args) const {
  constexpr std::uint32_t kGray = 0x808080;
  QProcessEnvironment env = environment();
  for (const QString& name : extra.keys()) env.insert(name, extra.value(name));
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(QStringLiteral(KALDERINO_BINARY), args);
  if (!program.waitForStarted(5000)) return std::nullopt;
  std::optional<ScreenImage> screen;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 20000) {
    screen = capture();
    if (screen && screen->at(x, y) == kGray) break;
    QThread::msleep(200);
  }
  return screen;
}

void X11Session::click(int x, int y, int times) const {
  run(QStringLiteral("xdotool"),
      {QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
       QStringLiteral("--repeat"), QString::number(times), QStringLiteral("--delay"),
       QStringLiteral("30"), QStringLiteral("1")});
}

}  // namespace kalderino::testing
