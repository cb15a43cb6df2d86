// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random user plays on every control of the real window. After each event the state
// and captions must be the ones the settings imply, and every tenth event the picture must equal
// the one of a fresh window brought to the same settings and view by the shortest way: what the
// window shows may never depend on the way there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "model/fourier.h"

namespace kalderino {
namespace {

// What the window should show, kept by the test's own reading of the handlers.
struct Expected {
  int fktnr = 2;
  int summind = -1;
  int einzel_item = 1;
  int scheme = 0;
  int position = 0;
  bool form_cos = true;
  bool form_reell = true;
  View anzeige = View::function;
  View view = View::function;
  const char* bfkt_suffix = " ( phi )";
};

struct Event {
  std::string name;  // an object name, or "scroll"
  int position = 0;
};

class Driver {
 public:
  explicit Driver(TForm1& form) : form_(form) {}

  void play(const Event& e) {
    if (e.name == "scroll") {
      form_.findChild<QScrollBar*>(QStringLiteral("SB_alpha"))->setValue(e.position);
    } else {
      auto* b = form_.findChild<QAbstractButton*>(QString::fromStdString(e.name));
      ASSERT_NE(b, nullptr) << e.name;
      QTest::mouseClick(b, Qt::LeftButton);
    }
  }

 private:
  TForm1& form_;
};

// The handlers as a user reads them off the buttons.
void expect_after(Expected& x, const Event& e) {
  const std::string& n = e.name;
  const auto function_view = [&x] { x.view = View::function; };
  if (n == "Bfktnr_zur" || n == "Bfktnr_vor") {
    x.fktnr = x.fktnr == 1 ? 2 : 1;
    x.bfkt_suffix = n == "Bfktnr_zur" ? " ( t )" : " ( phi )";
    function_view();
  } else if (n == "Bsummind_min") {
    x.summind = std::max(-1, x.summind - 1);
    function_view();
  } else if (n == "Bsummind_plu") {
    x.summind = std::min(30, x.summind + 1);
    function_view();
  } else if (n == "Bfkt") {
    x.anzeige = View::function;
    function_view();
  } else if (n == "Bger_unger") {
    x.anzeige = View::even_odd;
    x.view = View::even_odd;
  } else if (n == "Bspek" || n == "Bre_cos" || n == "Bre_phi" || n == "Bko_re" || n == "Bko_phi") {
    x.form_cos = n == "Bspek" || n == "Bre_cos" || n == "Bko_re";
    x.form_reell = n == "Bspek" || n == "Bre_cos" || n == "Bre_phi";
    if (n == "Bspek") x.anzeige = View::spectrum;
    x.view = View::spectrum;
  } else if (n.rfind("Reinzel_", 0) == 0 || n.rfind("Rbunt_", 0) == 0) {
    // Clicking the item already selected changes nothing.
    int& item = n[1] == 'e' ? x.einzel_item : x.scheme;
    const int chosen = n.back() - '0';
    if (chosen != item) {
      item = chosen;
      function_view();
    }
  } else if (n == "scroll" && e.position != x.position) {
    x.position = e.position;
    x.view = x.anzeige;
  }
}

std::string caption_for(const Expected& x) {
  ProgramState s;
  init_on_create(s);
  s.fktnr = x.fktnr;
  s.summind = x.summind;
  set_position(s, x.position);
  FourierModel m;
  fkt_berechnen(m, s, x.fktnr);
  const std::string n = std::to_string(x.fktnr);
  const std::string k =
      x.position == 180 ? " ,   k  ENTFÄLLT  ,    " : " ,   " + m.k_text + " ,    ";
  return "                F" + n + " ( phi ) : " + m.titel + k + m.eff_text;
}

QString info_for(const Expected& x) {
  QString t = QString::fromUtf8(" STROMFLUSS VON   %1 ° ...  180°").arg(x.position);
  if (x.fktnr == 2) t += QString::fromUtf8("  UND VON   %1° ...   360°").arg(x.position + 180);
  return t;
}

// The shortest way from a fresh window to the same settings and view.
std::vector<Event> shortest_way(const Expected& x) {
  std::vector<Event> way;
  if (x.fktnr == 1) way.push_back({"Bfktnr_vor"});
  for (int i = -1; i < x.summind; ++i) way.push_back({"Bsummind_plu"});
  if (x.einzel_item == 0) way.push_back({"Reinzel_0"});
  if (x.scheme != 0) way.push_back({"Rbunt_" + std::to_string(x.scheme)});
  if (x.position != 0) way.push_back({"scroll", x.position});
  if (x.view == View::even_odd) way.push_back({"Bger_unger"});
  if (x.view == View::spectrum) {
    way.push_back({"Bspek"});
    if (!x.form_reell)
      way.push_back({x.form_cos ? "Bko_re" : "Bko_phi"});
    else if (!x.form_cos)
      way.push_back({"Bre_phi"});
  }
  return way;
}

std::string describe(const std::vector<Event>& events) {
  std::ostringstream out;
  for (const Event& e : events) {
    out << e.name;
    if (e.name == "scroll") out << '(' << e.position << ')';
    out << ' ';
  }
  return out.str();
}

TEST(RandomUse, PictureAndCaptionsDependOnlyOnTheSettings) {
  const char* seed_env = std::getenv("KALDERINO_SEED");
  const unsigned seed =
      seed_env != nullptr ? static_cast<unsigned>(std::stoul(seed_env)) : 20261215u;
  std::mt19937 rng(seed);
  const std::vector<std::string> clicks = {"Bfktnr_zur",   "Bfktnr_vor", "Bfkt",    "Bsummind_min",
                                           "Bsummind_plu", "Bger_unger", "Bspek",   "Bre_cos",
                                           "Bre_phi",      "Bko_re",     "Bko_phi", "Reinzel_0",
                                           "Reinzel_1",    "Rbunt_0",    "Rbunt_1", "Rbunt_2"};
  // Clicks and scroll moves equally often; a fifth of the moves go to an end of the bar.
  std::uniform_int_distribution<std::size_t> pick_click(0, clicks.size() - 1);
  std::uniform_int_distribution<int> pick_position(0, 180);
  std::uniform_int_distribution<int> coin(0, 9);

  TForm1 form;
  form.show();
  Driver driver(form);
  Expected x;
  std::vector<Event> played;

  for (int i = 1; i <= 2000; ++i) {
    Event e;
    if (coin(rng) < 5) {
      e.name = clicks[pick_click(rng)];
    } else {
      const int r = coin(rng);
      e.name = "scroll";
      e.position = r == 0 ? 0 : r == 1 ? 180 : pick_position(rng);
    }
    played.push_back(e);
    driver.play(e);
    expect_after(x, e);

    SCOPED_TRACE("seed " + std::to_string(seed) + ", events: " + describe(played));
    const ProgramState& s = form.state();
    ASSERT_EQ(s.fktnr, x.fktnr);
    ASSERT_EQ(s.summind, x.summind);
    ASSERT_EQ(s.einzel, x.einzel_item == 0);
    ASSERT_EQ(s.hg_weiss, x.scheme != 1);
    ASSERT_EQ(s.position, x.position);
    ASSERT_EQ(s.alpha, static_cast<Real>(x.position) * kPi / 180.0L);
    ASSERT_EQ(s.anzeige, x.anzeige);
    ASSERT_EQ(s.form_cos, x.form_cos);
    ASSERT_EQ(s.form_reell, x.form_reell);
    ASSERT_EQ(form.findChild<QAbstractButton*>(QStringLiteral("Bfkt"))->text(),
              QStringLiteral("Darstellung der periodischen Funktion  F%1").arg(x.fktnr) +
                  QString::fromLatin1(x.bfkt_suffix));
    ASSERT_EQ(form.findChild<QLabel*>(QStringLiteral("L_Info"))->text(), info_for(x));
    // The strip names the last preparation in every view.
    ASSERT_EQ(form.findChild<QLabel*>(QStringLiteral("L_Fkt_text"))->text().toStdString(),
              caption_for(x));

    if (i % 10 == 0) {
      TForm1 fresh;
      fresh.show();
      Driver fresh_driver(fresh);
      for (const Event& step : shortest_way(x)) fresh_driver.play(step);
      ASSERT_TRUE(fresh.backing_image() == form.backing_image())
          << "the picture differs from a fresh window's; shortest way: "
          << describe(shortest_way(x));
    }
  }
}

}  // namespace
}  // namespace kalderino
