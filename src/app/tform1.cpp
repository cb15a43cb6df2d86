// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tform1.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <optional>

#include "app/snapshot_ui.h"
#include "app/sound_control.h"
#include "views/caption_strip.h"
#include "window_logic/tooltips.h"

namespace kalderino {

namespace {

constexpr int kOuterWidth = 1024;
constexpr int kOuterHeight = 740;
constexpr int kTaskbarAllowance = 28;

const char* const kBanner =
    "    PROGRAMM    KALDERINO     Das KALDERINO-Team    Version 06.01    Stand 06.09.15";

QFont font_of(const char* family, int pixel_size) {
  QFont f(QString::fromLatin1(family));
  f.setPixelSize(pixel_size);
  f.setStyleHint(QFont::SansSerif);
  return f;
}

// The window's sans-serif: Liberation Sans where it is installed, else DejaVu Sans.
QFont window_font() {
  const bool liberation = QFontDatabase::families().contains(QStringLiteral("Liberation Sans"));
  return font_of(liberation ? "Liberation Sans" : "DejaVu Sans", 11);
}
QFont narrow_font() { return font_of("Liberation Sans Narrow", 13); }
QFont arial_font() { return font_of("Liberation Sans", 13); }

template <typename W>
W* child(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

QFrame* white_panel(QWidget* parent, const char* name, int x, int y, int w, int h,
                    bool bevel = true) {
  auto* panel = child<QFrame>(parent, name, x, y, w, h);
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

// A horizontal separator: 240 x 5 with a raised bevel in the face colour.
void rule(QWidget* parent, const char* name, int x, int y) {
  auto* r = child<QFrame>(parent, name, x, y, 240, 5);
  r->setFrameStyle(QFrame::Panel | QFrame::Raised);
  r->setLineWidth(1);
  QPalette pal = r->palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  r->setPalette(pal);
  r->setAutoFillBackground(true);
}

QLabel* label(QWidget* parent, const char* name, int x, int y, const char* text,
              const QFont& font) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setFont(font);
  l->move(x, y);
  l->adjustSize();
  return l;
}

QPushButton* button(QWidget* parent, const char* name, int x, int y, int w, int h, const char* text,
                    const QFont& font) {
  auto* b = child<QPushButton>(parent, name, x, y, w, h);
  b->setText(QString::fromUtf8(text));
  b->setFont(font);
  return b;
}

// A radio group without title: a framed box whose items share its height evenly.
QButtonGroup* radio_group(QWidget* parent, const char* name, int x, int y, int w, int h,
                          std::initializer_list<const char*> items, int selected,
                          const QFont& font) {
  auto* box = child<QFrame>(parent, name, x, y, w, h);
  box->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(8, 2, 2, 2);
  layout->setSpacing(0);
  auto* group = new QButtonGroup(box);
  group->setObjectName(QString::fromLatin1(name));
  int id = 0;
  for (const char* item : items) {
    auto* rb = new QRadioButton(QString::fromUtf8(item), box);
    rb->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(id));
    rb->setFont(font);
    rb->setChecked(id == selected);
    layout->addWidget(rb);
    group->addButton(rb, id++);
  }
  return group;
}

// L_Fkt_text holds the caption and keeps its place, but paints nothing: its strip paints the
// caption through the routine the exported pictures use, so both show the same pixels. The
// strip is deliberately not marked opaque: Qt then repaints it with every update of the window,
// which every new caption comes with.
// The firing-angle scroll bar as a control of its own: Tab reaches it and the arrow keys move it
// by a degree. Qt's scroll bars take no focus by default and leave Left and Right unhandled.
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

class FiringAngleBar final : public QScrollBar {
 public:
  explicit FiringAngleBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QString::fromLatin1(kFiringAngleBarStyle));
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Left)
      triggerAction(SliderSingleStepSub);
    else if (event->key() == Qt::Key_Right)
      triggerAction(SliderSingleStepAdd);
    else
      QScrollBar::keyPressEvent(event);
  }
};

