// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tform1.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <string_view>

#include "app/accessibility.h"
#include "app/picture_area.h"
#include "app/snapshot_ui.h"
#include "app/sound_control.h"
#include "app/widgets.h"
#include "views/caption_strip.h"

namespace kalderino {

namespace {

// The client area with the window manager's frame and title bar.
constexpr int kOuterWidth = kClientWidth + 8;
// The 26 is the title bar's 22 pixels and the frame's 4 pixels below the client area.
constexpr int kOuterHeight = kFormHeight + 26;
constexpr int kTaskbarAllowance = 28;

}  // namespace

QPoint centred_origin(QSize screen) {
  // With the outer window at 1024 x 775, a 1920 x 1080 screen gives (448, 138), since 277 / 2
  // drops its half. An 800 x 600 screen gives negative values, (-112, -101), which window_origin
  // then corrects.
  return {(screen.width() - kOuterWidth) / 2,
          (screen.height() - kTaskbarAllowance - kOuterHeight) / 2};
}

QPoint window_origin(const QRect& screen, const QRect& available) {
  // centred_origin knows only a size, so the screen's own corner is added: on a desktop of several
  // screens it need not be (0, 0).
  const QPoint centred = screen.topLeft() + centred_origin(screen.size());
  // The far limit first, so that an area too small for the window leaves it at the near edge.
  const auto inside = [](int centre, int first, int length, int size) {
    // For a free width of 800 starting at 0 and a window of 1024, the far limit is -224. std::max
    // then brings the result back to 0.
    return std::max(first, std::min(centre, first + length - size));
  };
  return {inside(centred.x(), available.x(), available.width(), kOuterWidth),
          inside(centred.y(), available.y(), available.height(), kOuterHeight)};
}

// The members are initialised in the order of their declaration: the canvas draws into backing_
// and the logic draws through the canvas, so that order in the header must stay.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      backing_(backing_image_for(QSize(kClientWidth, kClientHeight), devicePixelRatioF())),
      canvas_(backing_),
      logic_(canvas_, system_decimal_separator()) {
  install_accessibility();
  setObjectName(QString::fromLatin1(kFormId));
  setFont(control_font(ControlFont::window));
  // Qt then skips clearing the background before paintEvent, which covers its area with the
  // backing image anyway.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The controls come first because Form_create ends in show_logic, which uses sound_, settle_ and
  // the other pointers set here.
  create_controls();
  Form_create();
}

TForm1::~TForm1() = default;

// Works in two passes over the table. The first makes the widgets, the second finds them by name
// and connects their handlers, so a handler cannot run before the widgets that show_logic fills
// exist.
void TForm1::create_controls() {
  for (const Control& c : kControls) {
    if (page_only(c.role)) continue;
    // A parent is looked up among the widgets made so far, so its row must stand before those of
    // its children in kControls.
    QWidget* parent = std::string_view(c.parent) == kFormId
                          ? this
                          : findChild<QWidget*>(QString::fromLatin1(c.parent));
    QWidget* widget = make_control(c, parent);
    if (c.output != nullptr) outputs_.emplace_back(widget, c.output);
    // These casts are unchecked: they rely on make_widget creating exactly these classes for these
    // kinds.
    if (c.kind == ControlKind::scroll_bar) SB_alpha_ = static_cast<QScrollBar*>(widget);
    if (c.kind == ControlKind::tone_button) sound_ = static_cast<SoundControl*>(widget);
    if (c.kind == ControlKind::caption_strip)
      static_cast<CaptionStrip*>(widget)->show_from(backing_);
    if (c.role == ControlRole::snapshot)
      connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
              &TForm1::BhardcopyClick);
    if (c.role == ControlRole::quit)
      connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this, &TForm1::close);
    if (c.role == ControlRole::play) {
      play_button_ = static_cast<QPushButton*>(widget);
      play_button_->setCheckable(true);
      // clicked passes the button's new checked state, which becomes the argument of play.
      connect(play_button_, &QPushButton::clicked, this, &TForm1::play);
    }
  }
  // The drawing area between the caption strip and the information line: made after the
  // controls, so that Tab reaches it after the controls that change it, and lowered beneath
  // them all.
  picture_ = new PictureArea(this);
  picture_->setGeometry(0, kCaptionStripHeight, kPictureWidth, kInfoLineTop - kCaptionStripHeight);
  picture_->lower();
  announcer_ = new Announcer(this);
  settle_ = new QTimer(this);
  // Each start of a single-shot timer begins the wait anew, so a burst of changes leads to one
  // call of settled after the last of them.
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMilliseconds);
  connect(settle_, &QTimer::timeout, this, &TForm1::settled);

  for (const Control& c : kControls) {
    if (page_only(c.role)) continue;
    const QString id = QString::fromLatin1(c.id);
    if (*c.spoken_name != '\0') spoken_.emplace_back(&c, findChild<QWidget*>(id));
    if (c.click != nullptr) {
      connect(findChild<QPushButton*>(id), &QPushButton::clicked, this, [this, handler = c.click] {
        (logic_.*handler)();
        show_logic();
      });
    }
    if (c.change == nullptr) continue;
    const auto change = [this, handler = c.change](int value) {
      (logic_.*handler)(value);
      show_logic();
    };
    if (c.kind == ControlKind::scroll_bar) {
      connect(findChild<QScrollBar*>(id), &QScrollBar::valueChanged, this, change);
    } else {
      // Choosing another item toggles two buttons, the old one off and the new one on. Only the
      // second may reach the handler, or it would run twice, once with the item just left.
      connect(findChild<QButtonGroup*>(id), &QButtonGroup::idToggled, this,
              [change](int item, bool on) {
                if (on) change(item);
              });
    }
  }
  connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
          &TForm1::copy_numbers);

  play_timer_ = new QTimer(this);
  // Single-shot because each step returns its own delay until the next one.
  play_timer_->setSingleShot(true);
  play_timer_->setTimerType(Qt::PreciseTimer);
  connect(play_timer_, &QTimer::timeout, this, [this] {
    // The timer is started before the display is refreshed, so the time spent there counts towards
    // the delay instead of adding to it.
    play_timer_->start(logic_.play_step(static_cast<double>(play_clock_.elapsed())));
    show_logic();
  });
  connect(new QShortcut(QKeySequence(Qt::Key_P), this), &QShortcut::activated, this,
          [this] { play(!playing_); });
  // The user's hand on the scroll bar, by mouse, wheel or key, stops the motion where it stands;
  // the steps themselves move the bar without its signals.
  const auto stop = [this] { play(false); };
  connect(SB_alpha_, &QScrollBar::actionTriggered, this, stop);
  connect(SB_alpha_, &QScrollBar::sliderPressed, this, stop);
  // Qt calls slots in the order they were connected, so the handler from the table has already
  // taken over the new position when this stops the motion.
  connect(SB_alpha_, &QScrollBar::valueChanged, this, stop);
}

