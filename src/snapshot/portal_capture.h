// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QString>
#include <chrono>
#include <functional>

#include "snapshot/snapshot.h"

namespace kalderino {

// Shown while the desktop keeps a screenshot waiting. It must not block: the answer may still
// come while it is open.
class PortalWaitNotice {
 public:
  virtual ~PortalWaitNotice() = default;
  // `give_up` runs when the user chooses "Abbrechen".
  virtual void show(const QString& text, std::function<void()> give_up) = 0;
  virtual void close() = 0;
};

// How long the desktop may keep the user under the wait cursor before the notice comes up.
inline constexpr std::chrono::milliseconds kPortalPatience{15000};

QString portal_wait_text();

// The picture that the desktop's screenshot portal on `bus` takes of the whole desktop, cut to
// the primary screen. After `patience` without an answer the wait cursor gives way to the
// notice; the answer still completes the capture, "Abbrechen" withdraws the request.
class PortalCapture final : public ScreenCapture {
 public:
  PortalCapture(QDBusConnection bus, WaitCursor& cursor, PortalWaitNotice& notice,
                std::chrono::milliseconds patience);
  Capture grab() override;
  QSize size() const override { return primary_screen_size(); }

 private:
  QDBusConnection bus_;
  WaitCursor& cursor_;
  PortalWaitNotice& notice_;
  std::chrono::milliseconds patience_;
};

}  // namespace kalderino
