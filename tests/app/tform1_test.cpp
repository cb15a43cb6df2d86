// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tform1.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QButtonGroup>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/accessibility.h"
#include "app/picture_area.h"
#include "model/catalogue.h"
#include "render/image_canvas.h"
#include "views/caption_strip.h"
#include "window_logic/controls.h"
#include "window_logic/picture_text.h"

namespace kalderino {
namespace {

const QString kBfkt = QStringLiteral("Darstellung der periodischen Funktion  F");

class Window {
 public:
  Window() { form.show(); }

  void click(const char* name) {
    auto* b = form.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void scroll(int position) {
    form.findChild<QScrollBar*>(QStringLiteral("SB_alpha"))->setValue(position);
  }
  QString caption(const char* name) const {
    if (auto* b = form.findChild<QAbstractButton*>(QString::fromLatin1(name))) return b->text();
    return form.findChild<QLabel*>(QString::fromLatin1(name))->text();
  }
  bool checked(const char* name) const {
    return form.findChild<QAbstractButton*>(QString::fromLatin1(name))->isChecked();
  }

  TForm1 form;
};

TEST(Form, StartsWithFunctionTwoAndTheDesignedCaptions) {
  Window w;
  const ProgramState& s = w.form.state();
  EXPECT_EQ(s.fktnr, 2);
  EXPECT_EQ(s.summind, -1);
  EXPECT_EQ(s.anzeige, View::function);
  EXPECT_EQ(s.fkttyp[1], 1);
  EXPECT_EQ(s.fkttyp[2], 2);
  EXPECT_EQ(s.position, 0);
  EXPECT_EQ(s.alpha, 0.0L);
  EXPECT_EQ(w.caption("Bfkt"), kBfkt + "2 ( phi )");
  EXPECT_EQ(w.caption("Bende"), "Programm   KALDERINO   beenden");
  EXPECT_EQ(w.caption("L_Info"),
            QString::fromUtf8(" STROMFLUSS VON   0 ° ...  180°  UND VON   180° ...   360°"));
  EXPECT_TRUE(w.checked("Reinzel_1"));
  EXPECT_TRUE(w.checked("Rbunt_0"));
  EXPECT_TRUE(w.form.windowTitle().startsWith("    PROGRAMM    KALDERINO     "));
  EXPECT_TRUE(w.form.windowTitle().endsWith("    Version 06.01    Stand 06.09.15"));
  // The described window's picture and panel, and the row of 35 below them.
  EXPECT_EQ(w.form.size(), QSize(1016, 749));
}

struct Sequence {
  const char* what;
  std::function<void(Window&)> actions;
  std::function<void(const Window&, const ProgramState&)> check;
};

void press(Window& w, const char* name, int times) {
  for (int i = 0; i < times; ++i) w.click(name);
}

TEST(Form, HandlerSequences) {
  const std::vector<Sequence> sequences = {
      {"<-- on function 1 gives function 2 with ( t )",
       [](Window& w) {
         w.click("Bfktnr_vor");
         w.click("Bfktnr_zur");
       },
       [](const Window& w, const ProgramState& s) {
         EXPECT_EQ(s.fktnr, 2);
         EXPECT_EQ(w.caption("Bfkt"), kBfkt + "2 ( t )");
       }},
      {"--> on function 2 gives function 1 with ( phi )", [](Window& w) { w.click("Bfktnr_vor"); },
       [](const Window& w, const ProgramState& s) {
         EXPECT_EQ(s.fktnr, 1);
         EXPECT_EQ(w.caption("Bfkt"), kBfkt + "1 ( phi )");
         EXPECT_EQ(w.caption("L_Info"), QString::fromUtf8(" STROMFLUSS VON   0 ° ...  180°"));
       }},
      {"<-- on function 2 gives function 1", [](Window& w) { w.click("Bfktnr_zur"); },
       [](const Window&, const ProgramState& s) { EXPECT_EQ(s.fktnr, 1); }},
      {"31 presses of n+1 reach 30", [](Window& w) { press(w, "Bsummind_plu", 31); },
       [](const Window&, const ProgramState& s) { EXPECT_EQ(s.summind, 30); }},
      {"a 32nd press leaves 30", [](Window& w) { press(w, "Bsummind_plu", 32); },
       [](const Window&, const ProgramState& s) { EXPECT_EQ(s.summind, 30); }},
      {"n-1 at -1 leaves -1", [](Window& w) { press(w, "Bsummind_min", 2); },
       [](const Window&, const ProgramState& s) { EXPECT_EQ(s.summind, -1); }},
      {"n-1 after n+1 twice gives 0",
       [](Window& w) {
         press(w, "Bsummind_plu", 2);
         w.click("Bsummind_min");
       },
       [](const Window&, const ProgramState& s) { EXPECT_EQ(s.summind, 0); }},
      {"position 180 with function 1",
       [](Window& w) {
         w.click("Bfktnr_vor");
         w.scroll(180);
       },
       [](const Window& w, const ProgramState& s) {
         EXPECT_EQ(s.position, 180);
         EXPECT_EQ(s.alpha, kPi);
         EXPECT_EQ(w.caption("L_Info"), QString::fromUtf8(" STROMFLUSS VON   180 ° ...  180°"));
       }},
      {"position 30 with function 2", [](Window& w) { w.scroll(30); },
       [](const Window& w, const ProgramState& s) {
         EXPECT_EQ(s.alpha, 30.0L * kPi / 180.0L);
         EXPECT_EQ(
             w.caption("L_Info"),
             QString::fromUtf8(" STROMFLUSS VON   30 ° ...  180°  UND VON   210° ...   360°"));
       }},
      {"even/odd view then scroll keeps it",
       [](Window& w) {
         w.click("Bger_unger");
         w.scroll(45);
       },
       [](const Window&, const ProgramState& s) { EXPECT_EQ(s.anzeige, View::even_odd); }},
      {"spectrum then |c|,PHI then scroll keeps the complex magnitude form",
       [](Window& w) {
         w.click("Bspek");
         w.click("Bko_phi");
         w.scroll(10);
       },
       [](const Window&, const ProgramState& s) {
         EXPECT_EQ(s.anzeige, View::spectrum);
         EXPECT_FALSE(s.form_cos);
         EXPECT_FALSE(s.form_reell);
       }},
      {"Bspek always opens the real cos/sin form",
       [](Window& w) {
         w.click("Bspek");
         w.click("Bre_phi");
         w.click("Bspek");
       },
       [](const Window&, const ProgramState& s) {
         EXPECT_TRUE(s.form_cos);
         EXPECT_TRUE(s.form_reell);
       }},
      {"n+1 in the spectrum view keeps anzeige at the spectrum",
       [](Window& w) {
         w.click("Bspek");
         w.click("Bsummind_plu");
       },
       [](const Window&, const ProgramState& s) {
         EXPECT_EQ(s.anzeige, View::spectrum);
         EXPECT_EQ(s.summind, 0);
       }},
      {"a form button in the function view leaves anzeige at the function view",
       [](Window& w) { w.click("Bko_re"); },
       [](const Window&, const ProgramState& s) {
         EXPECT_EQ(s.anzeige, View::function);
         EXPECT_TRUE(s.form_cos);
         EXPECT_FALSE(s.form_reell);
       }},
      {"Bfkt after the spectrum",
       [](Window& w) {
         w.click("Bspek");
         w.click("Bfkt");
       },
       [](const Window&, const ProgramState& s) { EXPECT_EQ(s.anzeige, View::function); }},
      {"harmonics on", [](Window& w) { w.click("Reinzel_0"); },
       [](const Window&, const ProgramState& s) { EXPECT_TRUE(s.einzel); }},
      {"harmonics on and off again",
       [](Window& w) {
         w.click("Reinzel_0");
         w.click("Reinzel_1");
       },
       [](const Window&, const ProgramState& s) { EXPECT_FALSE(s.einzel); }},
      {"scheme 1 has a dark background", [](Window& w) { w.click("Rbunt_1"); },
       [](const Window&, const ProgramState& s) {
         EXPECT_FALSE(s.hg_weiss);
         EXPECT_EQ(s.rbunt_item, 1);
       }},
      {"scheme 2 counts as white again",
       [](Window& w) {
         w.click("Rbunt_1");
         w.click("Rbunt_2");
       },
       [](const Window&, const ProgramState& s) {
         EXPECT_TRUE(s.hg_weiss);
         EXPECT_EQ(s.rbunt_item, 2);
       }},
  };
  for (const Sequence& seq : sequences) {
    SCOPED_TRACE(seq.what);
    Window w;
    seq.actions(w);
    seq.check(w, w.form.state());
  }
}

TEST(Form, SchemeOneTurnsTheDrawingAreaBlackButNotThePanels) {
  Window w;
  w.click("Rbunt_1");
  const QImage& image = w.form.backing_image();
  EXPECT_EQ(image.pixelColor(300, 200), QColor(Qt::black));
  QImage shown = w.form.grab().toImage();
  EXPECT_EQ(shown.pixelColor(300, 200), QColor(Qt::black));
  EXPECT_EQ(shown.pixelColor(900, 130), QColor(Qt::white));  // inside Pschalter
  EXPECT_EQ(shown.pixelColor(740, 20), QColor(Qt::white));   // caption strip, right of the text
  w.click("Rbunt_0");
  EXPECT_EQ(w.form.backing_image().pixelColor(300, 200), QColor(Qt::white));
}

// The strip is a widget over the backing image: a new caption must reach the screen, not only
// the label's text.
TEST(Form, TheScreenShowsTheNewCaption) {
  Window w;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
  w.click("Bfktnr_vor");
  w.scroll(90);
  QTest::qWait(50);
  const QImage shown = w.form.screen()
                           ->grabWindow(w.form.winId())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32)
                           .copy(0, 0, kCaptionStripWidth, kCaptionStripHeight);
  QImage expected(kCaptionStripWidth, kCaptionStripHeight, QImage::Format_RGB32);
  {
    ImageCanvas canvas(expected);
    draw_caption_strip(canvas, w.caption("L_Fkt_text").toStdString());
  }
  EXPECT_TRUE(w.caption("L_Fkt_text").contains("SINUS UNIPOLAR"));
  EXPECT_EQ(shown, expected);
}

// Every control stands where the table of controls puts it, with its caption, font, tooltip and
// spoken name, and the window has no named control that the table leaves out, nor one of the
// page's own.
TEST(Form, ControlsAreWhatTheTableSays) {
  // The faces that stand in for the design's fonts, with their pixel sizes.
  const std::map<ControlFont, std::pair<QString, int>> faces = {
      {ControlFont::window, {"Liberation Sans", 11}},
      {ControlFont::narrow, {"Liberation Sans Narrow", 13}},
      {ControlFont::arial, {"Liberation Sans", 13}}};
  Window w;
  for (const Control& c : kControls) {
    SCOPED_TRACE(c.id);
    auto* widget = w.form.findChild<QWidget*>(QString::fromLatin1(c.id));
    if (page_only(c.role)) {
      EXPECT_EQ(widget, nullptr);
      continue;
    }
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->parentWidget(), nullptr);
    EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.parent));
    if (c.kind == ControlKind::label) {
      EXPECT_EQ(widget->pos(), QPoint(c.x, c.y));
    } else if (c.kind != ControlKind::radio_item) {
      EXPECT_EQ(widget->geometry(), QRect(c.x, c.y, c.width, c.height));
    }
    if (*c.caption != '\0') {
      // A panel shows its caption in a label of its own.
      const QLabel* inner = widget->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
      const QString shown = c.kind == ControlKind::panel || c.kind == ControlKind::plain_panel
                                ? (inner != nullptr ? inner->text() : QString())
                                : w.caption(c.id);
      EXPECT_EQ(shown, QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(widget->font().family(), faces.at(c.font).first);
    EXPECT_EQ(widget->font().pixelSize(), faces.at(c.font).second);
    if (c.kind != ControlKind::tone_button) {
      EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.tooltip));
    }
    // The function buttons add the function they show and the one shown.
    const QString spoken = QString::fromUtf8(c.spoken_name);
    const QString said = widget->accessibleName();
    EXPECT_EQ(said.startsWith(spoken + ", ") ? spoken : said, spoken);
  }
  for (const QWidget* widget : w.form.findChildren<QWidget*>()) {
    const QString name = widget->objectName();
    if (!name.isEmpty() && !name.startsWith("qt_")) {
      EXPECT_NE(find_control(name.toStdString()), nullptr) << name.toStdString();
    }
  }

  // The handlers take a radio group's items by number: the table's order, from 0.
  for (const char* group : {"Reinzel", "Rbunt"}) {
    const auto* buttons = w.form.findChild<QButtonGroup*>(QString::fromLatin1(group));
    ASSERT_NE(buttons, nullptr) << group;
    int item = 0;
    for (const Control& c : kControls) {
      if (c.kind != ControlKind::radio_item || std::string_view(c.parent) != group) continue;
      ASSERT_NE(buttons->button(item), nullptr) << c.id;
      EXPECT_EQ(buttons->button(item++)->objectName(), QString::fromLatin1(c.id));
    }
    EXPECT_EQ(buttons->buttons().size(), item) << group;
  }

  auto* bar = w.form.findChild<QScrollBar*>(QStringLiteral("SB_alpha"));
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 180);
  EXPECT_EQ(bar->singleStep(), 1);
  EXPECT_EQ(bar->pageStep(), 1);
}

