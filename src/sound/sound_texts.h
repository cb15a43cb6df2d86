// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

#include "model/catalogue.h"
#include "sound/tone.h"

namespace kalderino {

// The texts of the tone control, the same in the window and in the page; each shell
// shows them through tr().

inline constexpr const char* kSoundShortcutText = tr_noop("Strg+T");

// A browser tab keeps Ctrl+T for itself (a new tab) and never hands it to the page.
inline constexpr const char* kPageSoundShortcutText = "T";

inline constexpr const char* kNoAudioDeviceTip =
    tr_noop("Klangausgabe nicht möglich: kein Audio-Ausgabegerät gefunden.");

// The headings of the context menu's two groups.
inline constexpr const char* kFundamentalHeading = tr_noop("Grundfrequenz");
inline constexpr const char* kSourceHeading = tr_noop("Klang");

struct FundamentalChoice {
  int f1;
  const char* label;
  const char* tip;
};

inline constexpr std::array<FundamentalChoice, kFundamentals.size()> kFundamentalChoices{{
    {50, tr_noop("50 Hz (Netzfrequenz)"), tr_noop("Grundschwingung mit 50 Hz wie im Stromnetz")},
    {100, "100 Hz", tr_noop("Für Lautsprecher, die 50 Hz kaum wiedergeben")},
    {200, "200 Hz", tr_noop("Für kleine Lautsprecher, etwa in Notebooks")},
    {400, "400 Hz", tr_noop("Für sehr kleine Lautsprecher, etwa in Tablets und Telefonen")},
}};

inline constexpr const char* kPartialSumLabel = tr_noop("Partialsumme 0 … n");
inline constexpr const char* kPartialSumTip =
    tr_noop("Die Harmonischen 1 … n wie im Bild, ohne Gleichanteil; still bei n = −1 und n = 0");
inline constexpr const char* kWaveformLabel = tr_noop("Funktion selbst (bandbegrenzt)");
inline constexpr const char* kWaveformTip = tr_noop(
    "Die Funktion mit allen Harmonischen unterhalb von 22 050 Hz (halbe Abtastrate), "
    "ohne Gleichanteil");

// The control's tooltip while a device is there: what it plays and how to change that.
inline std::string sound_tip(bool playing, bool waveform, int f1,
                             const char* shortcut = kSoundShortcutText) {
  return std::string(playing ? tr("Ton aus") : tr("Ton ein")) + " (" + tr(shortcut) +
         "): " + (waveform ? tr("die Funktion selbst") : tr("die Partialsumme 0 … n")) +
         tr(" als Klang mit der Grundfrequenz ") + std::to_string(f1) +
         tr(" Hz.\nRechtsklick: Grundfrequenz und Klang wählen.");
}

}  // namespace kalderino
