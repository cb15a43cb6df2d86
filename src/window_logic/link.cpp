// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/link.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "model/number_text.h"

namespace kalderino {

namespace {

// Turns the text of a link's fragment into a Setting and back. parse_fragment cuts the text at '&'
// and '=', looks the key up here and hands its index to set_key, which checks the value and stores
// it; the first part that fails rejects the whole text. fragment_text writes the same keys, so the
// order here, the case numbers in set_key and the text written there must change together.
constexpr std::array<std::string_view, 7> kKeys{"f",    "alpha", "n",     "harm",
                                                "view", "form",  "scheme"};

std::optional<int> whole_number(std::string_view text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading blank or '+' and stops at the first character that does not fit,
  // so "90x" is caught by ptr != end and a number too large for an int by ec.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
    return std::nullopt;
  return value;
}

// Sets `to` to the value if there is one; whether there is.
template <class T>
bool take(T& to, const std::optional<T>& value) {
  if (value) to = *value;
  return value.has_value();
}

// Sets one key of s; false if the value cannot be read.
bool set_key(Setting& s, std::size_t key, std::string_view value) {
  switch (key) {
    case 0:
      return take(s.function, whole_number(value, 1, 2));
    case 1:
      return take(s.alpha, whole_number(value, 0, 180));
    case 2:
      return take(s.n, whole_number(value, -1, 30));
    case 3: {
      const std::optional<int> harm = whole_number(value, 0, 1);
      if (harm) s.harmonics = *harm == 1;
      return harm.has_value();
    }
    case 4:
      return take(s.view, kViewNames.find(value));
    case 5:
      return take(s.form, kSpectrumFormNames.find(value));
    default:
      return take(s.scheme, whole_number(value, 0, 2));
  }
}

}  // namespace

std::optional<Setting> parse_fragment(std::string_view fragment) {
  Setting s;
  std::array<bool, kKeys.size()> seen{};
  while (!fragment.empty()) {
    const std::size_t amp = fragment.find('&');
    const std::string_view part = fragment.substr(0, amp);
    // The last part has no '&' behind it; it leaves the rest empty, which ends the loop.
    fragment = amp == std::string_view::npos ? std::string_view() : fragment.substr(amp + 1);
    if (part.empty()) continue;  // "a=1&&b=2" or a trailing '&', as links get pasted
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const auto* key = std::find(kKeys.begin(), kKeys.end(), part.substr(0, eq));
    if (key == kKeys.end()) return std::nullopt;
    const auto k = static_cast<std::size_t>(key - kKeys.begin());
    // The key is marked before its value is read, and a repeated one is refused before set_key
    // could overwrite the first value: "f=1&f=2" gives nothing.
    if (std::exchange(seen[k], true) || !set_key(s, k, part.substr(eq + 1))) return std::nullopt;
  }
  return s;
}

std::string fragment_text(const Setting& s) {
  return "f=" + int_text(s.function) + "&alpha=" + int_text(s.alpha) + "&n=" + int_text(s.n) +
         "&harm=" + (s.harmonics ? "1" : "0") + "&view=" + std::string(kViewNames[s.view]) +
         "&form=" + std::string(kSpectrumFormNames[s.form]) + "&scheme=" + int_text(s.scheme);
}

}  // namespace kalderino
