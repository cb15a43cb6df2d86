// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kalderino {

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
      constexpr std::string_view kHex = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xFU];
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace kalderino