class CaptionLabel final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {}
};

// A white image of `size` pixels of the window at `ratio` device pixels to a pixel, so that
// lines and texts are drawn at the screen's resolution.
QImage backing_image_for(QSize size, qreal ratio) {
  QImage image(qCeil(size.width() * ratio), qCeil(size.height() * ratio), QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDevicePixelRatio(ratio);
  return image;
}

class CaptionStrip final : public QFrame {
 public:
  explicit CaptionStrip(QWidget* parent) : QFrame(parent), caption_(new CaptionLabel(this)) {
    caption_->setObjectName(QStringLiteral("L_Fkt_text"));
    caption_->setFont(arial_font());
    caption_->move(20, 10);
  }
  QLabel* caption() const { return caption_; }

 protected:
  // The strip repaints with every step of the scroll bar. Its image and canvas stay, so that
  // the canvas's letters, drawn once by the font engine, serve every caption after.
  void paintEvent(QPaintEvent*) override {
    const qreal ratio = devicePixelRatioF();
    if (!canvas_ || image_.devicePixelRatio() != ratio ||
        image_.deviceIndependentSize() != size()) {
      canvas_.reset();
      image_ = backing_image_for(size(), ratio);
      canvas_.emplace(image_);
    }
    draw_caption_strip(*canvas_, caption_->text().toStdString());
    QPainter(this).drawImage(0, 0, image_);
  }

 private:
  QLabel* caption_;
  QImage image_;
  std::optional<PainterCanvas> canvas_;
};

void set_tooltips(QWidget* form) {
  for (const Tooltip& tip : kTooltips)
    form->findChild<QWidget*>(QString::fromLatin1(tip.control))
        ->setToolTip(QString::fromUtf8(tip.text));
}

}  // namespace

QPoint centred_origin(QSize screen) {
  return {(screen.width() - kOuterWidth) / 2,
          (screen.height() - kTaskbarAllowance - kOuterHeight) / 2};
}

