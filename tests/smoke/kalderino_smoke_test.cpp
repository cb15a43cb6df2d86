// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the real program on a private Xvfb display, looks at the screen and quits it through
// its own button.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QProcess>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "x11_session.h"

namespace kalderino {
namespace {

using testing::ScreenImage;
using testing::X11Session;

constexpr std::uint32_t kGray = 0x808080;
constexpr std::uint32_t kRed = 0xFF0000;

// True when some pixel within `radius` of (x, y) has exactly this colour.
bool colour_near(const ScreenImage& img, int x, int y, int radius, std::uint32_t colour) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (img.at(x + dx, y + dy) == colour) return true;
  return false;
}

TEST(Smoke, StartsDrawsAndQuitsThroughItsOwnButton) {
  X11Session x11(1280, 1024);
  ASSERT_TRUE(x11.ok()) << "Xvfb did not start";

  // No window manager runs, so the window stands where the centring rule put it:
  // ((1280 - 1024) / 2, (1024 - 28 - 775) / 2) = (128, 110).
  const int left = 128, top = 110;
  QProcess program;
  const std::optional<ScreenImage> screen = x11.start_until_frame(program, left + 2, top + 300);
  ASSERT_TRUE(screen.has_value());

  // The grey frame: a 3-pixel pen centred on x = 2 and on y = 36.
  EXPECT_EQ(screen->at(left + 1, top + 300), kGray);
  EXPECT_EQ(screen->at(left + 3, top + 300), kGray);
  EXPECT_EQ(screen->at(left + 400, top + 35), kGray);
  // Function 2 at 0 degrees is the full sine; its crest at 90 degrees lies at x = 82 + 157
  // and, with the scale -1..1, at y = 46, drawn with a 2-pixel red pen.
  EXPECT_TRUE(colour_near(*screen, left + 239, top + 46, 2, kRed));
  // Its trough at 270 degrees: x = 82 + 471, y = 617.
  EXPECT_TRUE(colour_near(*screen, left + 553, top + 617, 2, kRed));
  // The drawing area is white (scheme 0).
  EXPECT_EQ(screen->at(left + 300, top + 150), 0xFFFFFFu);

  // "Programm   KALDERINO   beenden": Pschalter at 751, the button at 12, 675, 240 x 25.
  x11.click(left + 751 + 12 + 120, top + 675 + 12);
  ASSERT_TRUE(program.waitForFinished(10000)) << "the program did not end after its button";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

// On a screen smaller than the window the window starts at the screen's top-left corner, so its
// title bar and left edge can be reached.
TEST(Smoke, SmallScreenShowsTheWindowFromItsCorner) {
  X11Session x11(800, 600);
  ASSERT_TRUE(x11.ok()) << "Xvfb did not start";

  QProcess program;
  const std::optional<ScreenImage> screen = x11.start_until_frame(program, 1, 300);
  ASSERT_TRUE(screen.has_value());
  // The grey frame's 3-pixel pen centred on x = 2 and y = 36 of the window, at (0, 0).
  for (const auto& [x, y] : {std::pair{1, 300}, {3, 300}, {400, 35}, {400, 37}})
    EXPECT_EQ(screen->at(x, y), kGray) << x << ", " << y;
  EXPECT_EQ(screen->at(0, 300), 0xFFFFFFu);  // left of the frame, still inside the window

  // Its own button lies beyond the screen's right edge.
  program.terminate();
  EXPECT_TRUE(program.waitForFinished(10000));
}

// The window speaks the first of the desktop's languages that it has, German where it has none,
// and --lang wins; the title shows which.
TEST(Smoke, SpeaksTheDesktopsLanguageOrTheOneAsked) {
  struct Case {
    const char* language;  // LANGUAGE, most wanted first
    QStringList args;
    bool english;
  };
  const Case cases[] = {
      {"en", {}, true},
      {"fr:en", {}, true},
      {"fr", {}, false},
      {"en", {QStringLiteral("--lang"), QStringLiteral("de")}, false},
      {"fr", {QStringLiteral("--lang=en")}, true},
  };
  X11Session x11(1280, 1024);
  ASSERT_TRUE(x11.ok()) << "Xvfb did not start";
  for (const Case& c : cases) {
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
    QProcess program;
    ASSERT_TRUE(x11.start_until_frame(program, 128 + 2, 110 + 300, extra, c.args).has_value());
    const auto titled = [&](const char* title) {
      return !x11.run(
                     QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--name"), QString::fromUtf8(title)})
                  .trimmed()
                  .isEmpty();
    };
    EXPECT_EQ(titled("The KALDERINO team"), c.english) << c.language;
    EXPECT_EQ(titled("Das KALDERINO-Team"), !c.english) << c.language;
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
  }
}

// A language it does not speak and an option it does not know end the program with one line and
// status 2.
TEST(Smoke, ALanguageOrAnOptionItDoesNotKnowEndsWithOneLine) {
  X11Session x11(1280, 1024);
  ASSERT_TRUE(x11.ok()) << "Xvfb did not start";
  const std::vector<std::pair<QStringList, QByteArray>> cases = {
      {{"--lang", "fr"}, "kalderino: --lang takes de or en, not \"fr\"\n"},
      {{"--colour"}, "kalderino: Unknown option 'colour'.\n"},
      {{"--lang"}, "kalderino: Missing value after '--lang'.\n"},
      {{"--\x1b[31m"}, "kalderino: Unknown option '\\x1b[31m'.\n"},
      {{"--lang", "\x1b[31m"}, "kalderino: --lang takes de or en, not \"\\x1b[31m\"\n"},
      // A long value by its first 80 code points.
      {{"--lang", QString(100000, QLatin1Char('x'))},
       "kalderino: --lang takes de or en, not \"" + QByteArray(80, 'x') + "…\"\n"},
      {{"--" + QString(300, QLatin1Char('q'))},
       "kalderino: Unknown option '" + QByteArray(80, 'q') + "…'.\n"},
  };
  for (const auto& [arguments, line] : cases) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    QProcess program;
    program.setProcessEnvironment(x11.environment());
    program.start(QStringLiteral(KALDERINO_BINARY), arguments);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 2);
    // Qt may have said something of its own before.
    const QByteArray said = program.readAllStandardError();
    EXPECT_TRUE(said.endsWith("\n" + line) || said == line) << said.constData();
  }
}

// A display that is gone and mistakes in the environment end the program with one line and
// no core dump, before Qt could abort.
TEST(Smoke, AStaleDisplayOrAMistakenEnvironmentEndsWithOneLine) {
  struct Case {
    QString name, value;
    QString message;  // the start of the line
    QStringList arguments = {};
  };
  const QString scale = QStringLiteral("kalderino: QT_SCALE_FACTOR must be a number between");
  const QString platform = QStringLiteral("kalderino: no display: QT_QPA_PLATFORM names no");
  const std::vector<Case> cases = {
      {"DISPLAY", ":9876",
       "kalderino: cannot reach the X11 display ':9876'; start it from a desktop session, or set "
       "DISPLAY or WAYLAND_DISPLAY to a running one.\n"},
      {"QT_SCALE_FACTOR", "100", scale},
      {"QT_SCALE_FACTOR", "0", scale},
      {"QT_SCALE_FACTOR", "nan", scale},
      {"QT_SCALE_FACTOR", "1e308", scale},
      {"QT_QPA_PLATFORM", "XCB", "kalderino: cannot reach the X11 display ':9876'"},
      {"QT_QPA_PLATFORM", "x11", platform},
      {"QT_QPA_PLATFORM", "eglfs", platform},
      {"QT_QPA_PLATFORM", "linuxfb", platform},
      {"QT_QPA_PLATFORM", "wayland", "kalderino: cannot reach the Wayland display 'wayland-0'"},
      {"QT_SCREEN_SCALE_FACTORS", "100",
       "kalderino: QT_SCREEN_SCALE_FACTORS must list numbers (alone or after NAME=) between"},
      {"QT_QPA_PLATFORM",
       "xcb",
       "kalderino: no display: -platform names no platform",
       {"-platform", "bogus"}},
      // Refused before any library reads it, which would repeat it raw.
      {"LC_ALL", "de_DE\x1b[2J\a",
       "kalderino: LC_ALL must not hold a control character, not 'de_DE\\x1b[2J\\x07'; unset "
       "it or set it without one\n"},
      {"QT_STYLE_OVERRIDE", "\x1b[31mjunk",
       "kalderino: QT_STYLE_OVERRIDE must not hold a control character, not '\\x1b[31mjunk'; "
       "unset it or set it without one\n"},
      {"LANGUAGE", "en\n", "kalderino: LANGUAGE must not hold a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.name + "=" + c.value).toStdString());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                             "XDG_RUNTIME_DIR", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
      environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9876"));  // nothing there
    environment.insert(c.name, c.value);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KALDERINO_BINARY), c.arguments);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(err.startsWith(c.message)) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
  }
}

