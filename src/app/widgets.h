// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSize>

#include "window_logic/controls.h"

class QKeyEvent;
class QPaintEvent;

namespace kalderino {

// The face of `font` (kControlFaces): the first of its families that is installed.
QFont control_font(ControlFont font);

// A white image of `size` pixels of the window at `ratio` device pixels to a pixel, as many as
// the window covers there (device_extent), so that lines and texts are drawn at the screen's
// resolution; at ratio 1 where memory holds no image that large.
QImage backing_image_for(QSize size, qreal ratio);

// The firing-angle scroll bar as a control of its own: Tab reaches it and the arrow keys move it
// by a degree. Qt's scroll bars take no focus by default and leave Left and Right unhandled.
class FiringAngleBar final : public QScrollBar {
 public:
  explicit FiringAngleBar(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The strip above the drawing area. Its caption label holds the text and keeps its place, but
// paints nothing: the strip is part of the picture that the window logic draws into the
// window's backing image, and shows that image, so that window and exported pictures show the
// same pixels. It lies over the control panel's first column, which the backing image holds
// too. The strip is deliberately not marked opaque: Qt then repaints it with every update of
// the window, which every new caption comes with.
class CaptionStrip final : public QFrame {
 public:
  using QFrame::QFrame;
  QLabel* add_caption();
  // The backing image it shows from then on; it must outlive the strip.
  void show_from(const QImage& picture) { picture_ = &picture; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage* picture_ = nullptr;
};

// The widget of one row of the control table as a child of `parent`: for a radio item, the
// frame of its group. The window connects the handlers.
QWidget* make_control(const Control& control, QWidget* parent);

}  // namespace kalderino
