// SPDX-License-Identifier: GPL-3.0-or-later
// Lets the real program play through a private sound server with a null sink, records what
// the sink plays and compares it with the waveform's harmonics.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "support/waveform_integral.h"
#include "x11_session.h"

namespace kalderino {
namespace {

using testing::alpha_at;
using testing::integrate_waveform;
using testing::X11Session;

constexpr int kRate = 44100;

// A sound server of its own in a private folder: no hardware, one null sink whose monitor
// gives back everything played into it. Root may run it too, outside system mode.
class SoundServer {
 public:
  SoundServer() {
    QDir(folder_.path()).mkdir(QStringLiteral("run"));
    QFile::setPermissions(folder_.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), folder_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.filePath(QStringLiteral("run")));
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--log-level=error"),
         QStringLiteral("-L"), QStringLiteral("module-null-sink"), QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket()});
    if (!server_.waitForStarted(5000)) return;
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(socket()) && t.elapsed() < 10000) QThread::msleep(50);
  }
  ~SoundServer() {
    server_.terminate();
    if (!server_.waitForFinished(5000)) server_.kill();
  }
  bool ok() const { return QFile::exists(socket()); }
  QString address() const { return QStringLiteral("unix:") + socket(); }

  // `seconds` of what the sink plays, mono, full scale 1.
  std::vector<double> record(double seconds) const {
    QProcess parec;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), address());
    parec.setProcessEnvironment(env);
    parec.start(
        QStringLiteral("parec"),
        {QStringLiteral("-d"), QStringLiteral("null.monitor"), QStringLiteral("--format=s16le"),
         QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"),
         QStringLiteral("--latency-msec=20"), QStringLiteral("--raw")});
    const auto wanted = static_cast<qsizetype>(seconds * kRate) * 2;
    QByteArray bytes;
    QElapsedTimer t;
    t.start();
    while (bytes.size() < wanted && t.elapsed() < 20000) {
      parec.waitForReadyRead(200);
      bytes += parec.readAllStandardOutput();
    }
    parec.kill();
    parec.waitForFinished(3000);
    std::vector<double> x;
    for (qsizetype i = 0; i + 1 < std::min(bytes.size(), wanted); i += 2) {
      const auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                               static_cast<std::uint8_t>(bytes[i + 1]) << 8);
      x.push_back(v / 32768.0);
    }
    return x;
  }

 private:
  QString socket() const { return folder_.filePath(QStringLiteral("run/native")); }

  QTemporaryDir folder_;
  QProcess server_;
};

// Amplitude of frequency k Hz in one second of samples.
double amplitude(const std::vector<double>& x, int k) {
  std::complex<double> sum = 0.0;
  for (int i = 0; i < kRate; ++i) sum += std::polar(x[i], -2.0 * M_PI * k * i / kRate);
  return std::abs(sum) * 2.0 / kRate;
}

// The last second of a recording: well after every change has faded in.
std::vector<double> last_second(const std::vector<double>& x) { return {x.end() - kRate, x.end()}; }

// The recorded harmonics 1..n of 50 Hz against those of the waveform itself, both relative
// to the fundamental: the server and the device may scale the whole tone. Returns whether
// every harmonic is within the tolerance; with `report`, each one that is not is a failure.
bool harmonics_match(const std::vector<double>& second, int type, int position, int n,
                     bool report) {
  const auto ref = integrate_waveform(type, alpha_at(position));
  const auto size = [&](int k) {
    return std::hypot(static_cast<double>(ref.a[k]), static_cast<double>(ref.b[k]));
  };
  const double fundamental = amplitude(second, 50);
  if (fundamental <= 0.01) {
    EXPECT_FALSE(report) << "no tone";
    return false;
  }
  bool all = true;
  for (int k = 2; k <= 30; ++k) {
    const double want = k <= n ? size(k) / size(1) : 0.0;
    const double got = amplitude(second, 50 * k) / fundamental;
    all = all && std::abs(got - want) <= 2e-3;
    if (report) {
      EXPECT_NEAR(got, want, 2e-3) << "harmonic " << k;
    }
  }
  return all;
}

// What the sink plays once the window has caught up with the keys and clicks sent to it: on a
// busy machine the events may still be on their way when the first recording starts. Records
// until the tone is the expected one, for at most about ten seconds, and checks the last
// recording.
std::vector<double> expect_tone(const SoundServer& server, int type, int position, int n) {
  std::vector<double> recorded;
  for (int attempt = 0; attempt < 6; ++attempt) {
    recorded = server.record(1.5);
    if (recorded.size() >= static_cast<std::size_t>(kRate) &&
        harmonics_match(last_second(recorded), type, position, n, false))
      return recorded;
  }
  if (recorded.size() < static_cast<std::size_t>(kRate)) {
    ADD_FAILURE() << "the recording is shorter than a second";
    return recorded;
  }
  harmonics_match(last_second(recorded), type, position, n, true);
  return recorded;
}

TEST(Sound, TheWindowPlaysFollowsTheScrollBarAndStops) {
  SoundServer server;
  ASSERT_TRUE(server.ok()) << "pulseaudio did not start";
  X11Session x11(1280, 1024);
  ASSERT_TRUE(x11.ok()) << "Xvfb did not start";

  // The window stands at (128, 110) (see the smoke test); no window manager runs, so the keys
  // go to the window under the pointer.
  const int left = 128, top = 110;
  QProcessEnvironment pulse;
  pulse.insert(QStringLiteral("PULSE_SERVER"), server.address());
  QProcess program;
  ASSERT_TRUE(x11.start_until_frame(program, left + 2, top + 300, pulse).has_value());
  QThread::msleep(2000);  // the sound server's devices reach the window a moment later
  const auto click = [&](int x, int y, int times = 1) { x11.click(left + x, top + y, times); };
  const auto keys = [&](const QStringList& names) {
    x11.run(QStringLiteral("xdotool"),
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20")} +
                names);
  };
  click(751 + 12 + 5 + 32, 8 + 13 + 12);         // "<--": function 1
  click(751 + 12 + 171 + 32, 225 + 9 + 12, 31);  // "n : = n + 1" from -1 to 30
  click(360 + 8, 684 + 12);  // the scroll bar's left arrow: at 0 it only takes the focus
  keys(QStringList(90, QStringLiteral("Right")));  // 90 degrees, one step at a time
  keys({QStringLiteral("ctrl+t")});

  QThread::msleep(500);
  expect_tone(server, 1, 90, 30);

  // Back to 30 degrees while it plays, and fewer harmonics.
  keys(QStringList(60, QStringLiteral("Left")));
  click(751 + 12 + 5 + 32, 225 + 9 + 12, 25);  // "n : = n - 1" down to 5
  QThread::msleep(500);
  const std::vector<double> changed = expect_tone(server, 1, 30, 5);
  // Played on without a gap: a tone that stops for a moment leaves a run of zeros.
  int zeros = 0, longest = 0;
  for (const double v : changed) longest = std::max(longest, zeros = v == 0.0 ? zeros + 1 : 0);
  EXPECT_LT(longest, 20);

  keys({QStringLiteral("ctrl+t")});
  QThread::msleep(1000);
  const std::vector<double> after = server.record(0.5);
  ASSERT_FALSE(after.empty());
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](double v) { return v == 0.0; }))
      << "stopping leaves silence";

  click(751 + 12 + 120, 675 + 12);  // "Programm   KALDERINO   beenden"
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
}  // namespace kalderino
