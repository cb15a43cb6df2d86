// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <new>

#include "app/sound_control.h"
#include "model/number_text.h"
#include "views/window_size.h"

namespace kalderino {

namespace {

QFont font_of(const QString& family, int pixel_size) {
  QFont f(family);
  f.setPixelSize(pixel_size);
  f.setStyleHint(QFont::SansSerif);
  return f;
}

// Its look: the platform's near-white thumb on light grey vanishes on a projector, and the
// platform marks no focus on a scroll bar. A dark thumb on a light groove (about 6 : 1), and a
// blue frame instead of the grey one while the keys move it; both frames are 2 pixels wide,
// so the thumb does not shift when the focus comes or goes.
const char* const kFiringAngleBarStyle = R"(
QScrollBar {
  background: #dcdcdc;
  border: 2px solid #a0a0a0;
  padding: 0px 20px;
}
QScrollBar:focus {
  border-color: #0050c8;
}
QScrollBar::handle {
  background: #505050;
  min-width: 20px;
}
QScrollBar::sub-line, QScrollBar::add-line {
  background: #c4c4c4;
  width: 20px;
  subcontrol-origin: padding;
}
QScrollBar::sub-line:pressed, QScrollBar::add-line:pressed {
  background: #a8a8a8;
}
QScrollBar::sub-line {
  subcontrol-position: left;
}
QScrollBar::add-line {
  subcontrol-position: right;
}
QScrollBar::left-arrow {
  image: url(:/kalderino/arrow_left.svg);
}
QScrollBar::right-arrow {
  image: url(:/kalderino/arrow_right.svg);
}
QScrollBar::add-page, QScrollBar::sub-page {
  background: none;
}
)";

class CaptionLabel final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {}
};

QFrame* white_panel(QWidget* parent, bool bevel) {
  auto* panel = new QFrame(parent);
  if (bevel) {
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
  }
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(pal);
  panel->setAutoFillBackground(true);
  return panel;
}

QFrame* rule(QWidget* parent) {
  auto* r = new QFrame(parent);
  r->setFrameStyle(QFrame::Panel | QFrame::Raised);
  r->setLineWidth(1);
  QPalette pal = r->palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  r->setPalette(pal);
  r->setAutoFillBackground(true);
  return r;
}

// A radio group without title: a framed box whose items share its height evenly. The button
// group that numbers the items bears the box's name.
QFrame* radio_group(QWidget* parent, const char* name) {
  auto* box = new QFrame(parent);
  box->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(8, 2, 2, 2);
  layout->setSpacing(0);
  auto* group = new QButtonGroup(box);
  group->setObjectName(QString::fromLatin1(name));
  return box;
}

QRadioButton* radio_item(QWidget* box, const char* group_name) {
  auto* item = new QRadioButton(box);
  box->layout()->addWidget(item);
  auto* group =
      box->findChild<QButtonGroup*>(QString::fromLatin1(group_name), Qt::FindDirectChildrenOnly);
  group->addButton(item, static_cast<int>(group->buttons().size()));
  return item;
}

QWidget* make_widget(const Control& c, QWidget* parent) {
  switch (c.kind) {
    case ControlKind::panel:
    case ControlKind::plain_panel:
      return white_panel(parent, c.kind == ControlKind::panel);
    case ControlKind::rule:
      return rule(parent);
    case ControlKind::button:
      return new QPushButton(parent);
    case ControlKind::label:
      if (auto* strip = dynamic_cast<CaptionStrip*>(parent)) return strip->add_caption();
      return new QLabel(parent);
    case ControlKind::radio_group:
      return radio_group(parent, c.id);
    case ControlKind::radio_item:
      return radio_item(parent, c.parent);
    case ControlKind::scroll_bar:
      return new FiringAngleBar(parent);
    case ControlKind::caption_strip:
      return new CaptionStrip(parent);
    case ControlKind::tone_button:
      return new SoundControl(parent);
    case ControlKind::choice:
    case ControlKind::place:  // only the page's own controls are of these kinds
      break;
  }
  return nullptr;
}

}  // namespace

QFont control_font(ControlFont font) {
  const ControlFace& face = face_of(font);
  const QStringList installed = QFontDatabase::families();
  for (const char* family : face.families)
    if (installed.contains(QString::fromLatin1(family)))
      return font_of(QString::fromLatin1(family), face.pixels);
  return font_of(QString::fromLatin1(face.families.front()), face.pixels);
}

QImage backing_image_for(QSize size, qreal ratio) {
  QImage image(device_extent(size.width(), ratio), device_extent(size.height(), ratio),
               QImage::Format_RGB32);
  // Scale factors far beyond any screen's ask for more memory than there is: the window then
  // draws at one device pixel to a pixel and shows it enlarged, rather than ending.
  if (image.isNull()) {
    if (ratio == 1) throw std::bad_alloc();
    return backing_image_for(size, 1);
  }
  image.fill(Qt::white);
  image.setDevicePixelRatio(ratio);
  return image;
}

FiringAngleBar::FiringAngleBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  setFocusPolicy(Qt::StrongFocus);
  setStyleSheet(QString::fromLatin1(kFiringAngleBarStyle));
  setRange(0, kMaxPosition);
  setSingleStep(1);
  setPageStep(1);
  setValue(0);
}

void FiringAngleBar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Left)
    triggerAction(SliderSingleStepSub);
  else if (event->key() == Qt::Key_Right)
    triggerAction(SliderSingleStepAdd);
  else
    QScrollBar::keyPressEvent(event);
}

QLabel* CaptionStrip::add_caption() { return new CaptionLabel(this); }

// The strip lies at the window's top-left corner, so the image's pixels fall where the window
// shows them; the painter keeps to the strip.
void CaptionStrip::paintEvent(QPaintEvent*) {
  if (picture_ != nullptr) QPainter(this).drawImage(0, 0, *picture_);
}

QWidget* make_control(const Control& c, QWidget* parent) {
  QWidget* widget = make_widget(c, parent);
  widget->setObjectName(QString::fromLatin1(c.id));
  widget->setFont(control_font(c.font));
  if (*c.caption != '\0') {
    const QString caption = QString::fromUtf8(tr(c.caption));
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      label->setText(caption);
    } else {
      auto* centred = new QLabel(caption, widget);
      centred->setAlignment(Qt::AlignCenter);
      centred->setGeometry(0, 0, c.width, c.height);
    }
  }
  if (c.kind == ControlKind::label) {
    widget->move(c.x, c.y);
    widget->adjustSize();
  } else if (c.kind != ControlKind::radio_item) {
    widget->setGeometry(c.x, c.y, c.width, c.height);
  }
  if (*c.tooltip != '\0') {
    widget->setToolTip(QString::fromUtf8(tr(c.tooltip)));
    // A screen reader reads the tooltip as the description, and its formulas need words.
    widget->setAccessibleDescription(QString::fromStdString(spoken(tr(c.tooltip))));
  }
  if (*c.spoken_name != '\0') widget->setAccessibleName(QString::fromUtf8(tr(c.spoken_name)));
  return widget;
}

}  // namespace kalderino
