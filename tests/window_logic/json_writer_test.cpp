// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/json_writer.h"

#include <gtest/gtest.h>

namespace kalderino {
namespace {

// Commas between members and elements at every depth and none after an opening bracket or a
// key; texts escaped; numbers that read back as written.
TEST(JsonWriter, SeparatesNestedValuesAndEscapesTexts) {
  JsonWriter out;
  out.begin_object()
      .member("a", 1)
      .key("rows")
      .begin_array()
      .begin_array()
      .value("x\"y")
      .value("a\\b\n")
      .end_array()
      .begin_array()
      .end_array()
      .end_array()
      .member("on", true)
      .member("ratio", 1.25)
      .key("none")
      .null()
      .key("empty")
      .begin_object()
      .end_object()
      .end_object();
  EXPECT_EQ(out.text(),
            R"({"a":1,"rows":[["x\"y","a\\b\n"],[]],"on":true,"ratio":1.25,"none":null,"empty":{}})");
}

TEST(JsonWriter, WritesTheShortestDigitsOfADouble) {
  for (const auto& [number, text] : {std::pair{0.1, "0.1"}, {2.0, "2"}, {-1.75, "-1.75"}}) {
    JsonWriter out;
    EXPECT_EQ(out.value(number).text(), text);
  }
}

}  // namespace
}  // namespace kalderino
