// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace kalderino {

class WaitCursor;
class PortalWaitNotice;

// A copy of the screen, or why there is none.
struct Capture {
  QImage image;
  QString error;           // German, set when image is null and the user did not give up
  bool cancelled = false;  // the user gave up waiting for the desktop
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  virtual Capture grab() = 0;
  // The pixel size of the picture grab() is going to give, known before it is taken.
  virtual QSize size() const = 0;
};

// The primary screen at its full pixel size from its top-left corner: through Qt where the
// window system lets a client read the screen (X11), else through the desktop's screenshot
// portal (Wayland).
class PrimaryScreenCapture final : public ScreenCapture {
 public:
  PrimaryScreenCapture(WaitCursor& cursor, PortalWaitNotice& notice);
  Capture grab() override;
  QSize size() const override;

 private:
  WaitCursor& cursor_;
  PortalWaitNotice& notice_;
};

// The primary screen's size in its own pixels.
QSize primary_screen_size();

// The part of a picture of the whole desktop (all screens, `desktop` in the same coordinates as
// the screens) that shows `screen`; the picture may have more pixels than the coordinates count.
QImage crop_to_screen(const QImage& picture, const QRect& desktop, const QRect& screen);

}  // namespace kalderino
