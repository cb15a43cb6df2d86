// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace kalderino {

// The tooltip of the caption strip: what its distortion factor and RMS value are, and why the
// window's k is not the exact one. The desktop window and the web page show the same text.
inline constexpr const char* kCaptionTooltip =
    "Klirrfaktor k: Effektivwert der Oberschwingungen n = 2 … 30 im Verhältnis zum "
    "Effektivwert der Grund- und Oberschwingungen n = 1 … 30, in Prozent "
    "(ohne Gleichanteil).\n"
    "Angezeigt wird dieses k aus den Harmonischen bis n = 30; der exakte Klirrfaktor aus "
    "Effektivwert und Grundschwingung enthält auch alle höheren Oberschwingungen und liegt "
    "deshalb etwas darüber (F1 bei 90°: 74,3 % gegenüber exakt 74,8 %).\n"
    "Effektivwert F eff der Funktion: Wurzel aus dem Mittelwert von F² über eine Periode; "
    "im Bild die Doppellinie „F eff“.";

struct Tooltip {
  const char* control;  // the control's object name, the element's id on the web page
  const char* text;     // UTF-8
};

// Short German explanations of what the window shows; they leave the layout as it is.
inline constexpr std::array<Tooltip, 8> kTooltips{{
    {"P_fkt_text", kCaptionTooltip},
    {"Bre_cos",
     "Reelle Form: Koeffizienten a[n] der Kosinus- und b[n] der Sinusschwingungen "
     "a[n]·cos(n·phi) + b[n]·sin(n·phi), n = 0 … 30; a[0] ist der Gleichanteil"},
    {"Bre_phi",
     "Reelle Form: Amplitude A[n] und Phasenwinkel phi[n] in Grad der "
     "Sinusschwingungen A[n]·sin(n·phi + phi[n]), n = 0 … 30"},
    {"Bko_re",
     "Komplexe Form: Realteil und Imaginärteil der Koeffizienten c[0] = a[0] und "
     "c[n] = (a[n] − j·b[n]) / 2 für n ≥ 1, c[−n] konjugiert komplex zu c[n]; "
     "Spektrum n = −30 … 30, Tabelle n = −15 … 15"},
    {"Bko_phi",
     "Komplexe Form: Betrag |c[n]| und Phasenwinkel PHI[n] in Grad der "
     "Koeffizienten c[n]; Spektrum n = −30 … 30, Tabelle n = −15 … 15"},
    {"Rbunt_0", "Farbige Kurven und Texte auf weißem Hintergrund"},
    {"Rbunt_1",
     "Farbige Kurven und Texte auf schwarzem Hintergrund; die Bedienfelder "
     "bleiben weiß"},
    {"Rbunt_2",
     "Alle Kurven und Texte schwarz auf weißem Hintergrund, etwa für "
     "Schwarzweiß-Ausdrucke"},
}};

}  // namespace kalderino
