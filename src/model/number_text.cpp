// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>

#include "model/catalogue.h"

namespace kalderino {

long long round_half_even(Real x) {
  // llrint honours the current rounding mode, which is round-to-nearest-even by default;
  // llround would send halves away from zero.
  return std::llrint(x);
}

namespace {

// The magnitude of x rounded to d decimals, halves away from zero, decided on the 18-digit
// decimal form of x; returns the digits with the decimal point at `point`.
struct Rounded {
  std::string digits;
  int point;
};

Rounded round_decimal(Real magnitude, int d) {
  char buf[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto res =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
  const std::string text(buf, res.ptr);  // d.ddddddddddddddddde±XX
#else
  // A standard library without floating-point to_chars (emscripten's): its snprintf converts
  // exactly as well. The decimal point, whatever the locale makes of it, is skipped below.
  if constexpr (std::is_same_v<Real, long double>)
    std::snprintf(buf, sizeof buf, "%.17Le", static_cast<long double>(magnitude));
  else
    std::snprintf(buf, sizeof buf, "%.17e", static_cast<double>(magnitude));
  const std::string text(buf);
#endif
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, 1) + text.substr(2, e - 2);
  const int exponent = std::stoi(text.substr(e + 1));

  int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    mantissa.insert(0, static_cast<std::size_t>(1 - point), '0');
    point = 1;
  }
  const std::size_t keep = static_cast<std::size_t>(point) + static_cast<std::size_t>(d);
  if (mantissa.size() <= keep) mantissa.append(keep + 1 - mantissa.size(), '0');
  const bool up = mantissa[keep] >= '5';
  mantissa.resize(keep);
  if (up) {
    std::size_t i = keep;
    while (i > 0 && mantissa[i - 1] == '9') mantissa[--i] = '0';
    if (i == 0) {
      mantissa.insert(0, 1, '1');
      ++point;
    } else {
      ++mantissa[i - 1];
    }
  }
  const std::size_t lead = mantissa.find_first_not_of('0');
  const std::size_t strip = std::min<std::size_t>(lead, static_cast<std::size_t>(point - 1));
  mantissa.erase(0, strip);
  point -= static_cast<int>(strip);
  return {mantissa, point};
}

// Counts characters, not bytes: a separator such as the Arabic U+066B takes two bytes in
// UTF-8 but one place in the column.
std::string pad_left(std::string s, int w) {
  const auto length = static_cast<int>(std::count_if(s.begin(), s.end(), [](char ch) {
    return (static_cast<unsigned char>(ch) & 0xC0U) != 0x80U;
  }));
  if (length < w) s.insert(0, static_cast<std::size_t>(w - length), ' ');
  return s;
}

std::string fixed_with(Real x, int w, int d, std::string_view separator) {
  const bool negative = x < 0;
  // fabs, not -x: a negative zero is not below zero, and its sign would reach the digits.
  const Rounded r = round_decimal(std::fabs(x), d);
  std::string s = negative ? "-" : "";
  s += r.digits.substr(0, static_cast<std::size_t>(r.point));
  if (d > 0) {
    s += separator;
    s += r.digits.substr(static_cast<std::size_t>(r.point));
  }
  return pad_left(std::move(s), w);
}

}  // namespace

std::string fixed(Real x, int w, int d) { return fixed_with(x, w, d, "."); }

std::string int_text(long long v, int w) { return pad_left(std::to_string(v), w); }

std::string phase_text(Real x, std::string_view decimal_separator) {
  return fixed_with(x, 9, 3, decimal_separator);
}

std::string spoken(std::string_view text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto at = [text](std::size_t i, std::string_view what) {
    return text.substr(i, what.size()) == what;
  };
  // The words stand between blanks of their own, but a comma or full stop stays at the word
  // before it; a blank already there is not doubled.
  std::string out;
  bool after_word = false;
  const auto word = [&out, &after_word](std::string_view w) {
    if (!out.empty() && out.back() != ' ') out += ' ';
    out += w;
    after_word = true;
  };
  // The whole number that ends, blanks aside, just before i; nothing where a fraction or no
  // number stands there.
  const auto count_before = [text, digit](std::size_t i) -> std::optional<long long> {
    std::size_t end = i;
    while (end > 0 && text[end - 1] == ' ') --end;
    std::size_t begin = end;
    while (begin > 0 && digit(text[begin - 1]) && end - begin < 18) --begin;
    if (begin == end || (begin > 0 && (digit(text[begin - 1]) || text[begin - 1] == '.'))) {
      return std::nullopt;
    }
    return std::stoll(std::string(text.substr(begin, end - begin)));
  };
  // Where the run of dashes from i ends.
  const auto dashes_end = [text](std::size_t i) {
    return std::min(text.find_first_not_of('-', i), text.size());
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool before_digit = i + 1 < text.size() && digit(text[i + 1]);
    const std::size_t dashes = dashes_end(i) - i;
    if (after_word && c != ' ' && c != ',' && c != '.' && c != ';' && c != ')') out += ' ';
    after_word = false;
    const bool stop = c == ',' || c == ';' || (c == '.' && !before_digit);
    if (stop && !out.empty() && out.back() == ' ') out.pop_back();
    if (c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (c == '-' && dashes >= 2 && at(i + dashes, ">")) {
      i += dashes;  // an arrow that points at a caption: the caption says it all
    } else if (c == '<' && at(i, "<--")) {
      i = dashes_end(i + 1) - 1;
    } else if (at(i, "<=") || at(i, ">=")) {
      word(tr(c == '<' ? "kleiner gleich" : "größer gleich"));
      ++i;
    } else if (c == '<' || c == '>') {
      word(tr(c == '<' ? "kleiner als" : "größer als"));
    } else if (c == '=') {
      word(tr("gleich"));
    } else if (c == '%') {
      word(tr("Prozent"));
    } else if (at(i, "°")) {
      // The plural the number asks for ("1 degree"); the catalogue's entry comes with a blank.
      word(std::string_view(trn(" Grad", " Grad", count_before(i).value_or(2))).substr(1));
      i += std::string_view("°").size() - 1;
    } else if (at(i, "...") || at(i, "…")) {
      word(tr("bis"));
      i = c == '.' ? std::min(text.find_first_not_of('.', i), text.size()) - 1
                   : i + std::string_view("…").size() - 1;
    } else if (at(i, "·")) {
      word(tr("mal"));
      i += std::string_view("·").size() - 1;
    } else if (at(i, "≤") || at(i, "≥")) {
      word(tr(at(i, "≤") ? "kleiner gleich" : "größer gleich"));
      i += std::string_view("≤").size() - 1;
    } else if (at(i, "−")) {
      word(tr("minus"));
      i += std::string_view("−").size() - 1;
    } else if (c == '-' && before_digit && (out.empty() || out.back() == ' ' || out.back() == '(')) {
      word(tr("minus"));
    } else if (c == '.' && before_digit && i > 0 && digit(text[i - 1])) {
      // The catalogue holds each language's own separator as the translation of ",".
      out += tr(",");
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace kalderino
