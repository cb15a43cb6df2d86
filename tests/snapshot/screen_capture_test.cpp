// SPDX-License-Identifier: GPL-3.0-or-later
#include "snapshot/screen_capture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "snapshot/portal_capture.h"

namespace kalderino {
namespace {

// Every pixel tells where it came from.
QImage numbered_picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // Blue adds the multiples of 256 that red and green lose: pixel (1039, 479) becomes (15, 223, 4
  // * 16 + 1 = 65). Colours stay unique up to 4096 pixels each way.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb(x % 256, y % 256, x / 256 * 16 + y / 256));
  }
  return image;
}

TEST(CropToScreen, CutsThePrimaryScreenOutOfTheWholeDesktop) {
  struct Case {
    const char* why;
    QSize picture;
    QRect desktop, screen;
    QRect expected;  // in picture pixels
  };
  // The cut starts at the screen's offset within the desktop, scaled to picture pixels. In the
  // third case that is 0 - (-200) = 200; in the last, 1040 / 520 = 2 pixels per coordinate turn
  // 200 into 400 and 320 x 200 into 640 x 400.
  const Case cases[] = {
      {"one screen: the picture as it is",
       {320, 200},
       {0, 0, 320, 200},
       {0, 0, 320, 200},
       {0, 0, 320, 200}},
      {"primary to the right of a taller one",
       {520, 240},
       {0, 0, 520, 240},
       {200, 0, 320, 200},
       {200, 0, 320, 200}},
      {"desktop reaching left of the primary's origin",
       {520, 240},
       {-200, 0, 520, 240},
       {0, 0, 320, 200},
       {200, 0, 320, 200}},
      {"twice as many pixels as coordinates",
       {1040, 480},
       {0, 0, 520, 240},
       {200, 0, 320, 200},
       {400, 0, 640, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const QImage picture = numbered_picture(c.picture.width(), c.picture.height());
    const QImage part = crop_to_screen(picture, c.desktop, c.screen);
    // Stops here on a wrong size, since the corner reads below could fall outside the image. With
    // unique colours, the size and two opposite corners pin down the cut.
    ASSERT_EQ(part.size(), c.expected.size());
    EXPECT_EQ(part.pixel(0, 0), picture.pixel(c.expected.topLeft()));
    EXPECT_EQ(part.pixel(part.width() - 1, part.height() - 1),
              picture.pixel(c.expected.bottomRight()));
  }
}

class ColouredWindow {
 public:
  ColouredWindow(const QRect& geometry, Qt::GlobalColor colour) {
    // Without a frame the geometry is exactly the coloured area, so tests can work out which
    // pixels it covers.
    widget_.setWindowFlags(Qt::FramelessWindowHint);
    widget_.setGeometry(geometry);
    widget_.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, colour);
    widget_.setPalette(palette);
    widget_.show();
    // Pixels can be read only once the window is on the screen. It is EXPECT because the ASSERT
    // macros return and cannot be used in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget_));
  }

 private:
  QWidget widget_;
};

// Neither is needed where the window system hands out the screen or the portal is unreachable.
class NoDesk final : public WaitCursor, public PortalWaitNotice {
 public:
  void wait() override {}
  void normal() override {}
  void show(const QString&, std::function<void()>) override {}
  void close() override {}
};

TEST(PrimaryScreenCapture, CopiesTheWholeScreenFromItsTopLeftCorner) {
  const ColouredWindow window({30, 40, 50, 20}, Qt::red);
  const QScreen* screen = QGuiApplication::primaryScreen();
  NoDesk desk;
  const Capture shot = PrimaryScreenCapture(desk, desk).grab();
  ASSERT_FALSE(shot.image.isNull()) << shot.error.toStdString();
  // The picture is measured in device pixels, the screen's geometry in logical ones.
  EXPECT_EQ(shot.image.size(), screen->geometry().size() * screen->devicePixelRatio());
  // The window's first and last pixel: 30 + 50 - 1 = 79 and 40 + 20 - 1 = 59. An offset in the
  // copy would miss one of them.
  EXPECT_EQ(shot.image.pixel(30, 40), qRgb(255, 0, 0));
  EXPECT_EQ(shot.image.pixel(79, 59), qRgb(255, 0, 0));
}

class ScopedEnv {
 public:
  // Sets the variable, or removes it when value is null. The name is kept as a pointer, so it must
  // outlive the object, as a literal does.
  ScopedEnv(const char* name, const char* value)
      : name_(name), was_set_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value) {
      qputenv(name, value);
    } else {
      qunsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that was unset is removed again, not left behind as an empty one.
    if (was_set_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool was_set_;
  QByteArray old_;
};

TEST(PrimaryScreenCapture, BlackScreenIsAFailureOnlyUnderWaylandWithoutPortal) {
  // Covers the whole screen, so the copy is black throughout.
  const ColouredWindow window(QGuiApplication::primaryScreen()->geometry(), Qt::black);
  // No session bus, so the portal cannot be reached (and a desktop running the tests is not
  // photographed).
  const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kalderino-test-bus");
  // Removed so that XDG_SESSION_TYPE alone names the kind of session.
  const ScopedEnv wayland_display("WAYLAND_DISPLAY", nullptr);
  ScopedEnv session("XDG_SESSION_TYPE", "x11");
  NoDesk desk;
  EXPECT_FALSE(PrimaryScreenCapture(desk, desk).grab().image.isNull());

  // Changes the variable behind session's back; its destructor still restores the value from
  // before the test.
  qputenv("XDG_SESSION_TYPE", "wayland");
  const Capture shot = PrimaryScreenCapture(desk, desk).grab();
  EXPECT_TRUE(shot.image.isNull());
  EXPECT_TRUE(shot.error.startsWith(
      QString::fromUtf8("Der Bildschirmfoto-Dienst der Arbeitsumgebung ist nicht erreichbar")))
      << shot.error.toStdString();
}

}  // namespace
}  // namespace kalderino