QPoint window_origin(const QRect& screen, const QRect& available) {
  const QPoint centred = screen.topLeft() + centred_origin(screen.size());
  // The far limit first, so that an area too small for the window leaves it at the near edge.
  const auto inside = [](int centre, int first, int length, int size) {
    return std::max(first, std::min(centre, first + length - size));
  };
  return {inside(centred.x(), available.x(), available.width(), kOuterWidth),
          inside(centred.y(), available.y(), available.height(), kOuterHeight)};
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      backing_(backing_image_for(QSize(kClientWidth, kClientHeight), devicePixelRatioF())),
      canvas_(backing_),
      logic_(canvas_, QLocale::system().decimalPoint().toStdString()) {
  setObjectName(QStringLiteral("Form1"));
  setFont(window_font());
  setAttribute(Qt::WA_OpaquePaintEvent);
  create_controls();
  Form_create();
}

TForm1::~TForm1() = default;

void TForm1::on_click(QPushButton* button, void (WindowLogic::*handler)()) {
  connect(button, &QPushButton::clicked, this, [this, handler] {
    (logic_.*handler)();
    show_logic();
  });
}

void TForm1::create_controls() {
  const QFont n = narrow_font();
  const QFont w = window_font();

  QFrame* Pschalter = white_panel(this, "Pschalter", 747, 2, 265, 704);

  QFrame* Panel2 = white_panel(Pschalter, "Panel2", 12, 8, 240, 50);
  auto* panel2_caption = new QLabel(QString::fromUtf8("Funktion wählen"), Panel2);
  panel2_caption->setFont(n);
  panel2_caption->setAlignment(Qt::AlignCenter);
  panel2_caption->setGeometry(0, 0, 240, 50);
  on_click(button(Panel2, "Bfktnr_zur", 5, 13, 65, 25, "<--", n), &WindowLogic::Bfktnr_zurClick);
  on_click(button(Panel2, "Bfktnr_vor", 171, 13, 65, 25, "-->", n), &WindowLogic::Bfktnr_vorClick);

  rule(Pschalter, "Panel12", 12, 75);
  Bfkt_ = button(Pschalter, "Bfkt", 12, 95, 240, 25, "", n);
  on_click(Bfkt_, &WindowLogic::Fkt_zeichnen);

  QFrame* Panel5 = white_panel(Pschalter, "Panel5", 12, 140, 240, 70);
  Reinzel_ = radio_group(Panel5, "Reinzel", 8, 7, 65, 50, {"ja", "nein"}, 1, n);
  connect(Reinzel_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (!on) return;
    logic_.ReinzelClick(id);
    show_logic();
  });
  label(Panel5, "Label5", 80, 18, "auch alle Einzelschwingungen", n);
  label(Panel5, "Label6", 80, 37, "im Bild darstellen", n);

  QFrame* Panel3 = white_panel(Pschalter, "Panel3", 12, 225, 240, 43);
  label(Panel3, "Label1", 84, 4, "Obergrenze der", n);
  label(Panel3, "Label2", 90, 20, "Partialsumme", n);
  on_click(button(Panel3, "Bsummind_min", 5, 9, 65, 25, "n : = n - 1", n),
           &WindowLogic::Bsummind_minClick);
  on_click(button(Panel3, "Bsummind_plu", 171, 9, 65, 25, "n : = n + 1", n),
           &WindowLogic::Bsummind_pluClick);

  rule(Pschalter, "Panel11", 12, 285);
  on_click(button(Pschalter, "Bger_unger", 12, 305, 240, 25,
                  "Darstellung  gerader und ungerader Anteil", w),
           &WindowLogic::Bger_ungerClick);
  rule(Pschalter, "Panel6", 12, 348);
  on_click(button(Pschalter, "Bspek", 12, 370, 240, 25, "Darstellung des Linien-Spektrums  ", n),
           &WindowLogic::BspekClick);

  QFrame* Panel7 = white_panel(Pschalter, "Panel7", 12, 405, 241, 43);
  Panel7->setFont(n);
  label(Panel7, "Label4", 90, 4, "Reelle Form", n);
  label(Panel7, "Label11", 80, 20, "der Fourier-Reihe", n);
  on_click(button(Panel7, "Bre_cos", 5, 9, 65, 25, "cos / sin", n), &WindowLogic::Bre_cosClick);
  on_click(button(Panel7, "Bre_phi", 171, 9, 65, 25, "| A | , phi", n), &WindowLogic::Bre_phiClick);

  QFrame* Panel8 = white_panel(Pschalter, "Panel8", 12, 455, 240, 43);
  Panel8->setFont(n);
  label(Panel8, "Label10", 82, 4, "Komplexe Form", n);
  label(Panel8, "Label12", 76, 20, "der Fourier-Reihe", n);
  on_click(button(Panel8, "Bko_re", 5, 9, 65, 25, "Re + j Im", n), &WindowLogic::Bko_reClick);
  on_click(button(Panel8, "Bko_phi", 171, 9, 65, 25, "| c | , PHI", n), &WindowLogic::Bko_phiClick);

  rule(Pschalter, "Panel9", 12, 510);
  QFrame* Panel13 = white_panel(Pschalter, "Panel13", 50, 520, 150, 20, false);
  auto* panel13_caption = new QLabel(QString::fromUtf8("Darstellung am Bildschirm"), Panel13);
  panel13_caption->setFont(n);
  panel13_caption->setAlignment(Qt::AlignCenter);
  panel13_caption->setGeometry(0, 0, 150, 20);
  Rbunt_ = radio_group(Pschalter, "Rbunt", 30, 540, 200, 70,
                       {"farbig auf weißem Hintergrund", "farbig auf schwarzem Hintergrund",
                        "schwarz auf weißem Hintergrund"},
                       0, w);
  connect(Rbunt_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (!on) return;
    logic_.RbuntClick(id);
    show_logic();
  });

  rule(Pschalter, "Panel14", 12, 620);
  connect(button(Pschalter, "Bhardcopy", 12, 640, 240, 25,
                 "Anzeige als   BITMAP-DATEI   abspeichern", n),
          &QPushButton::clicked, this, &TForm1::BhardcopyClick);
  connect(button(Pschalter, "Bende", 12, 675, 240, 25, "", n), &QPushButton::clicked, this,
          &TForm1::close);

  auto* P_fkt_text = child<CaptionStrip>(this, "P_fkt_text", 0, 0, 752, 34);
  L_Fkt_text_ = P_fkt_text->caption();

  QFrame* P_Info_unten = white_panel(this, "P_Info_unten", 2, 682, 329, 30);
  L_Info_ = label(P_Info_unten, "L_Info", 10, 8, "", n);

  SB_alpha_ = child<FiringAngleBar>(this, "SB_alpha", 360, 684, 360, 24);
  SB_alpha_->setRange(0, kMaxPosition);
  SB_alpha_->setSingleStep(1);
  SB_alpha_->setPageStep(1);
  SB_alpha_->setValue(0);
  connect(SB_alpha_, &QScrollBar::valueChanged, this, [this](int position) {
    logic_.alpha_change(position);
    show_logic();
  });
  sound_ = new SoundControl(this);

  set_tooltips(this);
}