TEST(Form, TheKeyboardReachesTheScrollBar) {
  Window w;
  auto* bar = w.form.findChild<QScrollBar*>(QStringLiteral("SB_alpha"));
  EXPECT_TRUE(bar->focusPolicy() & Qt::TabFocus);
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Right);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(w.form.state().position, 2);
  EXPECT_EQ(w.caption("L_Info"),
            QString::fromUtf8(" STROMFLUSS VON   2 ° ...  180°  UND VON   182° ...   360°"));
  QTest::keyClick(bar, Qt::Key_End);
  EXPECT_EQ(w.form.state().position, 180);
}

// Ctrl+C puts the picture's numbers on the clipboard as a spreadsheet reads them: the bipolar
// waveform at 0 degrees is the sine itself, with no harmonics (k 0.0 %) and the RMS value
// sqrt(1/2); at 90 degrees its a[1] is -1/pi and its b[1] 1/2.
TEST(Form, CtrlCCopiesTheNumbersOfThePicture) {
  Window w;
  w.form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
  const QString comma = QLocale::system().decimalPoint();
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(&w.form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(
      QGuiApplication::clipboard()->text(),
      QString::fromUtf8("Funktion\tZündwinkel in °\tn\tk in %\tF eff\n2\t0\t-1\t0.0\t0.7071\n")
          .replace(QLatin1Char('.'), comma));

  w.scroll(90);
  w.click("Bspek");
  QTest::keyClick(&w.form, Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 33);  // a header, 31 rows and the empty rest after the last line feed
  EXPECT_EQ(lines[0], QStringLiteral("n\ta [ n ]\tb [ n ]"));
  EXPECT_EQ(lines[2], QStringLiteral("1\t-0.3183099\t0.5000000").replace(QLatin1Char('.'), comma));
}

// The row below the picture and the panel: the power view's button draws that view, and the
// play toggle (or P) moves the firing angle in it until the toggle, P, the scroll bar by mouse
// or key or a minimised window stops it where it stands. A screen reader hears of the picture
// once it has stopped, not at every step.
TEST(Form, PlayMovesTheAngleUntilSomethingStopsIt) {
  Window w;
  w.click("Bleistungen");
  EXPECT_EQ(w.form.state().anzeige, View::power);
  const auto* picture = w.form.findChild<PictureArea*>();
  // The description follows once the controls have rested.
  const auto described = [&](const std::function<bool(const QString&)>& as_wanted) {
    return QTest::qWaitFor([&] { return as_wanted(picture->accessibleDescription()); }, 5000);
  };
  EXPECT_TRUE(
      described([](const QString& d) { return d.startsWith("Kennlinien und Leistungen von F2"); }));
  const QString before = picture->accessibleDescription();
  auto* bar = w.form.findChild<QScrollBar*>(QStringLiteral("SB_alpha"));
  const auto position = [&w] { return w.form.state().position; };
  // Waits until the angle has moved on from `from`.
  const auto moved_from = [&](int from) {
    return QTest::qWaitFor([&] { return position() != from; }, 5000);
  };
  // Stopped: the toggle shows it, and the angle stays where it is.
  const auto stays = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(w.checked("Blauf"));
    const int at = position();
    QTest::qWait(150);
    EXPECT_EQ(position(), at);
  };
  stays("before it was started");
  EXPECT_EQ(position(), 0);

  w.click("Blauf");
  EXPECT_TRUE(w.checked("Blauf"));
  ASSERT_TRUE(moved_from(0));
  ASSERT_TRUE(moved_from(position()));
  EXPECT_EQ(picture->accessibleDescription(), before);
  w.click("Blauf");
  stays("by the toggle");
  EXPECT_EQ(w.form.state().anzeige, View::power);
  EXPECT_TRUE(described([&](const QString& d) { return d != before; }));
  EXPECT_TRUE(
      picture->accessibleDescription().contains(QString::fromStdString(angle_text(position()))));

  const std::vector<std::pair<const char*, std::function<void()>>> stops = {
      {"by P", [&] { QTest::keyClick(&w.form, Qt::Key_P); }},
      {"by a key on the scroll bar", [&] { QTest::keyClick(bar, Qt::Key_Home); }},
      {"by the scroll bar's arrow",
       [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(11, bar->height() / 2)); }},
      {"by minimising the window", [&] { w.form.showMinimized(); }},
  };
  for (const auto& [what, stop] : stops) {
    // P is the window's shortcut: it needs the window active.
    w.form.showNormal();
    w.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form)) << what;
    QTest::keyClick(&w.form, Qt::Key_P);
    EXPECT_TRUE(w.checked("Blauf")) << what;
    ASSERT_TRUE(moved_from(position())) << what;
    stop();
    stays(what);
  }
}

