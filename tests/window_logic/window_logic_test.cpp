// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/window_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/recording_canvas.h"
#include "window_logic/link.h"

namespace kalderino {
namespace {

using testing::RecordingCanvas;

// The Setting values below are filled by position, in the order of the link's keys: function,
// angle, n, harmonics, view, form, scheme. A new or moved member shifts every one of them.
constexpr View kFunction = View::function;
constexpr View kEvenOdd = View::even_odd;
constexpr View kSpectrum = View::spectrum;
constexpr SpectrumForm kCosSin = SpectrumForm::cos_sin;
constexpr SpectrumForm kAmplitudePhase = SpectrumForm::amplitude_phase;
constexpr SpectrumForm kReIm = SpectrumForm::re_im;
constexpr SpectrumForm kMagnitudePhase = SpectrumForm::magnitude_phase;

TEST(Link, ReadsTheKeysAndLeavesTheMissingOnesAtTheStart) {
  // The start is function 2 at 0 degrees with n = -1, no harmonics, function view, cos-sin and
  // scheme 0. The second case spells this out, so a changed default fails here and not only in the
  // shells.
  const Setting start;
  const std::vector<std::pair<std::string, Setting>> cases = {
      {"", start},
      {"f=2&alpha=0&n=-1&harm=0&view=function&form=cos-sin&scheme=0", start},
      {"f=1&alpha=180&n=30&harm=1&view=spectrum&form=magnitude-phase&scheme=2",
       Setting{1, 180, 30, true, kSpectrum, kMagnitudePhase, 2}},
      // Any order, some keys left out.
      {"scheme=1&view=even-odd&alpha=33", Setting{2, 33, -1, false, kEvenOdd, kCosSin, 1}},
      {"form=amplitude-phase", Setting{2, 0, -1, false, kFunction, kAmplitudePhase, 0}},
      {"form=re-im&n=0", Setting{2, 0, 0, false, kFunction, kReIm, 0}},
      // Empty parts, as a pasted link may carry them.
      {"f=1&&alpha=5&", Setting{1, 5, -1, false, kFunction, kCosSin, 0}},
  };
  for (const auto& [fragment, expected] : cases) {
    SCOPED_TRACE(fragment);
    const std::optional<Setting> s = parse_fragment(fragment);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(*s, expected);
  }
}

TEST(Link, RejectsWhatItCannotRead) {
  // Numbers sit just outside their ranges (f 1..2, alpha 0..180, n -1..30, harm 0..1, scheme 0..2)
  // or carry a sign, blank, fraction or trailing letter. The rest are unknown, wrongly cased,
  // nameless or repeated keys, a broken escape, a number too large for an integer and a '#' left
  // in front.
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
    // One unreadable part must reject the whole link, even after keys that were read. For the f
    // and alpha entries the prefix also makes the key a repeated one, so only the check above
    // tests their value by itself.
    EXPECT_FALSE(parse_fragment(std::string("f=1&alpha=50&") + bad).has_value());
  }
}

TEST(Link, TextNamesEveryKeyAndReadsBack) {
  const std::vector<std::pair<Setting, std::string>> cases = {
      {Setting{}, "f=2&alpha=0&n=-1&harm=0&view=function&form=cos-sin&scheme=0"},
      {Setting{1, 77, 12, true, kSpectrum, kMagnitudePhase, 1},
       "f=1&alpha=77&n=12&harm=1&view=spectrum&form=magnitude-phase&scheme=1"},
      {Setting{2, 180, 30, false, kEvenOdd, kAmplitudePhase, 2},
       "f=2&alpha=180&n=30&harm=0&view=even-odd&form=amplitude-phase&scheme=2"},
      {Setting{1, 1, 0, false, kSpectrum, kReIm, 0},
       "f=1&alpha=1&n=0&harm=0&view=spectrum&form=re-im&scheme=0"},
  };
  for (const auto& [s, text] : cases) {
    EXPECT_EQ(fragment_text(s), text);
    // An optional equals a plain value only when it holds one, so a text that fails to parse fails
    // here too.
    EXPECT_EQ(parse_fragment(text), s);
  }
}

struct Window {
  RecordingCanvas canvas;
  // Members are built in the order they are declared: the canvas has to stand above the logic that
  // is given it.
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
      {Setting{1, 40, 2, true, kFunction, kCosSin, 1},
       [](WindowLogic& w) {
         w.Bfktnr_vorClick();
         // n starts at -1, so three clicks reach 2; the 31 clicks of the next case reach 30, the
         // highest n.
         for (int i = 0; i < 3; ++i) w.Bsummind_pluClick();
         // Index 0 of this radio group switches the single harmonics on, which the link writes as
         // harm=1.
         w.ReinzelClick(0);
         w.RbuntClick(1);
         w.alpha_change(40);
       }},
      {Setting{2, 120, 30, false, kSpectrum, kMagnitudePhase, 2},
       [](WindowLogic& w) {
         for (int i = 0; i < 31; ++i) w.Bsummind_pluClick();
         w.RbuntClick(2);
         w.alpha_change(120);
         w.BspekClick();
         w.Bko_phiClick();
       }},
      {Setting{1, 180, -1, false, kEvenOdd, kReIm, 0},
       [](WindowLogic& w) {
         // From function 2 the back button leads to 1, just as the forward button does in the
         // second case.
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
    // The clicks drew pictures on their way that the link did not, so the recordings are emptied
    // on both sides and only the next drawing is compared.
    clicked.canvas.ops.clear();
    linked.logic.alpha_change(c.setting.alpha);
    clicked.logic.alpha_change(c.setting.alpha);
    // Comparing inside EXPECT_TRUE keeps a failure short: it reports false and does not print the
    // two lists.
    EXPECT_TRUE(linked.canvas.ops == clicked.canvas.ops);
  }
}

// A button that always draws the function view leaves anzeige as it is: the link names the
// picture on screen, the scroll bar brings back the view last chosen.
TEST(Link, NamesThePictureOnScreen) {
  Window w;
  w.logic.BspekClick();
  // Raises n from -1 to 0 and draws the function view, while the spectrum stays the chosen view.
  w.logic.Bsummind_pluClick();
  EXPECT_EQ(w.logic.state().anzeige, View::spectrum);
  EXPECT_EQ(fragment_text(w.logic.setting()),
            "f=2&alpha=0&n=0&harm=0&view=function&form=cos-sin&scheme=0");
  w.logic.alpha_change(1);
  EXPECT_EQ(w.logic.setting().view, View::spectrum);
}

// The n-th line of a text, without its line feed.
std::string line_of(const std::string& text, int n) {
  // Each round moves to the character after the next line feed: for "a\nb\n" and n = 1, begin is 2
  // and the result "b". The text must have that many lines, because a failed find gives npos, and
  // npos + 1 is 0, the first line again.
  std::size_t begin = 0;
  for (int i = 0; i < n; ++i) begin = text.find('\n', begin) + 1;
  return text.substr(begin, text.find('\n', begin) - begin);
}

// Unipolar waveform at 90 degrees, worked by hand: a[0] = 1/(2 pi), a[1] = -1/(2 pi),
// b[1] = 1/4, a[2] = -1/(3 pi), b[2] = -2/(3 pi); RMS value sqrt(1/8); k1 = 74.3 % as the
// caption strip's tooltip states. The separator is the user's, here a comma.
TEST(NumbersText, EveryViewWithTheDigitsOfThePicture) {
  Window w;
  w.logic.Bfktnr_zurClick();
  w.logic.alpha_change(90);
  const std::string function_view = w.logic.numbers_text();
  EXPECT_EQ(function_view,
            "Funktion\tZündwinkel in °\tn\tk in %\tF eff\n1\t90\t-1\t74,3\t0,3536\n");
  w.logic.Bger_ungerClick();
  EXPECT_EQ(w.logic.numbers_text(), function_view);

  w.logic.BspekClick();
  std::string text = w.logic.numbers_text();
  // The heading and one line for each n from 0 to 30.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 32);
  EXPECT_EQ(line_of(text, 0), "n\ta [ n ]\tb [ n ]");
  EXPECT_EQ(line_of(text, 1), "0\t0,1591549\t");  // the picture names the direct component
  EXPECT_EQ(line_of(text, 2), "1\t-0,1591549\t0,2500000");
  EXPECT_EQ(line_of(text, 3), "2\t-0,1061033\t-0,2122066");

  w.logic.Bre_phiClick();
  text = w.logic.numbers_text();
  EXPECT_EQ(line_of(text, 0), "n\tA [ n ]\tphi [ n ] in °");
  // A[1] is the root of 0.1591549² + 0.25², and the phase is the arc tangent of a[1] / b[1] =
  // -0.6366, about -32.48 degrees.
  EXPECT_EQ(line_of(text, 2), "1\t0,2963618\t-32,482");

  w.logic.Bko_phiClick();
  text = w.logic.numbers_text();
  // Again 32 lines, but now the heading and n from -15 to 15, so n stands on line n + 16.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 32);
  EXPECT_EQ(line_of(text, 0), "n\t| c | [ n ]\tPHI [ n ] in °");
  EXPECT_EQ(line_of(text, 1).substr(0, 4), "-15\t");
  // The magnitude is half of A[1], 0.2963618 / 2. The coefficients at n and -n are conjugate, so
  // they share it and their phases differ only in sign.
  EXPECT_EQ(line_of(text, 15), "-1\t0,1481809\t122,482");
  EXPECT_EQ(line_of(text, 16), "0\t0,1591549\t");
  EXPECT_EQ(line_of(text, 17), "1\t0,1481809\t-122,482");

  // At 180 degrees the picture prints no k.
  w.logic.Fkt_zeichnen();
  w.logic.alpha_change(180);
  // The k column stays, but empty: two tabs in a row keep F eff in its place.
  EXPECT_EQ(line_of(w.logic.numbers_text(), 1), "1\t180\t-1\t\t0,0000");
}

TEST(PictureWords, SayWhatThePictureOnScreenShows) {
  Window w;
  w.logic.Bfktnr_zurClick();
  w.logic.alpha_change(90);
  EXPECT_EQ(w.logic.picture_words().name(),
            "Periodische Funktion F1: PHASENKALDERINO SINUS UNIPOLAR, Zündwinkel 90 Grad, "
            "n gleich minus 1, k1 gleich 74,3 Prozent, F1 eff gleich 0,3536");

  const std::vector<std::pair<std::function<void(WindowLogic&)>, std::string>> views = {
      {[](WindowLogic& l) { l.Bger_ungerClick(); }, "Gerader und ungerader Anteil von F1"},
      {[](WindowLogic& l) { l.BspekClick(); },
       "Linien-Spektrum von F1, reelle Form: Kosinus- und Sinusanteile"},
      {[](WindowLogic& l) { l.Bre_phiClick(); },
       "Linien-Spektrum von F1, reelle Form: Betrag und Phase"},
      {[](WindowLogic& l) { l.Bko_reClick(); },
       "Linien-Spektrum von F1, komplexe Form: Real- und Imaginärteil"},
      {[](WindowLogic& l) { l.Bko_phiClick(); },
       "Linien-Spektrum von F1, komplexe Form: Betrag und Phase"},
      // Shown now, although the scroll bar would bring back the spectrum.
      {[](WindowLogic& l) {
         l.Bsummind_pluClick();
         l.ReinzelClick(0);
       },
       "Periodische Funktion F1 mit allen Einzelschwingungen"},
  };
  for (const auto& [click, view] : views) {
    click(w.logic);
    EXPECT_EQ(w.logic.picture_words().view, view);
  }
  EXPECT_EQ(w.logic.picture_words().state,
            "Zündwinkel 90 Grad, n gleich 0, k1 gleich 74,3 Prozent, F1 eff gleich 0,3536");
  w.logic.alpha_change(180);
  EXPECT_EQ(w.logic.picture_words().state,
            "Zündwinkel 180 Grad, n gleich 0, k ENTFÄLLT, F1 eff gleich 0,0000");
}

TEST(PictureWords, DescribeWhatTheCurvesDo) {
  Window w;
  w.logic.Bfktnr_zurClick();
  w.logic.alpha_change(90);
  // F1 at 90 degrees jumps from 0 to 1: the partial sum overshoots the jump by Gibbs's 8.95 %
  // of its height as n grows; at n = 30, on the picture's grid of samples, a little less.
  for (int i = 0; i < 31; ++i) w.logic.Bsummind_pluClick();
  std::string said = w.logic.picture_words().description;
  EXPECT_NE(said.find("STROMFLUSS VON 90 Grad bis 180 Grad. Partialsumme bis n gleich 30: "),
            std::string::npos)
      << said;
  const std::string overshoot = "Überschwingen über den größten Wert der Funktion 0,0";
  ASSERT_NE(said.find(overshoot), std::string::npos) << said;
  const int digits = std::stoi(said.substr(said.find(overshoot) + overshoot.size(), 3));
  EXPECT_GE(digits, 800);
  EXPECT_LE(digits, 895);
  EXPECT_NE(said.find("Einzelschwingungen nicht dargestellt. Im Bild: F1 ( phi ); "),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("INTERVALL EINER PERIODE VON F1 ( phi ) : 0 Grad kleiner gleich phi kleiner "
                      "als 360 Grad"),
            std::string::npos)
      << said;
  w.logic.ReinzelClick(0);
  said = w.logic.picture_words().description;
  EXPECT_NE(said.find("Einzelschwingungen dargestellt: n gleich 0 bis 30."), std::string::npos)
      << said;

  // At 0 degrees F1 is the half-wave rectified sine: A0 = 1/pi, A1 = 1/2, A2 = 2/(3 pi).
  w.logic.alpha_change(0);
  w.logic.BspekClick();
  w.logic.Bre_phiClick();
  said = w.logic.picture_words().description;
  EXPECT_EQ(said.substr(0, said.find(". Im Bild: ")),
            "Größte Linien des oberen Bildes: n 1: A [ 01 ] gleich 0,5000000, n 0: A [ 00 ] gleich "
            "0,3183099, n 2: A [ 02 ] gleich 0,2122066");
  // The table, heads and cells, is a table of its own: the headline is the last text said.
  EXPECT_EQ(said.substr(said.rfind("; ") + 2),
            "DARGESTELLT SIND DIE R E L L E N FOURIER-KOEFFIZIENTEN ALS SINUS-AMPLITUDEN UND "
            "PHASENWINKEL FÜR n gleich 0 bis 30");

  w.logic.Bger_ungerClick();
  said = w.logic.picture_words().description;
  EXPECT_EQ(said.substr(0, said.find(" Im Bild: ")),
            "Oberes Bild: F1 ( phi ) und F1 ( - phi ), Symmetrie: KEINE. Mittleres Bild: F1 g ( phi ) "
            "gleich [ F1 ( phi ) + F1 ( - phi ) ] / 2, Symmetrie: GERADE. Unteres Bild: F1 u ( phi ) "
            "gleich [ F1 ( phi ) - F1 ( - phi ) ] / 2, Symmetrie: UNGERADE.");
}

// The power view's curves and the texts around them; its table, drawn as name, symbol and value
// apart, is a table of its own and none of its texts is said here.
TEST(PictureWords, DescribeThePowerViewWithoutItsTable) {
  Window w;
  w.logic.open({2, 90, -1, false, View::power, kCosSin, 0});
  EXPECT_EQ(w.logic.picture_words().description,
            "Kennlinien über dem Zündwinkel von 0 bis 180 Grad: Leistungsfaktor, "
            "Verschiebungsfaktor, Grundschwingungsgehalt und Wirkleistung bezogen auf 0 Grad; "
            "markiert ist der Zündwinkel 90 Grad. Im Bild: KENNLINIEN ÜBER DEM ZÜNDWINKEL alpha; "
            "0,0; 0,2; 0,4; 0,6; 0,8; 1,0; 0 Grad; 30 Grad; 60 Grad; 90 Grad; 120 Grad; 150 Grad; "
            "180 Grad; Zündwinkel alpha in Grad; Leistungsfaktor lambda; Verschiebungsfaktor cos "
            "phi1; Grundschwingungsgehalt g; Wirkleistung P / P ( 0 Grad ); DARGESTELLT SIND DIE "
            "LEISTUNGEN AM WIDERSTAND R gleich 1 AN u ( phi ) gleich sin ( phi ) FÜR alpha gleich "
            "90 Grad");
}

// An overshoot is said only where the partial sum rises above the waveform's largest value.
// Worked apart from the program: the coefficients by Simpson's rule over the conduction
// intervals, the partial sum at the picture's 711 samples.
TEST(PictureWords, SayAnOvershootOnlyAboveTheWaveform) {
  struct Case {
    int function, alpha, n;
    const char* overshoot;  // none where nullptr
  };
  const Case cases[] = {
      {1, 90, 0, nullptr},    // the constant a[0] = 1 / (2 pi) = 0.159, below 1
      {1, 120, 0, nullptr},   // a[0] = (1 + cos 120°) / (2 pi) = 0.080, below sin 120° = 0.866
      {1, 90, 1, nullptr},    // at most 0.456
      {1, 150, 30, nullptr},  // at most 0.462, below sin 150° = 0.5
      {2, 60, 3, "0,07399"},  // at most 1.073988
  };
  Window w;
  for (const Case& c : cases) {
    w.logic.open(Setting{.function = c.function, .alpha = c.alpha, .n = c.n});
    const std::string said = w.logic.picture_words().description;
    if (c.overshoot == nullptr)
      EXPECT_EQ(said.find("Überschwingen"), std::string::npos) << said;
    else
      EXPECT_NE(said.find(std::string("Überschwingen über den größten Wert der Funktion ") +
                          c.overshoot + "."),
                std::string::npos)
          << said;
  }
}

// German speech drops "=" and "%" and misreads a point between digits: no spoken text of any
// view has them.
TEST(PictureWords, NoSignThatGermanSpeechDrops) {
  Window w;
  // Every view in every spectrum form, at an angle where every number has decimals.
  for (const ViewRow& row : kViews) {
    for (const SpectrumForm form : {SpectrumForm::cos_sin, SpectrumForm::amplitude_phase,
                                    SpectrumForm::re_im, SpectrumForm::magnitude_phase}) {
      w.logic.open(Setting{.alpha = 45, .n = 2, .harmonics = true, .view = row.view, .form = form});
      const PictureWords words = w.logic.picture_words();
      for (const std::string& text : {words.name(), words.description}) {
        for (std::size_t i = 0; i < text.size(); ++i) {
          const bool point = text[i] == '.' && i > 0 && i + 1 < text.size() &&
                             std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
                             std::isdigit(static_cast<unsigned char>(text[i + 1]));
          EXPECT_FALSE(text[i] == '=' || text[i] == '%' || point) << text;
        }
      }
    }
  }
}

// Once the controls settle, the new state is announced once, with the view where that changed.
TEST(PictureWords, AnnounceASettledChangeOnce) {
  Window w;
  const PictureWords start = w.logic.picture_words();
  const WindowLogic::Settled first = w.logic.settled();
  EXPECT_EQ(first.announcement, start.view + ". " + start.state);
  EXPECT_EQ(first.words.name() + first.words.description, start.name() + start.description);
  EXPECT_EQ(w.logic.settled().announcement, "");
  w.logic.alpha_change(3);
  w.logic.alpha_change(4);
  const std::string at_4 = w.logic.picture_words().state;
  EXPECT_EQ(at_4.substr(0, 36), "Zündwinkel 4 Grad, n gleich minus 1");
  EXPECT_EQ(w.logic.settled().announcement, at_4);
  w.logic.BspekClick();
  EXPECT_EQ(w.logic.settled().announcement,
            "Linien-Spektrum von F2, reelle Form: Kosinus- und Sinusanteile. " + at_4);
}

// Bipolar waveform at 90 degrees, worked by hand: I = 1/2, a[1] = -1/pi, b[1] = 1/2, so
// P = 1/4, Q_1 = 1/(2 pi), A[1] = sqrt(1/pi^2 + 1/4), cos phi1 = b[1] / A[1] = 0.8435636,
// I_1 = A[1] / sqrt(2) = 0.4191188, g = 0.8382377, THD = sqrt(I^2 - I_1^2) / I_1 = 65.0537564 %.
TEST(PowerView, OpensByItsLinkWithItsWordsNumbersAndTable) {
  Window w;
  w.logic.open({2, 90, -1, false, View::power, kCosSin, 0});
  EXPECT_EQ(fragment_text(w.logic.setting()),
            "f=2&alpha=90&n=-1&harm=0&view=power&form=cos-sin&scheme=0");
  EXPECT_TRUE(w.canvas.text("Leistungsfaktor  lambda"));
  EXPECT_EQ(w.logic.picture_words().view,
            "Kennlinien und Leistungen von F2, Leistungsfaktor lambda gleich 0,7071068, "
            "Verschiebungsfaktor cos phi1 gleich 0,8435636, Grundschwingungsgehalt g gleich "
            "0,8382377, Wirkleistung P gleich 0,2500000");

  // The numbers for a spreadsheet with the user's separator, the unit apart.
  std::string text = w.logic.numbers_text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
  EXPECT_EQ(line_of(text, 0), "Größe\tZeichen\tWert\tEinheit");
  EXPECT_EQ(line_of(text, 4), "Grundschwingung\tI1\t0,4191188\t");
  EXPECT_EQ(line_of(text, 6), "Oberschwingungsgehalt THD\t\t65,0537564\t%");
  EXPECT_EQ(line_of(text, 8), "Wirkleistung\tP\t0,2500000\t");
  EXPECT_EQ(line_of(text, 9), "Grundschwingungs-Blindleistung\tQ1\t0,1591549\t");

  // The table for a reader, as the picture prints it.
  const std::optional<ReaderTable> t = w.logic.table();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->left_head, "SPANNUNG UND STROM");
  EXPECT_EQ(t->right_head, "LEISTUNGEN");
  ASSERT_EQ(t->rows.size(), 6u);
  EXPECT_EQ(t->rows[1].first, "Effektivwert I = 0.5000000");
  EXPECT_EQ(t->rows[4].second, "Leistungsfaktor lambda = 0.7071068");