// Qt makes a screen's device pixel ratio from QT_FONT_DPI or the X resource Xft.dpi too; out of
// the range the window draws at, the program ends with one line before any window exists,
// where the window would otherwise take any size and memory.
TEST(Smoke, AScreenRatioOutOfAllMeasureEndsWithOneLine) {
  X11Session x11(1280, 1024);
  ASSERT_TRUE(x11.ok()) << "Xvfb did not start";
  struct Case {
    const char* variable;  // QT_FONT_DPI, or nullptr for the X resource
    const char* dpi;
    const char* ratio;
  };
  const std::vector<Case> cases = {
      {"QT_FONT_DPI", "480", "5"},
      {"QT_FONT_DPI", "5000", "52.0833"},
      {nullptr, "1920", "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable != nullptr ? c.variable : "Xft.dpi") + " " + c.dpi);
    QProcessEnvironment extra = x11.environment();
    if (c.variable != nullptr)
      extra.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.dpi));
    x11.run(
        QStringLiteral("xprop"),
        {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("RESOURCE_MANAGER"),
         QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("RESOURCE_MANAGER"),
         c.variable != nullptr ? QStringLiteral("Xft.dpi:\t96\n")
                               : QStringLiteral("Xft.dpi:\t%1\n").arg(QString::fromLatin1(c.dpi))});
    QProcess program;
    program.setProcessEnvironment(extra);
    program.start(QStringLiteral(KALDERINO_BINARY), {});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QByteArray said = program.readAllStandardError();
    const QByteArray line =
        QByteArray("kalderino: the screen 'screen' has a device pixel ratio of ") + c.ratio +
        ", which must lie between 0.5 and 4; check QT_FONT_DPI and the X "
        "resource Xft.dpi.\n";
    // Qt may have said something of its own before.
    EXPECT_TRUE(said.endsWith("\n" + line) || said == line) << said.constData();
  }
}