// Relative luminance and contrast ratio of two sRGB colours, as accessibility guidelines define
// them: (lighter + 0.05) / (darker + 0.05).
double luminance(QRgb c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Read from the bar's own picture: at 90 degrees the thumb stands in the middle, the groove a
// quarter from either end; the frame is the two outermost rows and columns all round.
TEST(Form, ScrollBarThumbStandsOutAndShowsTheFocus) {
  Window w;
  auto* bar = w.form.findChild<QScrollBar*>(QStringLiteral("SB_alpha"));
  bar->setValue(90);
  const auto picture = [&] {
    return bar->grab().toImage().scaled(bar->size()).convertToFormat(QImage::Format_RGB32);
  };
  const QImage plain = picture();
  const int mid = plain.height() / 2;
  const QRgb groove = plain.pixel(plain.width() / 4, mid);
  EXPECT_EQ(plain.pixel(3 * plain.width() / 4, mid), groove);
  const QRgb thumb = plain.pixel(plain.width() / 2, mid);
  EXPECT_GE(contrast(thumb, groove), 3.0);
  // The thumb is a block of its own colour some pixels wide, not a line.
  int thumb_width = 0;
  for (int x = 0; x < plain.width(); ++x) thumb_width += plain.pixel(x, mid) == thumb;
  EXPECT_GE(thumb_width, 10);

  const auto frame = [](const QImage& image) {
    std::vector<QRgb> ring;
    for (int x = 0; x < image.width(); ++x)
      for (int y : {0, 1, image.height() - 2, image.height() - 1})
        ring.push_back(image.pixel(x, y));
    for (int y = 2; y < image.height() - 2; ++y)
      for (int x : {0, 1, image.width() - 2, image.width() - 1}) ring.push_back(image.pixel(x, y));
    return ring;
  };
  for (QRgb c : frame(plain)) EXPECT_LT(contrast(c, groove), 3.0) << std::hex << c;

  w.form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
  bar->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(bar->hasFocus());
  const QImage focused = picture();
  for (QRgb c : frame(focused)) EXPECT_GE(contrast(c, groove), 3.0) << std::hex << c;
  // The focus changes only the frame: the thumb keeps its place and colour.
  EXPECT_EQ(focused.pixel(focused.width() / 2, mid), thumb);
  EXPECT_EQ(focused.pixel(focused.width() / 4, mid), groove);

  bar->clearFocus();
  EXPECT_EQ(picture(), plain);

  // The arrows at the ends still step by a degree.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 11, bar->height() / 2));
  EXPECT_EQ(w.form.state().position, 91);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(11, bar->height() / 2));
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(11, bar->height() / 2));
  EXPECT_EQ(w.form.state().position, 89);
}

