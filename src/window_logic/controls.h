// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "model/catalogue.h"
#include "model/program_state.h"
#include "views/caption_strip.h"
#include "views/faces.h"
#include "views/window_size.h"
#include "window_logic/window_logic.h"

namespace kalderino {

// What a control is; each shell makes its own widget or element of each kind.
enum class ControlKind {
  panel,        // white, with a lowered bevel 2 pixels wide; a caption stands in its middle
  plain_panel,  // white, without a bevel; a caption stands in its middle
  rule,         // a separator with a raised bevel in the face colour
  button,
  label,          // as large as its caption
  radio_group,    // a framed box without title; its items follow it in the table
  radio_item,     // laid out by its group, which numbers its items from 0
  scroll_bar,     // the firing angle, positions 0 to kMaxPosition
  caption_strip,  // the picture's caption above the drawing area, drawn as the exporter does
  tone_button,
  choice,  // a drop-down list, whose items the shell fills
  place,   // a place for other controls, laid out by the page's style sheet
};
// Their names in the page's description of the controls, in the order above.
inline constexpr std::array<std::string_view, 12> kControlKindNames{
    "panel",      "plain_panel", "rule",          "button",      "label",  "radio_group",
    "radio_item", "scroll_bar",  "caption_strip", "tone_button", "choice", "place"};
static_assert(kControlKindNames.size() == static_cast<std::size_t>(ControlKind::place) + 1,
              "a name for every kind");

// The window's font, a narrow sans-serif and the heading face of the drawing area.
enum class ControlFont { window, narrow, arial };

// A face of the controls: the first of its families that is installed, at a height in pixels.
// The window's font and the heading face are the drawing area's (views/faces.h; their negative
// Font.Height is the character height in pixels); the narrow one at 13 pixels is the controls'
// own.
struct ControlFace {
  std::string_view name;  // in the page's description
  std::array<const char*, 3> families;
  int pixels;
};
inline constexpr std::array<ControlFace, 3> kControlFaces{{
    {"window", kWindowFace.families, -kWindowFace.height},
    {"narrow", kNarrowFamilies, 13},
    {"arial", kHeadingFace.families, -kHeadingFace.height},
}};
constexpr const ControlFace& face_of(ControlFont font) {
  return kControlFaces[static_cast<std::size_t>(font)];
}

// What a shell does with a control besides calling its handler.
enum class ControlRole {
  none,
  snapshot,  // saves what is shown as a numbered bitmap file
  quit,      // ends the program; the page closes its window where the browser lets it
  play,      // a toggle: sets the firing angle in motion (WindowLogic::play_step) and stops it
  // The roles from here on are those of the page's own controls, which the window does not
  // have; they have no place in the table, the page's style sheet lays them out.
  picture_png,   // saves the picture as a PNG file
  copy_numbers,  // puts the picture's numbers on the clipboard as text
  language,      // the languages the program speaks, each by its own name; one opens the page in it
  angle_down,    // the firing angle one degree down, and up; in the touch layout only
  angle_up,
  angle_shown,  // the firing angle in degrees, in the touch layout only
  hand,         // the touch layout's place for the controls kept at hand
  below,        // the row below the window
};
inline constexpr std::array<std::string_view, 12> kControlRoleNames{
    "",         "snapshot",   "quit",     "play",        "picture_png", "copy_numbers",
    "language", "angle_down", "angle_up", "angle_shown", "hand",        "below"};
static_assert(kControlRoleNames.size() == static_cast<std::size_t>(ControlRole::below) + 1,
              "a name for every role");
constexpr bool page_only(ControlRole role) { return role >= ControlRole::picture_png; }

// The row below the picture and the panel, across the window, for the controls the window's
// first design did not have; the client area is the picture and the panel (views/window_size.h)
// with this row under them.
inline constexpr int kLowerRowHeight = 35;
inline constexpr int kFormHeight = kClientHeight + kLowerRowHeight;
// The top of the information line below the drawing area, where the drawing area ends.
inline constexpr int kInfoLineTop = 682;

// The parent of the window's controls: its client area, the page's element of that id. The
// page's own controls stand in the page's stage, which holds the client area and lays it out.
inline constexpr const char* kFormId = "Form1";
inline constexpr const char* kStageId = "stage";

// The page's touch layout, in CSS pixels: every target at least `target` each way, `gap`
// between its parts, and the least room its controls keep beside a landscape picture
// (`panel_width`) or under a portrait one (`panel_height`).
struct TouchLayout {
  int target;
  int gap;
  int panel_width;
  int panel_height;
};
inline constexpr TouchLayout kTouchLayout{
    .target = 44, .gap = 4, .panel_width = 300, .panel_height = 150};

struct Control {
  const char* id;      // the widget's objectName, the element's id on the web page
  const char* parent;  // kFormId is the window's client area, kStageId the page's stage
  ControlKind kind;
  // Relative to the parent's outer corner. A label is 0 x 0 here: it takes its caption's size.
  // A radio item is all 0: its group lays it out.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  ControlFont font = ControlFont::window;
  // UTF-8, the German source text; each shell shows its translation through tr(). The caption
  // is empty where the program sets it while it runs.
  const char* caption = "";
  const char* tooltip = "";
  // What a screen reader says: for a caption in words, the same words without the blanks that
  // align them; for a caption in symbols, what the control does, followed by the symbols, so
  // that a user who says the caption to a speech input still finds the control (set off by a
  // comma: a tool that checks the label in the name skips a part in brackets). The symbols stay
  // as the caption has them: the words before them already say what the control does.
  const char* spoken_name = "";
  void (WindowLogic::*click)() = nullptr;  // a button's handler where both shells share it
  // A radio group's handler with the item chosen, the scroll bar's with its position.
  void (WindowLogic::*change)(int) = nullptr;
  // A function switch's step, by which its spoken name says the function it shows next.
  void (*function_step)(ProgramState& s) = nullptr;
  ControlRole role = ControlRole::none;
  // An output: the caption that the window logic renews with every handler.
  const std::string& (WindowLogic::*output)() const = nullptr;
  // A radio group's item or the scroll bar's position as the state holds it, which the control
  // shows after every handler and when a link opens a setting.
  int ProgramState::*shows = nullptr;
  // Kept on screen beside the picture and the firing angle where the page's touch layout lets
  // the rest of the panel scroll, in the row of that number there, from 1: the function switch
  // and n - 1, n + 1 in the first, the view buttons in the second; 0 for a control that scrolls.
  int at_hand = 0;
  // The part of the page's touch layout (the name of its area there) that the control fills,
  // for a control that has a part of its own.
  const char* area = "";
};

// The window's title, the page's too. Its version is the program's: CMakeLists.txt reads it here.
inline constexpr const char* kBanner =
    tr_noop("    PROGRAMM    KALDERINO     Das KALDERINO-Team    Version 06.01    Stand 06.09.15");

// The tooltip of the caption strip: what its distortion factor and RMS value are, and why the
// window's k is not the exact one.
inline constexpr const char* kCaptionTooltip = tr_noop(
    "Klirrfaktor k: Effektivwert der Oberschwingungen n = 2 … 30 im Verhältnis zum "
    "Effektivwert der Grund- und Oberschwingungen n = 1 … 30, in Prozent "
    "(ohne Gleichanteil).\n"
    "Angezeigt wird dieses k aus den Harmonischen bis n = 30; der exakte Klirrfaktor aus "
    "Effektivwert und Grundschwingung enthält auch alle höheren Oberschwingungen und liegt "
    "deshalb etwas darüber (F1 bei 90°: 74,3 % gegenüber exakt 74,8 %).\n"
    "Effektivwert F eff der Funktion: Wurzel aus dem Mittelwert von F² über eine Periode; "
    "im Bild die Doppellinie „F eff“.");

// Every control of the window as the user sees it once the window is created, parents before
// their children, in the order in which Tab reaches them and later ones cover earlier ones,
// and after them the page's own (page_only). The desktop window and the web page both build
// their controls from it.
inline constexpr std::array kControls{
    // Right of the picture, as high as the window.
    Control{.id = "Pschalter",
            .parent = kFormId,
            .kind = ControlKind::panel,
            .x = kPictureWidth,
            .y = 0,
            .width = 264,
            .height = kClientHeight,
            .area = "panel"},
    Control{.id = "Panel2",
            .parent = "Pschalter",
            .kind = ControlKind::panel,
            .x = 12,
            .y = 8,
            .width = 240,
            .height = 50,
            .font = ControlFont::narrow,
            .caption = tr_noop("Funktion wählen")},
    Control{.id = "Bfktnr_zur",
            .parent = "Panel2",
            .kind = ControlKind::button,
            .x = 5,
            .y = 13,
            .width = 65,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = "<--",
            .spoken_name = tr_noop("vorherige Funktion"),
            .click = &WindowLogic::Bfktnr_zurClick,
            .function_step = fktnr_zur,
            .at_hand = 1},
    Control{.id = "Bfktnr_vor",
            .parent = "Panel2",
            .kind = ControlKind::button,
            .x = 171,
            .y = 13,
            .width = 65,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = "-->",
            .spoken_name = tr_noop("nächste Funktion"),
            .click = &WindowLogic::Bfktnr_vorClick,
            .function_step = fktnr_vor,
            .at_hand = 1},
    Control{.id = "Panel12",
            .parent = "Pschalter",
            .kind = ControlKind::rule,
            .x = 12,
            .y = 75,
            .width = 240,
            .height = 5},
    Control{.id = "Bfkt",
            .parent = "Pschalter",
            .kind = ControlKind::button,
            .x = 12,
            .y = 95,
            .width = 240,
            .height = 25,
            .font = ControlFont::narrow,
            .click = &WindowLogic::Fkt_zeichnen,
            .output = &WindowLogic::bfkt_caption,
            .at_hand = 2},
    Control{.id = "Panel5",
            .parent = "Pschalter",
            .kind = ControlKind::panel,
            .x = 12,
            .y = 140,
            .width = 240,
            .height = 70},
    Control{.id = "Reinzel",
            .parent = "Panel5",
            .kind = ControlKind::radio_group,
            .x = 8,
            .y = 7,
            .width = 65,
            .height = 50,
            .font = ControlFont::narrow,
            .spoken_name = tr_noop("alle Einzelschwingungen im Bild darstellen"),
            .change = &WindowLogic::ReinzelClick,
            .shows = &ProgramState::reinzel_item},
    Control{.id = "Reinzel_0",
            .parent = "Reinzel",
            .kind = ControlKind::radio_item,
            .font = ControlFont::narrow,
            .caption = tr_noop("ja")},
    Control{.id = "Reinzel_1",
            .parent = "Reinzel",
            .kind = ControlKind::radio_item,
            .font = ControlFont::narrow,
            .caption = tr_noop("nein")},
    Control{.id = "Label5",
            .parent = "Panel5",
            .kind = ControlKind::label,
            .x = 80,
            .y = 18,
            .font = ControlFont::narrow,
            .caption = tr_noop("auch alle Einzelschwingungen")},
    Control{.id = "Label6",
            .parent = "Panel5",
            .kind = ControlKind::label,
            .x = 80,
            .y = 37,
            .font = ControlFont::narrow,
            .caption = tr_noop("im Bild darstellen")},
    Control{.id = "Panel3",
            .parent = "Pschalter",
            .kind = ControlKind::panel,
            .x = 12,
            .y = 225,
            .width = 240,
            .height = 43},
    Control{.id = "Label1",
            .parent = "Panel3",
            .kind = ControlKind::label,
            .x = 84,
            .y = 4,
            .font = ControlFont::narrow,
            .caption = tr_noop("Obergrenze der")},
    Control{.id = "Label2",
            .parent = "Panel3",
            .kind = ControlKind::label,
            .x = 90,
            .y = 20,
            .font = ControlFont::narrow,
            .caption = tr_noop("Partialsumme")},
    Control{.id = "Bsummind_min",
            .parent = "Panel3",
            .kind = ControlKind::button,
            .x = 5,
            .y = 9,
            .width = 65,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = "n : = n - 1",
            .spoken_name = tr_noop("Obergrenze n um eins verringern, n : = n - 1"),
            .click = &WindowLogic::Bsummind_minClick,
            .at_hand = 1},
    Control{.id = "Bsummind_plu",
            .parent = "Panel3",
            .kind = ControlKind::button,
            .x = 171,
            .y = 9,
            .width = 65,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = "n : = n + 1",
            .spoken_name = tr_noop("Obergrenze n um eins erhöhen, n : = n + 1"),
            .click = &WindowLogic::Bsummind_pluClick,
            .at_hand = 1},
    Control{.id = "Panel11",
            .parent = "Pschalter",
            .kind = ControlKind::rule,
            .x = 12,
            .y = 285,
            .width = 240,
            .height = 5},
    Control{.id = "Bger_unger",
            .parent = "Pschalter",
            .kind = ControlKind::button,
            .x = 12,
            .y = 305,
            .width = 240,
            .height = 25,
            .caption = tr_noop("Darstellung  gerader und ungerader Anteil"),
            .spoken_name = tr_noop("Darstellung gerader und ungerader Anteil"),
            .click = &WindowLogic::Bger_ungerClick,
            .at_hand = 2},
    Control{.id = "Panel6",
            .parent = "Pschalter",
            .kind = ControlKind::rule,
            .x = 12,
            .y = 348,
            .width = 240,
            .height = 5},
    Control{.id = "Bspek",
            .parent = "Pschalter",
            .kind = ControlKind::button,
            .x = 12,
            .y = 370,
            .width = 240,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = tr_noop("Darstellung des Linien-Spektrums  "),
            .spoken_name = tr_noop("Darstellung des Linien-Spektrums"),
            .click = &WindowLogic::BspekClick,
            .at_hand = 2},
    Control{.id = "Panel7",
            .parent = "Pschalter",
            .kind = ControlKind::panel,
            .x = 12,
            .y = 405,
            .width = 241,
            .height = 43,
            .font = ControlFont::narrow},
    Control{.id = "Label4",
            .parent = "Panel7",
            .kind = ControlKind::label,
            .x = 90,
            .y = 4,
            .font = ControlFont::narrow,
            .caption = tr_noop("Reelle Form")},
    Control{.id = "Label11",
            .parent = "Panel7",
            .kind = ControlKind::label,
            .x = 80,
            .y = 20,
            .font = ControlFont::narrow,
            .caption = tr_noop("der Fourier-Reihe")},
    Control{.id = "Bre_cos",
            .parent = "Panel7",
            .kind = ControlKind::button,
            .x = 5,
            .y = 9,
            .width = 65,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = "cos / sin",
            .tooltip = tr_noop("Reelle Form: Koeffizienten a[n] der Kosinus- und b[n] der "
                               "Sinusschwingungen a[n]·cos(n·phi) + b[n]·sin(n·phi), n = 0 … 30; "
                               "a[0] ist der Gleichanteil"),
            .spoken_name = tr_noop("reelle Form: Kosinus- und Sinusanteile, cos / sin"),
            .click = &WindowLogic::Bre_cosClick},
    Control{.id = "Bre_phi",
            .parent = "Panel7",
            .kind = ControlKind::button,
            .x = 171,
            .y = 9,
            .width = 65,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = "| A | , phi",
            .tooltip = tr_noop("Reelle Form: Amplitude A[n] und Phasenwinkel phi[n] in Grad der "
                               "Sinusschwingungen A[n]·sin(n·phi + phi[n]), n = 0 … 30"),
            .spoken_name = tr_noop("reelle Form: Betrag und Phase, | A | , phi"),
            .click = &WindowLogic::Bre_phiClick},
    Control{.id = "Panel8",
            .parent = "Pschalter",
            .kind = ControlKind::panel,
            .x = 12,
            .y = 455,
            .width = 240,
            .height = 43,
            .font = ControlFont::narrow},
    Control{.id = "Label10",
            .parent = "Panel8",
            .kind = ControlKind::label,
            .x = 82,
            .y = 4,
            .font = ControlFont::narrow,
            .caption = tr_noop("Komplexe Form")},
    Control{.id = "Label12",
            .parent = "Panel8",
            .kind = ControlKind::label,
            .x = 76,
            .y = 20,
            .font = ControlFont::narrow,
            .caption = tr_noop("der Fourier-Reihe")},
    Control{
        .id = "Bko_re",
        .parent = "Panel8",
        .kind = ControlKind::button,
        .x = 5,
        .y = 9,
        .width = 65,
        .height = 25,
        .font = ControlFont::narrow,
        .caption = "Re + j Im",
        .tooltip = tr_noop("Komplexe Form: Realteil und Imaginärteil der Koeffizienten c[0] = a[0] "
                           "und c[n] = (a[n] − j·b[n]) / 2 für n ≥ 1, c[−n] konjugiert komplex zu "
                           "c[n]; Spektrum n = −30 … 30, Tabelle n = −15 … 15"),
        .spoken_name = tr_noop("komplexe Form: Real- und Imaginärteil, Re + j Im"),
        .click = &WindowLogic::Bko_reClick},
    Control{.id = "Bko_phi",
            .parent = "Panel8",
            .kind = ControlKind::button,
            .x = 171,
            .y = 9,
            .width = 65,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = "| c | , PHI",
            .tooltip = tr_noop("Komplexe Form: Betrag |c[n]| und Phasenwinkel PHI[n] in Grad der "
                               "Koeffizienten c[n]; Spektrum n = −30 … 30, Tabelle n = −15 … 15"),
            .spoken_name = tr_noop("komplexe Form: Betrag und Phase, | c | , PHI"),
            .click = &WindowLogic::Bko_phiClick},
    Control{.id = "Panel9",
            .parent = "Pschalter",
            .kind = ControlKind::rule,
            .x = 12,
            .y = 510,
            .width = 240,
            .height = 5},
    Control{.id = "Panel13",
            .parent = "Pschalter",
            .kind = ControlKind::plain_panel,
            .x = 50,
            .y = 520,
            .width = 150,
            .height = 20,
            .font = ControlFont::narrow,
            .caption = tr_noop("Darstellung am Bildschirm")},
    Control{.id = "Rbunt",
            .parent = "Pschalter",
            .kind = ControlKind::radio_group,
            .x = 30,
            .y = 540,
            .width = 200,
            .height = 70,
            .spoken_name = tr_noop("Darstellung am Bildschirm"),
            .change = &WindowLogic::RbuntClick,
            .shows = &ProgramState::rbunt_item},
    Control{.id = "Rbunt_0",
            .parent = "Rbunt",
            .kind = ControlKind::radio_item,
            .caption = tr_noop("farbig auf weißem Hintergrund"),
            .tooltip = tr_noop("Farbige Kurven und Texte auf weißem Hintergrund")},
    Control{
        .id = "Rbunt_1",
        .parent = "Rbunt",
        .kind = ControlKind::radio_item,
        .caption = tr_noop("farbig auf schwarzem Hintergrund"),
        .tooltip = tr_noop("Farbige Kurven und Texte auf schwarzem Hintergrund; die Bedienfelder "
                           "bleiben weiß")},
    Control{.id = "Rbunt_2",
            .parent = "Rbunt",
            .kind = ControlKind::radio_item,
            .caption = tr_noop("schwarz auf weißem Hintergrund"),
            .tooltip = tr_noop("Alle Kurven und Texte schwarz auf weißem Hintergrund, etwa für "
                               "Schwarzweiß-Ausdrucke")},
    Control{.id = "Panel14",
            .parent = "Pschalter",
            .kind = ControlKind::rule,
            .x = 12,
            .y = 620,
            .width = 240,
            .height = 5},
    Control{.id = "Bhardcopy",
            .parent = "Pschalter",
            .kind = ControlKind::button,
            .x = 12,
            .y = 640,
            .width = 240,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = tr_noop("Anzeige als   BITMAP-DATEI   abspeichern"),
            .spoken_name = tr_noop("Anzeige als BITMAP-DATEI abspeichern"),
            .role = ControlRole::snapshot},
    Control{.id = "Bende",
            .parent = "Pschalter",
            .kind = ControlKind::button,
            .x = 12,
            .y = 675,
            .width = 240,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = tr_noop("Programm   KALDERINO   beenden"),
            .spoken_name = tr_noop("Programm KALDERINO beenden"),
            .role = ControlRole::quit},
    Control{.id = "P_fkt_text",
            .parent = kFormId,
            .kind = ControlKind::caption_strip,
            .x = 0,
            .y = 0,
            .width = kCaptionStripWidth,
            .height = kCaptionStripHeight,
            .tooltip = kCaptionTooltip},
    Control{.id = "L_Fkt_text",
            .parent = "P_fkt_text",
            .kind = ControlKind::label,
            .x = 20,
            .y = 10,
            .font = ControlFont::arial,
            .output = &WindowLogic::fkt_text},
    Control{.id = "P_Info_unten",
            .parent = kFormId,
            .kind = ControlKind::panel,
            .x = 2,
            .y = kInfoLineTop,
            .width = 329,
            .height = 30,
            .area = "info"},
    Control{.id = "L_Info",
            .parent = "P_Info_unten",
            .kind = ControlKind::label,
            .x = 10,
            .y = 8,
            .font = ControlFont::narrow,
            .output = &WindowLogic::info_caption},
    // Between the information line (x 2 to 331) and the scroll bar, level with the bar.
    Control{.id = "Bton",
            .parent = kFormId,
            .kind = ControlKind::tone_button,
            .x = 333,
            .y = 684,
            .width = 24,
            .height = 24,
            .spoken_name = tr_noop("Ton"),
            .area = "tone"},
    Control{.id = "SB_alpha",
            .parent = kFormId,
            .kind = ControlKind::scroll_bar,
            .x = 360,
            .y = 684,
            .width = 360,
            .height = 24,
            .spoken_name = tr_noop("Zündwinkel"),
            .change = &WindowLogic::alpha_change,
            .shows = &ProgramState::position,
            .area = "angle"},
    // Under the picture and the panel; the toggle under the scroll bar, the view's button under
    // the panel's view buttons.
    Control{.id = "P_unten",
            .parent = kFormId,
            .kind = ControlKind::panel,
            .x = 0,
            .y = kClientHeight,
            .width = kClientWidth,
            .height = kLowerRowHeight,
            .area = "row"},
    Control{.id = "Blauf",
            .parent = "P_unten",
            .kind = ControlKind::button,
            .x = 360,
            .y = 5,
            .width = 240,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = tr_noop("Zündwinkel laufen lassen"),
            .tooltip = tr_noop("Den Zündwinkel von 0° bis 180° und zurück laufen lassen, 30° je "
                               "Sekunde; dieser Knopf, der Schieberegler oder eine Taste darauf "
                               "hält ihn an (P)"),
            .spoken_name = tr_noop("Zündwinkel laufen lassen"),
            .role = ControlRole::play},
    Control{.id = "Bleistungen",
            .parent = "P_unten",
            .kind = ControlKind::button,
            .x = kPictureWidth + 12,
            .y = 5,
            .width = 240,
            .height = 25,
            .font = ControlFont::narrow,
            .caption = tr_noop("Kennlinien und Leistungen"),
            .spoken_name = tr_noop("Kennlinien und Leistungen"),
            .click = &WindowLogic::show_view<View::power>},
    // The page's own controls. In the touch layout the firing angle's steps and degrees stand
    // beside its slider, and the controls kept at hand have a place of their own.
    Control{.id = "alpha_minus",
            .parent = kStageId,
            .kind = ControlKind::button,
            .caption = "−1",
            .tooltip = tr_noop("Zündwinkel um 1° verkleinern"),
            .role = ControlRole::angle_down,
            .area = "minus"},
    Control{.id = "alpha_plus",
            .parent = kStageId,
            .kind = ControlKind::button,
            .caption = "+1",
            .tooltip = tr_noop("Zündwinkel um 1° vergrößern"),
            .role = ControlRole::angle_up,
            .area = "plus"},
    Control{.id = "alpha_value",
            .parent = kStageId,
            .kind = ControlKind::label,
            .role = ControlRole::angle_shown,
            .area = "value"},
    Control{.id = "at_hand",
            .parent = kStageId,
            .kind = ControlKind::place,
            .role = ControlRole::hand,
            .area = "hand"},
    Control{.id = "below",
            .parent = kStageId,
            .kind = ControlKind::place,
            .font = ControlFont::arial,
            .role = ControlRole::below,
            .area = "below"},
    Control{.id = "Bhardcopy_png",
            .parent = "below",
            .kind = ControlKind::button,
            .font = ControlFont::arial,
            .caption = tr_noop("Anzeige als PNG-Datei abspeichern"),
            .role = ControlRole::picture_png},
    Control{.id = "Bkopieren",
            .parent = "below",
            .kind = ControlKind::button,
            .font = ControlFont::arial,
            .caption = tr_noop("Zahlen als Text kopieren"),
            .tooltip = tr_noop("Die Zahlen des Bildes tabulatorgetrennt in die Zwischenablage, "
                               "für eine Tabellenkalkulation (Strg+C)"),
            .role = ControlRole::copy_numbers},
    Control{.id = "Sprache",
            .parent = "below",
            .kind = ControlKind::choice,
            .font = ControlFont::arial,
            .tooltip = tr_noop("Sprache"),
            .spoken_name = tr_noop("Sprache"),
            .role = ControlRole::language},
};

// The control of that id, or nullptr.
constexpr const Control* find_control(std::string_view id) {
  for (const Control& c : kControls)
    if (id == c.id) return &c;
  return nullptr;
}

}  // namespace kalderino
