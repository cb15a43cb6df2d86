// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

#include "sound/tone.h"

namespace kalderino {

// The German texts of the tone control, the same in the window and in the page.

inline constexpr const char* kSoundShortcutText = "Strg+T";

// A browser tab keeps Ctrl+T for itself (a new tab) and never hands it to the page.
inline constexpr const char* kPageSoundShortcutText = "T";

inline constexpr const char* kNoAudioDeviceTip =
    "Klangausgabe nicht möglich: kein Audio-Ausgabegerät gefunden.";

// The headings of the context menu's two groups.
inline constexpr const char* kFundamentalHeading = "Grundfrequenz";
inline constexpr const char* kSourceHeading = "Klang";

struct FundamentalChoice {
  int f1;
  const char* label;
  const char* tip;
};

inline constexpr std::array<FundamentalChoice, kFundamentals.size()> kFundamentalChoices{{
    {50, "50 Hz (Netzfrequenz)", "Grundschwingung mit 50 Hz wie im Stromnetz"},
    {100, "100 Hz", "Für Lautsprecher, die 50 Hz kaum wiedergeben"},
    {200, "200 Hz", "Für kleine Lautsprecher, etwa in Notebooks"},
    {400, "400 Hz", "Für sehr kleine Lautsprecher, etwa in Tablets und Telefonen"},
}};

inline constexpr const char* kPartialSumLabel = "Partialsumme 0 … n";
inline constexpr const char* kPartialSumTip =
    "Die Harmonischen 1 … n wie im Bild, ohne Gleichanteil; still bei n = −1 und n = 0";
inline constexpr const char* kWaveformLabel = "Funktion selbst (bandbegrenzt)";
inline constexpr const char* kWaveformTip =
    "Die Funktion mit allen Harmonischen unterhalb von 22 050 Hz (halbe Abtastrate), "
    "ohne Gleichanteil";

// The control's tooltip while a device is there: what it plays and how to change that.
inline std::string sound_tip(bool playing, bool waveform, int f1,
                             const char* shortcut = kSoundShortcutText) {
  return std::string(playing ? "Ton aus" : "Ton ein") + " (" + shortcut +
         "): " + (waveform ? "die Funktion selbst" : "die Partialsumme 0 … n") +
         " als Klang mit der Grundfrequenz " + std::to_string(f1) +
         " Hz.\nRechtsklick: Grundfrequenz und Klang wählen.";
}

}  // namespace kalderino