// A screen reader hears the window in the language it speaks: the drawing area by its name and
// what it shows once the controls have settled, the controls by their spoken names, the firing
// angle in degrees after every step, and the settled picture once as a notification.
TEST(Form, SpeaksToAScreenReaderInItsLanguage) {
  set_language("en");
  {
    Window w;
    const auto* picture = w.form.findChild<PictureArea*>();
    const auto* announcer = w.form.findChild<Announcer*>();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(announcer, nullptr);
    EXPECT_EQ(picture->accessibleName(), "Picture");
    const auto settled = [&](const QString& start) {
      return QTest::qWaitFor([&] { return picture->accessibleDescription().startsWith(start); },
                             5000);
    };
    const QString start =
        "Periodic function F2: PHASE-KALDERINO SINE BIPOLAR, Firing angle 0 degrees, n equals "
        "minus 1, k2 equals 0.0 percent, F2 eff equals 0.7071. CONDUCTION FROM 0 degrees to "
        "180 degrees AND 180 degrees to 360 degrees. No partial sum";
    EXPECT_TRUE(settled(start)) << picture->accessibleDescription().toStdString();
    EXPECT_EQ(announcer->accessibleName(),
              "Periodic function F2. Firing angle 0 degrees, n equals minus 1, k2 equals 0.0 "
              "percent, F2 eff equals 0.7071");
    const std::map<QString, QString> spoken = {
        {"Bfktnr_zur", "previous function, shows F1, shown: F2"},
        {"Reinzel", "show all the harmonics in the picture"},
        {"Bsummind_plu", "increase the upper limit n by one, n : = n + 1"},
        {"Bspek", "Plot of the line spectrum"},
        {"Bko_phi", "complex form: magnitude and phase, | c | , PHI"},
        {"Rbunt", "Display on screen"},
        {"Bende", "Quit the KALDERINO program"},
        {"SB_alpha", "Firing angle"}};
    for (const auto& [name, words] : spoken) {
      const auto* control = w.form.findChild<QWidget*>(name);
      ASSERT_NE(control, nullptr) << name.toStdString();
      EXPECT_EQ(control->accessibleName(), words) << name.toStdString();
    }
    QAccessibleInterface* bar =
        QAccessible::queryAccessibleInterface(w.form.findChild<QWidget*>("SB_alpha"));
    const auto angle = [bar] { return bar->textInterface()->text(0, -1); };
    EXPECT_EQ(angle(), "0 degrees");
    w.click("Bspek");
    w.scroll(1);
    EXPECT_EQ(angle(), "1 degree");
    w.scroll(90);
    EXPECT_EQ(angle(), "90 degrees");
    EXPECT_TRUE(
        settled("Line spectrum of F2, real form: cosine and sine terms: PHASE-KALDERINO "
                "SINE BIPOLAR, Firing angle 90 degrees, n equals minus 1, k2 equals "
                "53.6 percent, F2 eff equals 0.5000. Largest lines of the upper panel: "))
        << picture->accessibleDescription().toStdString();
    EXPECT_EQ(announcer->accessibleName(),
              "Line spectrum of F2, real form: cosine and sine terms. Firing angle 90 degrees, n "
              "equals minus 1, k2 equals 53.6 percent, F2 eff equals 0.5000");
  }
  set_language("de");
}

