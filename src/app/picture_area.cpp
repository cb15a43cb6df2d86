// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture_area.h"

#include <QPainter>
#include <QPen>

#include "model/catalogue.h"

namespace kalderino {

PictureArea::PictureArea(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QString::fromUtf8(kalderino::tr("Bild")));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Tab reaches it, so that a screen reader reads the picture's description.
  setFocusPolicy(Qt::TabFocus);
}

void PictureArea::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.setPen(QPen(QColor(0x00, 0x50, 0xc8), 2, Qt::DashLine));
  painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void PictureArea::focusInEvent(QFocusEvent*) { update(); }
void PictureArea::focusOutEvent(QFocusEvent*) { update(); }

}  // namespace kalderino
