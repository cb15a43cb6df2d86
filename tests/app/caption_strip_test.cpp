// SPDX-License-Identifier: GPL-3.0-or-later
// The caption strip names the angle and n of the picture under it in every view: after any
// way through the controls, strip and drawing area equal the exporter's picture of the same
// settings. CTest runs it once more under QT_SCALE_FACTOR 1.25, 1.5 and 1.75, as a desktop set
// to 125 %, 150 % and 175 % scales its windows: there it is the exporter's picture at that
// --scale, in the device pixels the window shows.
#include "views/caption_strip.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "export/export_picture.h"
#include "model/catalogue.h"
#include "views/window_size.h"

namespace kalderino {
namespace {

struct Case {
  const char* what;
  std::vector<std::string> way;  // object names; "scroll N" moves the bar to N
  Setting expected;
};

void play(TForm1& form, const std::string& step) {
  if (step.rfind("scroll ", 0) == 0) {
    form.findChild<QScrollBar*>(QStringLiteral("SB_alpha"))->setValue(std::stoi(step.substr(7)));
    return;
  }
  auto* b = form.findChild<QAbstractButton*>(QString::fromStdString(step));
  ASSERT_NE(b, nullptr) << step;
  QTest::mouseClick(b, Qt::LeftButton);
}

// The window shows `expected`, the exporter's picture at the window's ratio: the strip on
// screen, and below it the backing image, as the controls over the drawing area hide a part.
void expect_shows(TForm1& form, const QImage& expected) {
  const double ratio = form.devicePixelRatioF();
  const int width = device_extent(kPictureWidth, ratio);
  ASSERT_EQ(expected.size(), QSize(width, device_extent(kPictureHeight, ratio)));
  QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  shown.setDevicePixelRatio(1);
  const QRect strip(0, 0, width, device_extent(kCaptionStripHeight, ratio));
  EXPECT_EQ(shown.copy(strip), expected.copy(strip)) << "at ratio " << ratio;
  QImage backing = form.backing_image();
  backing.setDevicePixelRatio(1);
  const QRect below(0, strip.height(), width, expected.height() - strip.height());
  EXPECT_EQ(backing.copy(below), expected.copy(below)) << "at ratio " << ratio;
}

TEST(CaptionStrip, BelongsToThePictureInEveryView) {
  const std::vector<Case> cases = {
      // The strip used to keep "k2 =  0.0 %" of 0° here; the true value is 14.3 %.
      {"spectrum of function 2, scrolled to 30°",
       {"Bspek", "scroll 30"},
       {2, 30, -1, false, View::spectrum, SpectrumForm::cos_sin, 0}},
      // ... and "k  ENTFÄLLT" of 180° after going back to 0°.
      {"even/odd view scrolled to 180° and back to 0°",
       {"Bger_unger", "scroll 180", "scroll 0"},
       {2, 0, -1, false, View::even_odd, SpectrumForm::cos_sin, 0}},
      {"function 1, n = 3, |c|,PHI form scrolled to 120° in scheme 1",
       {"Bfktnr_vor", "Bsummind_plu", "Bsummind_plu", "Bsummind_plu", "Bsummind_plu", "Rbunt_1",
        "Bspek", "Bko_phi", "scroll 120"},
       {1, 120, 3, false, View::spectrum, SpectrumForm::magnitude_phase, 1}},
      {"the function view after scrolling in the spectrum",
       {"Bspek", "scroll 75", "Bfkt"},
       {2, 75, -1, false, View::function, SpectrumForm::cos_sin, 0}},
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TForm1 form;
    form.show();
    for (const std::string& step : c.way) play(form, step);

    const double ratio = form.devicePixelRatioF();
    PictureRequest r;
    r.setting = c.expected;
    r.scale = ratio;
    r.output = folder.filePath(QStringLiteral("picture.png")).toStdString();
    ASSERT_EQ(write_picture(r), std::nullopt);
    const QImage expected =
        QImage(QString::fromStdString(r.output)).convertToFormat(QImage::Format_RGB32);
    QFile::remove(QString::fromStdString(r.output));
    expect_shows(form, expected);
  }
}

// In English, the window draws one of the exporter's English reference pictures (a spectrum
// without a phase column, whose decimal separator would be the desktop's).
TEST(English, TheWindowDrawsTheReferencePicture) {
  set_language("en");
  {
    TForm1 form;
    form.show();
    for (const std::string step : {"Bspek", "Bko_re", "scroll 100"}) play(form, step);
    const QString reference = QStringLiteral(
        KALDERINO_SOURCE_DIR
        "/tests/goldens/en/f=2,alpha=100,n=-1,harm=0,view=spectrum,form=re-im,scheme=0.png");
    expect_shows(form, QImage(reference).convertToFormat(QImage::Format_RGB32));
  }
  set_language("de");
}

}  // namespace
}  // namespace kalderino