// Roles a screen reader can trust: the top-level a window, a panel a grouping and no window of
// its own, a rule a separator, the drawing area a picture, and the firing angle a spin button,
// whose text a screen reader says after a step, with its value for a tool that sets it.
TEST(Form, GivesAScreenReaderTheRolesOfItsParts) {
  Window w;
  const std::pair<const char*, QAccessible::Role> cases[] = {
      {"Form1", QAccessible::Window},        {"Pschalter", QAccessible::Grouping},
      {"Panel2", QAccessible::Grouping},     {"Reinzel", QAccessible::Grouping},
      {"P_fkt_text", QAccessible::Grouping}, {"Panel12", QAccessible::Separator},
      {"Bspek", QAccessible::Button},        {"SB_alpha", QAccessible::SpinBox}};
  for (const auto& [name, role] : cases) {
    QWidget* widget =
        name == std::string_view("Form1") ? &w.form : w.form.findChild<QWidget*>(name);
    ASSERT_NE(widget, nullptr) << name;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(face, nullptr) << name;
    EXPECT_EQ(face->role(), role) << name;
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&w.form)->text(QAccessible::Name),
            w.form.windowTitle());
  QAccessibleValueInterface* angle =
      QAccessible::queryAccessibleInterface(w.form.findChild<QWidget*>("SB_alpha"))
          ->valueInterface();
  ASSERT_NE(angle, nullptr);
  angle->setCurrentValue(45);
  EXPECT_EQ(w.form.state().position, 45);
  EXPECT_EQ(angle->maximumValue(), 180);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(w.form.findChild<PictureArea*>())->role(),
            QAccessible::Graphic);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(w.form.findChild<Announcer*>())->role(),
            QAccessible::Notification);
}

