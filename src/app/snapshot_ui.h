// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "snapshot/portal_capture.h"

class QMessageBox;
class QWidget;

namespace kalderino {

// Saves the screen as KALDERINOnn.BMP in the current folder, asking and reporting in message
// dialogs over `parent`.
void save_screen_snapshot(QWidget* parent);

// The desktop has not answered yet: a modal message box over `parent` whose only button,
// "Abbrechen", gives up. Closed by the program, it gives up nothing.
class MessageBoxNotice final : public PortalWaitNotice {
 public:
  explicit MessageBoxNotice(QWidget* parent) : parent_(parent) {}
  ~MessageBoxNotice() override;
  void show(const QString& text, std::function<void()> give_up) override;
  void close() override;

 private:
  QWidget* parent_;
  QPointer<QMessageBox> box_;
};

}  // namespace kalderino
