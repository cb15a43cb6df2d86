// SPDX-License-Identifier: GPL-3.0-or-later
#include "snapshot/screen_capture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "model/catalogue.h"
#include "snapshot/portal_capture.h"

namespace kalderino {

namespace {

// Time for the desktop to repaint what the question dialog covered before it closed.
constexpr int kSettleMs = 250;

bool wayland_session() {
  return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
         qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// What an X client gets from the screen under a Wayland compositor.
bool all_black(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      if ((line[x] & 0x00ffffffu) != 0) return false;
    }
  }
  return true;
}

Capture failure(const QString& reason) { return {QImage(), reason}; }

}  // namespace

PrimaryScreenCapture::PrimaryScreenCapture(WaitCursor& cursor, PortalWaitNotice& notice)
    : cursor_(cursor), notice_(notice) {}

Capture PrimaryScreenCapture::grab() {
  QElapsedTimer since_answer;
  since_answer.start();
  // Only events that repaint: a click on the window must not start a second snapshot.
  QEventLoop settle;
  QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
  settle.exec(QEventLoop::ExcludeUserInputEvents);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return failure(QString::fromUtf8(tr("Es ist kein Bildschirm vorhanden.")));
  // Window 0 stands for the screen itself, its rectangle counted from the screen's top-left
  // corner; Qt turns the size into the screen's own pixels.
  const QRect geometry = screen->geometry();
  const QImage image = screen->grabWindow(0, 0, 0, geometry.width(), geometry.height()).toImage();
  const bool wayland = wayland_session();
  if (!image.isNull() && !(wayland && all_black(image))) return {image, {}};
  if (wayland) {
    // The notice comes up within the patience of the answer Ja, whatever the steps before took.
    const auto patience =
        std::max(std::chrono::milliseconds(0),
                 kPortalPatience - std::chrono::milliseconds(since_answer.elapsed()));
    return PortalCapture(QDBusConnection::sessionBus(), cursor_, notice_, patience).grab();
  }
  return failure(QString::fromUtf8(tr("Das Fenstersystem gibt kein Bild des Bildschirms heraus.")));
}

QSize PrimaryScreenCapture::size() const { return primary_screen_size(); }

QSize primary_screen_size() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

QImage crop_to_screen(const QImage& picture, const QRect& desktop, const QRect& screen) {
  const double scale_x = double(picture.width()) / desktop.width();
  const double scale_y = double(picture.height()) / desktop.height();
  // Both corners rounded, so neighbouring screens share no column and leave none out.
  const auto corner = [&](int x, int y) {
    return QPoint(int(std::llrint((x - desktop.x()) * scale_x)),
                  int(std::llrint((y - desktop.y()) * scale_y)));
  };
  const QPoint top_left = corner(screen.x(), screen.y());
  const QPoint bottom_right =
      corner(screen.x() + screen.width(), screen.y() + screen.height()) - QPoint(1, 1);
  return picture.copy(QRect(top_left, bottom_right) & picture.rect());
}

}  // namespace kalderino
