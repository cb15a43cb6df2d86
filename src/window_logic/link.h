// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/picture_names.h"
#include "model/program_state.h"
#include "views/palette.h"
#include "window_logic/view_table.h"

namespace kalderino {

// A setting of the window as a link to the web page names it in the address's fragment:
// f=2&alpha=90&n=30&harm=1&view=function&form=cos-sin&scheme=0, with the values of the
// exporter's picture options. It describes the picture on screen, so a teacher's link shows
// exactly that picture.
struct Setting {
  int function = 2;
  int alpha = 0;  // whole degrees 0..180
  int n = -1;     // -1..30
  bool harmonics = false;
  View view = View::function;
  SpectrumForm form = SpectrumForm::cos_sin;
  int scheme = 0;
  bool operator==(const Setting&) const = default;
};

// One field of a setting: its key in the link, its option on the exporter's command line and
// the values it takes, whole numbers low..high or, where it has names, the index of a name.
// The start value is that of Setting{}.
struct SettingField {
  std::string_view key;
  std::string_view option;
  int low = 0;
  int high = 0;
  std::span<const std::string_view> names;  // the words of its values, if any
  int (*get)(const Setting& s);
  void (*set)(Setting& s, int value);
  // The view whose picture it changes, where that is one view alone: the exporter takes the
  // option only with that view.
  std::optional<View> only_with{};
};

// A field of 0 and 1 without names is a switch on the exporter's command line: given for 1.
constexpr bool is_switch(const SettingField& f) {
  return f.names.empty() && f.low == 0 && f.high == 1;
}

// Every field, in the order of the link.
inline constexpr std::array kSettingFields{
    SettingField{"f", "--function", 1, kFunctions, {},
                 [](const Setting& s) { return s.function; },
                 [](Setting& s, int v) { s.function = v; }},
    SettingField{"alpha", "--alpha", 0, kMaxPosition, {},
                 [](const Setting& s) { return s.alpha; }, [](Setting& s, int v) { s.alpha = v; }},
    SettingField{"n", "--n", kMinSummind, kMaxHarmonic, {},
                 [](const Setting& s) { return s.n; }, [](Setting& s, int v) { s.n = v; }},
    SettingField{"harm", "--harmonics", 0, 1, {},
                 [](const Setting& s) { return s.harmonics ? 1 : 0; },
                 [](Setting& s, int v) { s.harmonics = v == 1; }},
    SettingField{"view", "--view", 0, static_cast<int>(kViewNames.names.size()) - 1,
                 kViewNames.names, [](const Setting& s) { return static_cast<int>(s.view); },
                 [](Setting& s, int v) { s.view = static_cast<View>(v); }},
    SettingField{"form", "--form", 0, static_cast<int>(kSpectrumFormNames.names.size()) - 1,
                 kSpectrumFormNames.names,
                 [](const Setting& s) { return static_cast<int>(s.form); },
                 [](Setting& s, int v) { s.form = static_cast<SpectrumForm>(v); },
                 View::spectrum},
    SettingField{"scheme", "--scheme", 0, kSchemes - 1, {},
                 [](const Setting& s) { return s.scheme; },
                 [](Setting& s, int v) { s.scheme = v; }},
};

// The field of that key; it must be one of kSettingFields.
constexpr const SettingField& setting_field(std::string_view key) {
  for (const SettingField& f : kSettingFields)
    if (f.key == key) return f;
  throw "no such field";  // in a constant expression: a compile error
}

// The value of a field as the link and the command line write it: its name, or its number.
std::string value_text(const SettingField& f, int value);
// The value that a text names, if it is one of the field's.
std::optional<int> value_of(const SettingField& f, std::string_view text);

// The fragment without its '#'. A missing key keeps its start value; an unknown or repeated
// key, a value out of range or anything else unreadable gives nothing.
std::optional<Setting> parse_fragment(std::string_view fragment);

// Every key, in the order above.
std::string fragment_text(const Setting& s);

}  // namespace kalderino
