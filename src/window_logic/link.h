// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/picture_names.h"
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

// The fragment without its '#'. A missing key keeps its start value; an unknown or repeated
// key, a value out of range or anything else unreadable gives nothing.
std::optional<Setting> parse_fragment(std::string_view fragment);

// Every key, in the order above.
std::string fragment_text(const Setting& s);

}  // namespace kalderino
