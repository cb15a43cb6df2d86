#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <memory>
#include <string>

#include "model/fourier.h"
#include "model/program_state.h"
#include "render/painter_canvas.h"
#include "views/palette.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollBar;

namespace kalderino {

// Top-left corner of the 1024 x 740 outer window on a screen of this size: centred, with the
// taskbar's 28 pixels at the bottom left out, by integer division truncating toward zero.
QPoint centred_origin(QSize screen);

// The one window. Its handlers turn clicks into state changes by the rules of ProgramState,
// then prepare the model and draw a view into the backing image; paintEvent only copies it.
class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  const ProgramState& state() const { return state_; }
  const FourierModel& model() const { return model_; }
  const QImage& backing_image() const { return backing_; }

  static constexpr int kClientWidth = 1016;
  static constexpr int kClientHeight = 714;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void create_controls();
  void Form_create();
  void Form_active();

  void Fkt_zeichnen();
  void Bfktnr_zurClick();
  void Bfktnr_vorClick();
  void Bsummind_minClick();
  void Bsummind_pluClick();
  void ReinzelClick(int item);
  void RbuntClick(int item);
  void Bger_ungerClick();
  void BspekClick();
  void Bre_cosClick();
  void Bre_phiClick();
  void Bko_reClick();
  void Bko_phiClick();
  void alpha_change(int position);
  void BhardcopyClick();
  void BendeClick();

  void prepare();
  void draw_function_view();
  void draw_spectrum_view();
  void draw_even_odd_view();
  void set_form_and_redraw(bool form_cos, bool form_reell);
  void set_bfkt_caption(const char* suffix);
  void set_info_caption();

  ProgramState state_;
  FourierModel model_;
  Palette palette_;
  QImage backing_;
  std::unique_ptr<PainterCanvas> canvas_;
  std::string decimal_separator_;
  bool activated_ = false;

  QPushButton* Bfkt_ = nullptr;
  QPushButton* Bende_ = nullptr;
  QLabel* L_Fkt_text_ = nullptr;
  QLabel* L_Info_ = nullptr;
  QScrollBar* SB_alpha_ = nullptr;
  QButtonGroup* Reinzel_ = nullptr;
  QButtonGroup* Rbunt_ = nullptr;
};

}  // namespace kalderino
