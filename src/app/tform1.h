// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "model/fourier.h"
#include "model/program_state.h"
#include "render/image_canvas.h"
#include "views/window_size.h"
#include "window_logic/controls.h"
#include "window_logic/window_logic.h"

class QPushButton;
class QScrollBar;
class QTimer;

namespace kalderino {

class Announcer;
class PictureArea;
class SoundControl;

// Top-left corner of the outer window (the client area in a frame of 4 pixels with a title bar
// of 22 pixels over it, 1024 x 775) on a screen of this size: centred, with the taskbar's 28
// pixels at the bottom left out, by integer division truncating toward zero.
QPoint centred_origin(QSize screen);

// Where the window goes on a screen whose desktop leaves `available` free: centred as above,
// but kept inside the free area, and at its left or top edge where the area is narrower or
// lower than the window, so that the title bar can always be reached.
QPoint window_origin(const QRect& screen, const QRect& available);

// The one window. Its controls call the handlers of WindowLogic, which draw into the backing
// image, and the window copies the new texts into its labels; paintEvent only copies the image.
class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  const ProgramState& state() const { return logic_.state(); }
  const QImage& backing_image() const { return backing_; }

  // Makes the backing image anew for `ratio` device pixels to a pixel of the window, unless it
  // has that ratio already, and draws the view into it. Called with the window's ratio when it
  // is shown and whenever it moves to another screen.
  void use_device_pixel_ratio(qreal ratio);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A minimised window stops the firing angle's motion.
  void changeEvent(QEvent* event) override;

 private:
  void create_controls();
  void Form_create();
  void Form_active();

  void show_logic();
  // Sets the firing angle in motion or stops it where it stands; the toggle shows which.
  void play(bool on);
  // Once the controls have rested: the picture's description, and its announcement.
  void settled();
  void BhardcopyClick();
  void copy_numbers();

  QImage backing_;
  ImageCanvas canvas_;
  WindowLogic logic_;
  bool activated_ = false;

  // The controls that show a caption of the window logic, each with its caption.
  std::vector<std::pair<QWidget*, const std::string& (WindowLogic::*)() const>> outputs_;
  QScrollBar* SB_alpha_ = nullptr;
  SoundControl* sound_ = nullptr;
  PictureArea* picture_ = nullptr;
  QPushButton* play_button_ = nullptr;
  QTimer* play_timer_ = nullptr;
  QElapsedTimer play_clock_;
  bool playing_ = false;
  Announcer* announcer_ = nullptr;
  // The controls with a spoken name, whose name may follow the state.
  std::vector<std::pair<const Control*, QWidget*>> spoken_;
  QTimer* settle_ = nullptr;
};

}  // namespace kalderino
