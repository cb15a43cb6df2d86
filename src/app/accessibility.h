// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace kalderino {

// The window as a screen reader should meet it, where Qt's own accessibility interfaces
// mislead one: the top-level a window with its title (Qt gives a plain widget the role of a
// filler), the panels groupings and the rules separators (Qt gives every frame the role a
// screen reader takes for a window of its own, and then drops the focus of the controls in it
// as a window that is not active), the drawing area a picture, and the firing angle a control
// whose value is said in words, "N Grad", after every step. Installed once, before the first
// widget.
void install_accessibility();

// A notice for a screen reader, unseen: each text given to say() is presented once as a
// notification, the one event of the window that a screen reader speaks whatever has the focus.
class Announcer final : public QWidget {
  Q_OBJECT
 public:
  explicit Announcer(QWidget* parent);
  void say(const QString& text);
};

}  // namespace kalderino
