// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "model/escaped_text.h"

namespace kalderino {

// One JSON value written as text, member by member: what the page is handed of the program at
// run time and, as a module of the page's script, at build time. Each call after the first in
// an object or array puts the comma before it.
class JsonWriter {
 public:
  JsonWriter& begin_object() { return open('{'); }
  JsonWriter& end_object() { return close('}'); }
  JsonWriter& begin_array() { return open('['); }
  JsonWriter& end_array() { return close(']'); }

  JsonWriter& key(std::string_view name) {
    separate();
    out_ += quoted(name);
    out_ += ':';
    fresh_ = true;
    return *this;
  }
  JsonWriter& value(std::string_view text) { return raw(quoted(text)); }
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& value(bool b) { return raw(b ? "true" : "false"); }
  JsonWriter& value(int number) { return raw(std::to_string(number)); }
  // Digits that read back as the same double: the shortest, or where the standard library has
  // no floating-point to_chars (emscripten's) 17 significant ones, with the point that the
  // page's C library always writes.
  JsonWriter& value(double number) {
    char digits[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto length = std::to_chars(digits, digits + sizeof digits, number).ptr - digits;
#else
    const int length = std::snprintf(digits, sizeof digits, "%.17g", number);
#endif
    return raw(std::string_view(digits, static_cast<std::size_t>(length)));
  }
  JsonWriter& null() { return raw("null"); }

  template <typename T>
  JsonWriter& member(std::string_view name, const T& v) {
    return key(name).value(v);
  }

  const std::string& text() const { return out_; }

 private:
  JsonWriter& open(char bracket) {
    separate();
    out_ += bracket;
    fresh_ = true;
    return *this;
  }
  JsonWriter& close(char bracket) {
    out_ += bracket;
    fresh_ = false;
    return *this;
  }
  JsonWriter& raw(std::string_view text) {
    separate();
    out_ += text;
    return *this;
  }
  void separate() {
    if (!fresh_) out_ += ',';
    fresh_ = false;
  }

  std::string out_;
  bool fresh_ = true;  // nothing written yet in the object or array, or a key just written
};

}  // namespace kalderino
