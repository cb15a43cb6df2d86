// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture_area.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "model/catalogue.h"

namespace kalderino {

namespace {

// A plain widget would be announced as a pane; the drawing area is a picture.
QAccessibleInterface* picture_interface(const QString&, QObject* object) {
  auto* area = dynamic_cast<PictureArea*>(object);
  return area ? new QAccessibleWidget(area, QAccessible::Graphic) : nullptr;
}

}  // namespace

PictureArea::PictureArea(QWidget* parent) : QWidget(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(picture_interface);
    return true;
  }();
  static_cast<void>(installed);
  setAccessibleName(QString::fromUtf8(kalderino::tr("Bild")));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace kalderino
