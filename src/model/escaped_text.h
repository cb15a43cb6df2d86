// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalderino {

// Two lower-case hexadecimal digits.
inline std::string hex_byte(unsigned char byte) {
  constexpr std::string_view kHex = "0123456789abcdef";
  return {kHex[byte >> 4], kHex[byte & 0xFU]};
}

// `text` in double quotes with the escapes that JSON strings and C++ string literals share, so
// that the page's data, the exporter's numbers and the generated catalogue of texts are written
// by one rule. UTF-8 passes as it is.
inline std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20) {
      out += "\\u00" + hex_byte(u);
    } else {
      out += c;
    }
  }
  return out + '"';
}

// The text with every control character shown as an escape ("\n", "\x1b", "\u009b"), so that a
// message prints on one line and cannot steer the terminal.
inline std::string printable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // U+0080..U+009F in UTF-8: the terminal's second set of control characters.
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
    if (c >= 0x20 && c != 0x7F && !c1) {
      out += text[i];
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c1) {
      out += "\\u00" + hex_byte(static_cast<unsigned char>(text[++i]));
    } else {
      out += "\\x" + hex_byte(c);
    }
  }
  return out;
}

// A value as a refusal repeats it: its first 80 code points (as UTF-8, counted before any
// escaping), then "…" where there is more, so that a value of any length gives a short line.
inline std::string shortened(std::string_view value) {
  constexpr std::size_t kShown = 80;
  std::size_t code_points = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;  // inside a code point
    if (++code_points > kShown) return std::string(value.substr(0, i)) + "…";
  }
  return std::string(value);
}

// A message that a parser made with whole arguments, with each of them shortened as above
// where it repeats one: as given, without its leading dashes ("Unknown option 'x'") or after
// its '=' ("--lang=x").
inline std::string shortened_in(std::string message, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const std::string_view whole = argument;
    const std::size_t equals = whole.find('=');
    for (const std::string_view value :
         {whole, whole.substr(std::min(whole.find_first_not_of('-'), whole.size())),
          equals == std::string_view::npos ? std::string_view() : whole.substr(equals + 1)}) {
      const std::string shorter = shortened(value);
      if (shorter == value) continue;
      for (std::size_t at = message.find(value); at != std::string::npos;
           at = message.find(value, at + shorter.size()))
        message.replace(at, value.size(), shorter);
    }
  }
  return message;
}

// The first variable of `environment` (NAME=VALUE entries, as environ holds them) that the
// locale or Qt reads (LANG, LANGUAGE, LC_*, QT_*) with a control character in its value, as the
// line that refuses it: the libraries that read them repeat such a value raw in their warnings,
// where it would steer the terminal.
inline std::optional<std::string> control_character_variable(const char* const* environment) {
  for (; *environment != nullptr; ++environment) {
    const std::string_view entry = *environment;
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = entry.substr(0, equals);
    const std::string_view value = entry.substr(equals + 1);
    const bool read =
        name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_") || name.starts_with("QT_");
    if (read && printable(value) != value)
      return printable(shortened(name)) + " must not hold a control character, not '" +
             printable(shortened(value)) + "'; unset it or set it without one";
  }
  return std::nullopt;
}

}  // namespace kalderino
