// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/link.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "model/number_text.h"

namespace kalderino {

// Turns a Setting into the text of a link's fragment and back, with kSettingFields supplying the
// keys, ranges and accessors for both directions. value_text and value_of are inverse for one
// field: view 1 is written even-odd and read back as 1. Reading is strict, so one bad part rejects
// the whole fragment; writing checks nothing and needs a named field's value to be a valid index
// into its names.
std::string value_text(const SettingField& f, int value) {
  if (!f.names.empty()) return std::string(f.names[static_cast<std::size_t>(value)]);
  return int_text(value);
}

std::optional<int> value_of(const SettingField& f, std::string_view text) {
  if (!f.names.empty()) {
    const auto name = std::find(f.names.begin(), f.names.end(), text);
    if (name == f.names.end()) return std::nullopt;
    return static_cast<int>(name - f.names.begin());
  }
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars takes a minus but no plus or leading blank and stops at the first character that
  // doesn't fit, so ptr must reach the end: "30x" fails, "030" gives 30.
  if (text.empty() || ec != std::errc() || ptr != end || value < f.low || value > f.high)
    return std::nullopt;
  return value;
}

std::optional<Setting> parse_fragment(std::string_view fragment) {
  Setting s;
  std::array<bool, kSettingFields.size()> seen{};
  while (!fragment.empty()) {
    const std::size_t amp = fragment.find('&');
    const std::string_view part = fragment.substr(0, amp);
    // npos + 1 wraps to 0, so without the npos case the last part would be read again forever.
    fragment = amp == std::string_view::npos ? std::string_view() : fragment.substr(amp + 1);
    if (part.empty()) continue;  // "a=1&&b=2" or a trailing '&', as links get pasted
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const auto* field =
        std::find_if(kSettingFields.begin(), kSettingFields.end(),
                     [key = part.substr(0, eq)](const SettingField& f) { return f.key == key; });
    if (field == kSettingFields.end()) return std::nullopt;
    const std::optional<int> value = value_of(*field, part.substr(eq + 1));
    // The exchange marks the key and tells whether it was marked before, so n=5&n=5 is refused
    // though both values agree.
    if (std::exchange(seen[static_cast<std::size_t>(field - kSettingFields.begin())], true) ||
        !value)
      return std::nullopt;
    field->set(s, *value);
  }
  return s;
}

std::string fragment_text(const Setting& s) {
  std::string out;
  for (const SettingField& f : kSettingFields)
    out += (out.empty() ? "" : "&") + std::string(f.key) + "=" + value_text(f, f.get(s));
  return out;
}

}  // namespace kalderino
