// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/window_logic.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/recording_canvas.h"
#include "window_logic/link.h"

namespace kalderino {
namespace {

using testing::RecordingCanvas;

Setting setting(int f, int alpha, int n, bool harm, std::uint8_t view, bool form_cos,
                bool form_reell, int scheme) {
  return {f, alpha, n, harm, view, form_cos, form_reell, scheme};
}

TEST(Link, ReadsTheKeysAndLeavesTheMissingOnesAtTheStart) {
  const Setting start;
  const std::vector<std::pair<std::string, Setting>> cases = {
      {"", start},
      {"f=2&alpha=0&n=-1&harm=0&view=function&form=cos-sin&scheme=0", start},
      {"f=1&alpha=180&n=30&harm=1&view=spectrum&form=magnitude-phase&scheme=2",
       setting(1, 180, 30, true, 3, false, false, 2)},
      // Any order, some keys left out.
      {"scheme=1&view=even-odd&alpha=33", setting(2, 33, -1, false, 2, true, true, 1)},
      {"form=amplitude-phase", setting(2, 0, -1, false, 1, false, true, 0)},
      {"form=re-im&n=0", setting(2, 0, 0, false, 1, true, false, 0)},
      // Empty parts, as a pasted link may carry them.
      {"f=1&&alpha=5&", setting(1, 5, -1, false, 1, true, true, 0)},
  };
  for (const auto& [fragment, expected] : cases) {
    SCOPED_TRACE(fragment);
    const std::optional<Setting> s = parse_fragment(fragment);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(*s, expected);
  }
}

TEST(Link, RejectsWhatItCannotRead) {
  for (const char* bad : {"f=3",
                          "f=0",
                          "f=1.5",
                          "f=+1",
                          "f= 1",
                          "alpha=181",
                          "alpha=-1",
                          "alpha=90x",
                          "alpha=",
                          "n=31",
                          "n=-2",
                          "harm=2",
                          "view=table",
                          "view=",
                          "form=polar",
                          "scheme=3",
                          "colour=1",
                          "n",
                          "=1",
                          "F=1",
                          "%E0%A4%A",
                          "f=1&f=2",
                          "alpha=99999999999999999999",
                          "#f=1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse_fragment(bad).has_value());
    EXPECT_FALSE(parse_fragment(std::string("f=1&alpha=50&") + bad).has_value());
  }
}

TEST(Link, TextNamesEveryKeyAndReadsBack) {
  const std::vector<std::pair<Setting, std::string>> cases = {
      {Setting{}, "f=2&alpha=0&n=-1&harm=0&view=function&form=cos-sin&scheme=0"},
      {setting(1, 77, 12, true, 3, false, false, 1),
       "f=1&alpha=77&n=12&harm=1&view=spectrum&form=magnitude-phase&scheme=1"},
      {setting(2, 180, 30, false, 2, false, true, 2),
       "f=2&alpha=180&n=30&harm=0&view=even-odd&form=amplitude-phase&scheme=2"},
      {setting(1, 1, 0, false, 3, true, false, 0),
       "f=1&alpha=1&n=0&harm=0&view=spectrum&form=re-im&scheme=0"},
  };
  for (const auto& [s, text] : cases) {
    EXPECT_EQ(fragment_text(s), text);
    EXPECT_EQ(parse_fragment(text), s);
  }
}

struct Window {
  RecordingCanvas canvas;
  WindowLogic logic{canvas, ","};
  Window() {
    logic.Form_create();
    logic.Form_active();
  }
};

// A link opens what the controls reach from a fresh window, and names it again.
TEST(Link, OpensWhatTheControlsReach) {
  struct Case {
    Setting setting;
    std::function<void(WindowLogic&)> clicks;
  };
  const std::vector<Case> cases = {
      {Setting{}, [](WindowLogic&) {}},
      {setting(1, 40, 2, true, 1, true, true, 1),
       [](WindowLogic& w) {
         w.Bfktnr_vorClick();
         for (int i = 0; i < 3; ++i) w.Bsummind_pluClick();
         w.ReinzelClick(0);
         w.RbuntClick(1);
         w.alpha_change(40);
       }},
      {setting(2, 120, 30, false, 3, false, false, 2),
       [](WindowLogic& w) {
         for (int i = 0; i < 31; ++i) w.Bsummind_pluClick();
         w.RbuntClick(2);
         w.alpha_change(120);
         w.BspekClick();
         w.Bko_phiClick();
       }},
      {setting(1, 180, -1, false, 2, true, false, 0),
       [](WindowLogic& w) {
         w.Bfktnr_zurClick();
         w.alpha_change(180);
         w.Bko_reClick();  // in the function view: changes the form, draws the spectrum
         w.Bger_ungerClick();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fragment_text(c.setting));
    Window linked;
    linked.logic.open(c.setting);
    EXPECT_EQ(linked.logic.setting(), c.setting);
    Window clicked;
    c.clicks(clicked.logic);
    EXPECT_EQ(clicked.logic.setting(), c.setting);
    EXPECT_EQ(linked.logic.info_caption(), clicked.logic.info_caption());
    EXPECT_EQ(linked.logic.fkt_text(), clicked.logic.fkt_text());
    // The same state: one more scroll-bar move draws the same picture in both.
    linked.canvas.ops.clear();
    clicked.canvas.ops.clear();
    linked.logic.alpha_change(c.setting.alpha);
    clicked.logic.alpha_change(c.setting.alpha);
    EXPECT_TRUE(linked.canvas.ops == clicked.canvas.ops);
  }
}

// A button that always draws the function view leaves anzeige as it is: the link names the
// picture on screen, the scroll bar brings back the view last chosen.
TEST(Link, NamesThePictureOnScreen) {
  Window w;
  w.logic.BspekClick();
  w.logic.Bsummind_pluClick();
  EXPECT_EQ(w.logic.state().anzeige, 3);
  EXPECT_EQ(fragment_text(w.logic.setting()),
            "f=2&alpha=0&n=0&harm=0&view=function&form=cos-sin&scheme=0");
  w.logic.alpha_change(1);
  EXPECT_EQ(w.logic.setting().view, 3);
}

}  // namespace
}  // namespace kalderino