TEST(Form, CentringRule) {
  // (width - 1024) / 2 and (height - 28 - 775) / 2, truncated toward zero.
  const std::pair<QSize, QPoint> cases[] = {{{1024, 803}, {0, 0}},
                                            {{1024, 768}, {0, -17}},
                                            {{1280, 1024}, {128, 110}},
                                            {{1920, 1080}, {448, 138}},
                                            {{800, 600}, {-112, -101}}};
  for (const auto& [screen, origin] : cases) EXPECT_EQ(centred_origin(screen), origin);
}

// The outer window is 1024 x 775; the free area is the screen less the desktop's panels.
TEST(Form, PlacementKeepsTheTitleBarOnTheScreen) {
  const struct {
    QRect screen, available;
    QPoint origin;
  } cases[] = {
      // Too small both ways: the free area's top-left corner, not (-112, -84).
      {{0, 0, 800, 600}, {0, 0, 800, 572}, {0, 0}},
      {{0, 0, 800, 600}, {0, 0, 800, 600}, {0, 0}},
      {{0, 0, 800, 600}, {48, 24, 752, 576}, {48, 24}},  // panels on the left and at the top
      // Exactly as large: centred, which is the corner.
      {{0, 0, 1024, 803}, {0, 0, 1024, 775}, {0, 0}},
      {{0, 0, 1024, 803}, {0, 0, 1024, 803}, {0, 0}},
      // A panel of 28 at the top: centring would put the title bar under it.
      {{0, 0, 1024, 803}, {0, 28, 1024, 775}, {0, 28}},
      // Centring would put the title bar above the screen: (768 - 28 - 775) / 2 = -17.
      {{0, 0, 1024, 768}, {0, 0, 1024, 740}, {0, 0}},
      // Large enough: centred as ever, (1920 - 1024) / 2 and (1080 - 28 - 775) / 2.
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1052}, {448, 138}},
      {{0, 0, 1920, 1080}, {0, 32, 1920, 1048}, {448, 138}},
      {{0, 0, 1280, 1024}, {0, 0, 1280, 996}, {128, 110}},
      // Wide enough but too low: centred across, at the top edge.
      {{0, 0, 1280, 720}, {0, 0, 1280, 692}, {128, 0}},
      // The primary screen right of another one: centred on itself.
      {{1920, 0, 1920, 1080}, {1920, 0, 1920, 1052}, {2368, 138}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(window_origin(c.screen, c.available), c.origin)
        << c.available.x() << ", " << c.available.y() << ", " << c.available.width() << " x "
        << c.available.height();
}