  // A step of the firing angle stays in the view; at 180 degrees the factors have no value.
  w.logic.alpha_change(180);
  EXPECT_EQ(w.logic.setting().view, View::power);
  text = w.logic.numbers_text();
  EXPECT_EQ(line_of(text, 5), "Grundschwingungsgehalt\tg\t\t");
  EXPECT_EQ(line_of(text, 8), "Wirkleistung\tP\t0,00\t");
  EXPECT_EQ(w.logic.table()->rows[5].second, "Verschiebungsfaktor cos phi1 ENTFÄLLT");

  // Every other view prints no such table; the spectrum its own.
  w.logic.Fkt_zeichnen();
  EXPECT_FALSE(w.logic.table());
  w.logic.BspekClick();
  EXPECT_EQ(w.logic.table()->rows.size(), 31u);
}

// The firing angle in motion turns at both ends on a whole degree and goes on from where it
// was stopped in the direction it went; a run from 0 to 180 and back is 360 steps.
TEST(AnglePlay, StepsOneDegreeAndTurnsAtBothEnds) {
  AnglePlay play;
  const auto run = [&play](int from, int steps) {
    std::vector<int> positions;
    play.start(0);
    for (int i = 1, p = from; i <= steps; ++i) positions.push_back(p = play.step(p, 0).position);
    return positions;
  };
  EXPECT_EQ(run(177, 6), (std::vector<int>{178, 179, 180, 179, 178, 177}));
  // Stopped while it went down, it goes on down, and turns at 0.
  EXPECT_EQ(run(2, 4), (std::vector<int>{1, 0, 1, 2}));
  const std::vector<int> there_and_back = run(0, 360);
  EXPECT_EQ(there_and_back[179], 180);
  EXPECT_EQ(there_and_back.back(), 0);
  for (std::size_t i = 1; i < there_and_back.size(); ++i)
    EXPECT_EQ(std::abs(there_and_back[i] - there_and_back[i - 1]), 1) << i;
}

// 30 steps a second whatever the timer does with the waits it is given: the clock of a timer
// that waits exactly, one that fires 4 ms late every time, and one that stalls for half a second
// once, then waits exactly again.
TEST(AnglePlay, KeepsThirtyStepsASecond) {
  struct Timer {
    const char* what;
    std::function<double(int step, int wait)> fires_after;
  };
  const std::vector<Timer> timers = {
      {"exact", [](int, int wait) { return double(wait); }},
      {"4 ms late", [](int, int wait) { return wait + 4.0; }},
      {"a stall", [](int step, int wait) { return step == 10 ? 500.0 : double(wait); }},
  };
  for (const Timer& timer : timers) {
    SCOPED_TRACE(timer.what);
    AnglePlay play;
    double now = 1000;  // any clock's reading
    int wait = play.start(now);
    EXPECT_EQ(wait, 33);
    std::vector<double> times;
    for (int step = 1, p = 0; step <= 60; ++step) {
      now += timer.fires_after(step, wait);
      times.push_back(now);
      const AnglePlay::Step s = play.step(p, now);
      p = s.position;
      wait = s.wait_ms;
      EXPECT_GE(wait, 0);
      EXPECT_LE(wait, 34);
    }
    // 30 steps take one second, counted from the start or from the step after a stall.
    const double first = timer.what == std::string("a stall") ? times[10] : 1000.0;
    const double last = timer.what == std::string("a stall") ? times[40] : times[29];
    EXPECT_NEAR(last - first, 1000.0, 5.0);
    // After the stall the steps come at the usual pace, not all at once.
    EXPECT_GE(times[11] - times[10], 33.0);
  }
}

// Each step is a scroll-bar step: it redraws the view last chosen, the power view as any.
TEST(AnglePlay, MovesTheAngleInTheViewShown) {
  Window w;
  w.logic.show_view<View::power>();
  w.logic.alpha_change(179);
  w.logic.play_start(0);
  EXPECT_EQ(w.logic.play_step(33.3), 33);
  EXPECT_EQ(w.logic.setting().alpha, 180);
  w.logic.play_step(66.7);
  EXPECT_EQ(w.logic.setting().alpha, 179);
  EXPECT_EQ(w.logic.setting().view, View::power);
  EXPECT_EQ(w.logic.info_caption(), " STROMFLUSS VON   179 ° ...  180°  UND VON   359° ...   360°");
}

}  // namespace
}  // namespace kalderino