void TForm1::play(bool on) {
  // Set even when nothing else changes, so that the button follows a stop by key, scroll bar or
  // minimising. setChecked does not emit clicked, so play is not called again from here.
  play_button_->setChecked(on);
  if (on == playing_) return;
  // Changed before show_logic runs below, which starts the settle timer only while this is false.
  playing_ = on;
  if (on) {
    // play_step is given the time since this moment, matching the 0 passed to play_start.
    play_clock_.start();
    play_timer_->start(logic_.play_start(0));
  } else {
    play_timer_->stop();
    show_logic();  // the settled picture for a screen reader, once
  }
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized()) play(false);
}

void TForm1::Form_create() {
  setFixedSize(kClientWidth, kFormHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(window_origin(screen->geometry(), screen->availableGeometry()));

  logic_.Form_create();
  show_logic();
  setWindowTitle(QString::fromUtf8(kalderino::tr(kBanner)));
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window gets a show event each time it is shown again; the activation and the connection to
  // its screen belong to the first one only.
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
  // The image's own ratio is compared, which is 1 if backing_image_for had to fall back.
  if (ratio == backing_.devicePixelRatio()) return;
  // The canvas lets go of the old image before it is replaced and gets the new one afterwards. The
  // assignment keeps the address of backing_, so the caption strip's pointer to it stays valid.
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
  // The row below the picture and the panel is a panel of its own over the rest.
  const QRect damaged = event->rect() & QRect(0, 0, kClientWidth, kClientHeight);
  // The target is in window pixels, the source in the image's device pixels: at ratio 1.5 a
  // damaged x of 10 and width of 20 are read from 15 and 30.
  const qreal ratio = backing_.devicePixelRatio();
  QPainter painter(this);
  painter.drawImage(QRectF(damaged), backing_,
                    QRectF(damaged.x() * ratio, damaged.y() * ratio, damaged.width() * ratio,
                           damaged.height() * ratio));
}

void TForm1::show_logic() {
  for (const auto& [widget, output] : outputs_) {
    const QString text = QString::fromStdString((logic_.*output)());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(text);
    } else {
      auto* label = static_cast<QLabel*>(widget);
      label->setText(text);
      // Labels are placed by position alone, so their size has to follow each new text.
      label->adjustSize();
    }
  }
  // The items and the position the state holds, shown without calling their handlers again.
  for (const Control& c : kControls) {
    if (c.shows == nullptr) continue;
    const int value = state().*(c.shows);
    if (c.kind == ControlKind::scroll_bar) {
      // Without the blocker valueChanged would call the handler, enter show_logic again and stop
      // the motion that moved the bar.
      const QSignalBlocker block(SB_alpha_);
      SB_alpha_->setValue(value);
    } else {
      auto* group = findChild<QButtonGroup*>(QString::fromLatin1(c.id));
      // Blocking the group silences idToggled only; the buttons still uncheck each other.
      const QSignalBlocker block(group);
      group->button(value)->setChecked(true);
    }
  }
  sound_->follow(logic_.state());
  for (const auto& [control, widget] : spoken_) {
    const QString name = QString::fromStdString(logic_.spoken_name(*control));
    // Qt reports a new accessible name to screen readers, so an unchanged one is not set again.
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
  }
  update();
  // While the angle is in motion a screen reader hears of the picture only once it stops.
  if (!playing_) settle_->start();
}

void TForm1::settled() {
  // The timer may have been started just before the motion began. Stopping calls show_logic, which
  // starts it again.
  if (playing_) return;
  const WindowLogic::Settled now = logic_.settled();
  picture_->setAccessibleDescription(
      QString::fromStdString(now.words.name() + ". " + now.words.description));
  if (!now.announcement.empty()) announcer_->say(QString::fromStdString(now.announcement));
}

void TForm1::BhardcopyClick() { save_screen_snapshot(this); }

void TForm1::copy_numbers() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(logic_.numbers_text()));
}

}  // namespace kalderino