// Under a memory limit too tight for it the window ends with the dynamic loader's message or with
// one line of its own (Qt loads no platform plugin, no memory for the picture); it does not
// abort. (glib may still abort in one of Qt's threads where an allocation fails there.)
TEST(Smoke, ATightMemoryLimitEndsWithAMessageNotAnAbort) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under a memory limit";
#endif
  X11Session x11(1280, 1024);
  ASSERT_TRUE(x11.ok()) << "Xvfb did not start";
  for (rlim_t mib = 64; mib <= 104; mib += 8) {
    SCOPED_TRACE(std::to_string(mib) + " MiB");
    QProcess program;
    program.setProcessEnvironment(x11.environment());
    program.setChildProcessModifier([mib] {
      const rlimit limit{mib << 20, mib << 20};
      setrlimit(RLIMIT_AS, &limit);
    });
    program.start(QStringLiteral(KALDERINO_BINARY), {});
    if (!program.waitForFinished(3000)) {  // it has started
      program.terminate();
      EXPECT_TRUE(program.waitForFinished(10000));
      continue;
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    const QByteArray said = program.readAllStandardError();
    if (program.exitCode() == 1) {
      EXPECT_TRUE(said.startsWith("kalderino: ") || said.contains("\nkalderino: "))
          << said.constData();
    } else {
      EXPECT_EQ(program.exitCode(), 127) << said.constData();  // the loader's
    }
  }
}

// A file-size limit (ulimit -f 100) does not stop the window: the sound output's shared memory
// of 64 MiB would otherwise end it by SIGXFSZ. A platform name in capitals is read as Qt reads
// it.
TEST(Smoke, StartsUnderAFileSizeLimitAndWithAPlatformNameInCapitals) {
  X11Session x11(1280, 1024);
  ASSERT_TRUE(x11.ok()) << "Xvfb did not start";
  QProcess program;
  program.setChildProcessModifier([] {
    const rlimit limit{100UL * 1024, 100UL * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  QProcessEnvironment extra;
  extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("XCB"));
  const std::optional<ScreenImage> screen =
      x11.start_until_frame(program, 128 + 2, 110 + 300, extra);
  ASSERT_TRUE(screen.has_value());
  EXPECT_EQ(screen->at(128 + 2, 110 + 300), kGray);
  EXPECT_EQ(program.state(), QProcess::Running);
  program.terminate();
  EXPECT_TRUE(program.waitForFinished(10000));
}

}  // namespace
}  // namespace kalderino
