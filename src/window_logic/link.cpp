// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/link.h"

#include <array>
#include <charconv>
#include <utility>

#include "model/number_text.h"

namespace kalderino {

namespace {

constexpr std::array<std::string_view, 4> kViews{"", "function", "even-odd", "spectrum"};
// Indexed by 2 * !form_cos + !form_reell.
constexpr std::array<std::string_view, 4> kForms{"cos-sin", "re-im", "amplitude-phase",
                                                 "magnitude-phase"};
constexpr std::array<std::string_view, 7> kKeys{"f",    "alpha", "n",     "harm",
                                                "view", "form",  "scheme"};

std::optional<int> whole_number(std::string_view text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
    return std::nullopt;
  return value;
}

template <std::size_t N>
std::optional<int> index_of(std::string_view text, const std::array<std::string_view, N>& names) {
  for (std::size_t i = 0; i < N; ++i)
    if (!names[i].empty() && names[i] == text) return static_cast<int>(i);
  return std::nullopt;
}

// Sets one key of s; false if the value cannot be read.
bool set_key(Setting& s, int key, std::string_view value) {
  std::optional<int> v;
  switch (key) {
    case 0:
      if ((v = whole_number(value, 1, 2))) s.function = *v;
      break;
    case 1:
      if ((v = whole_number(value, 0, 180))) s.alpha = *v;
      break;
    case 2:
      if ((v = whole_number(value, -1, 30))) s.n = *v;
      break;
    case 3:
      if ((v = whole_number(value, 0, 1))) s.harmonics = *v == 1;
      break;
    case 4:
      if ((v = index_of(value, kViews))) s.view = static_cast<std::uint8_t>(*v);
      break;
    case 5:
      if ((v = index_of(value, kForms))) {
        s.form_cos = *v < 2;
        s.form_reell = *v % 2 == 0;
      }
      break;
    default:
      if ((v = whole_number(value, 0, 2))) s.scheme = *v;
      break;
  }
  return v.has_value();
}

}  // namespace

std::optional<Setting> parse_fragment(std::string_view fragment) {
  Setting s;
  std::array<bool, kKeys.size()> seen{};
  while (!fragment.empty()) {
    const std::size_t amp = fragment.find('&');
    const std::string_view part = fragment.substr(0, amp);
    fragment = amp == std::string_view::npos ? std::string_view() : fragment.substr(amp + 1);
    if (part.empty()) continue;  // "a=1&&b=2" or a trailing '&', as links get pasted
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::optional<int> key = index_of(part.substr(0, eq), kKeys);
    if (!key || std::exchange(seen[*key], true) || !set_key(s, *key, part.substr(eq + 1)))
      return std::nullopt;
  }
  return s;
}

std::string fragment_text(const Setting& s) {
  return "f=" + int_text(s.function) + "&alpha=" + int_text(s.alpha) + "&n=" + int_text(s.n) +
         "&harm=" + (s.harmonics ? "1" : "0") + "&view=" + std::string(kViews[s.view]) +
         "&form=" + std::string(kForms[2 * !s.form_cos + !s.form_reell]) +
         "&scheme=" + int_text(s.scheme);
}

}  // namespace kalderino