// On a screen scaled by 2 the backing image has the window's size in device pixels and the
// view is drawn into it anew, not enlarged; back at 1 it is the 1x picture pixel for pixel.
TEST(Form, DrawsAtTheDevicePixelRatioOfItsScreen) {
  Window w;
  w.click("Bsummind_plu");
  w.click("Bspek");
  w.click("Bko_phi");
  const QImage one = w.form.backing_image().copy();
  ASSERT_EQ(one.size(), QSize(1016, 714));

  w.form.use_device_pixel_ratio(2.0);
  const QImage two = w.form.backing_image().copy();
  EXPECT_EQ(two.size(), QSize(2032, 1428));
  EXPECT_EQ(two.devicePixelRatio(), 2.0);
  // The same view at the same place, at twice the resolution: the spectrum's complex form.
  QImage expected(2032, 1428, QImage::Format_RGB32);
  expected.setDevicePixelRatio(2.0);
  expected.fill(Qt::white);
  {
    ImageCanvas canvas(expected);
    WindowLogic logic(canvas, QLocale::system().decimalPoint().toStdString());
    logic.Form_create();
    logic.Bsummind_pluClick();
    logic.BspekClick();
    logic.Bko_phiClick();
  }
  EXPECT_EQ(two, expected);
  QImage enlarged = one.scaled(one.size() * 2);
  enlarged.setDevicePixelRatio(2.0);
  EXPECT_NE(two, enlarged);

  w.form.use_device_pixel_ratio(1.0);
  EXPECT_EQ(w.form.backing_image(), one);
  EXPECT_EQ(w.form.state().anzeige, View::spectrum);

  // Scale factors whose image no memory holds: the window draws at 1 and shows it enlarged.
  w.form.use_device_pixel_ratio(1e5);
  EXPECT_EQ(w.form.backing_image(), one);
  w.form.repaint();
}

}  // namespace
}  // namespace kalderino