void TForm1::Form_create() {
  setFixedSize(kClientWidth, kClientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(window_origin(screen->geometry(), screen->availableGeometry()));
  findChild<QFrame*>(QStringLiteral("Pschalter"))->setGeometry(751, 0, 264, 714);

  {
    const QSignalBlocker block(Rbunt_);
    Rbunt_->button(state().hg_weiss ? 0 : 1)->setChecked(true);
  }
  logic_.Form_create();
  show_logic();
  findChild<QPushButton*>(QStringLiteral("Bende"))
      ->setText(QStringLiteral("Programm   KALDERINO   beenden"));
  setWindowTitle(QString::fromUtf8(kBanner));
  findChild<QFrame*>(QStringLiteral("P_fkt_text"))->resize(752, 34);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!activated_) {
    activated_ = true;
    Form_active();
    // The window exists now; on another screen it may have another ratio than at creation.
    connect(windowHandle(), &QWindow::screenChanged, this,
            [this] { use_device_pixel_ratio(devicePixelRatioF()); });
    use_device_pixel_ratio(devicePixelRatioF());
  }
}

void TForm1::use_device_pixel_ratio(qreal ratio) {
  if (ratio == backing_.devicePixelRatio()) return;
  canvas_.release();
  backing_ = backing_image_for(QSize(kClientWidth, kClientHeight), ratio);
  canvas_.retarget(backing_);
  logic_.redraw();
  update();
}

void TForm1::Form_active() {
  logic_.Form_active();
  show_logic();
}

void TForm1::paintEvent(QPaintEvent* event) {
  const QRect damaged = event->rect();
  const qreal ratio = backing_.devicePixelRatio();
  QPainter painter(this);
  painter.drawImage(QRectF(damaged), backing_,
                    QRectF(damaged.x() * ratio, damaged.y() * ratio, damaged.width() * ratio,
                           damaged.height() * ratio));
}

void TForm1::show_logic() {
  Bfkt_->setText(QString::fromStdString(logic_.bfkt_caption()));
  L_Info_->setText(QString::fromStdString(logic_.info_caption()));
  L_Info_->adjustSize();
  L_Fkt_text_->setText(QString::fromStdString(logic_.fkt_text()));
  L_Fkt_text_->adjustSize();
  sound_->follow(logic_.state());
  update();
}

void TForm1::BhardcopyClick() { save_screen_snapshot(this); }

}  // namespace kalderino
