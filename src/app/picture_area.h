// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace kalderino {

// The drawing area as a screen reader meets it: an image named "Bild" ("Picture") whose
// description says what the picture shows. It lets every click through: the window paints the
// picture beneath it; it paints only the frame that shows it has the focus. Its own meta-object
// lets findChild() and qobject_cast tell it from the window's other widgets.
class PictureArea final : public QWidget {
  Q_OBJECT
 public:
  explicit PictureArea(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace kalderino
