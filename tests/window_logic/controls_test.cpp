// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/controls.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>

namespace kalderino {
namespace {

// What both shells rely on when they build from the table: unique ids, every parent made
// before its children, a radio item inside a radio group, a size for everything that does not
// take its own, handlers only where the kind has such an event, an output only on a button or
// a label, a shown value only where the control's handler changes it, and one button for each
// role.
TEST(Controls, TableKeepsTheRulesBothShellsBuildBy) {
  std::map<std::string_view, ControlKind> made{{"Form1", ControlKind::panel}};
  std::map<ControlRole, int> roles;
  for (const Control& c : kControls) {
    SCOPED_TRACE(c.id);
    const auto parent = made.find(c.parent);
    ASSERT_NE(parent, made.end());
    EXPECT_EQ(c.kind == ControlKind::radio_item, parent->second == ControlKind::radio_group);
    EXPECT_TRUE(made.emplace(c.id, c.kind).second);
    EXPECT_EQ(find_control(c.id), &c);
    const bool sized = c.kind != ControlKind::label && c.kind != ControlKind::radio_item;
    EXPECT_EQ(sized, c.width > 0 && c.height > 0);
    if (c.click != nullptr) {
      EXPECT_EQ(c.kind, ControlKind::button);
    }
    if (c.change != nullptr) {
      EXPECT_TRUE(c.kind == ControlKind::radio_group || c.kind == ControlKind::scroll_bar);
    }
    if (c.output != nullptr) {
      EXPECT_TRUE(c.kind == ControlKind::button || c.kind == ControlKind::label);
    }
    if (c.shows != nullptr) {
      EXPECT_NE(c.change, nullptr);
    }
    if (c.role != ControlRole::none) {
      EXPECT_EQ(c.kind, ControlKind::button);
      EXPECT_EQ(c.click, nullptr);
      ++roles[c.role];
    }
  }
  EXPECT_EQ(roles,
            (std::map<ControlRole, int>{
                {ControlRole::snapshot, 1}, {ControlRole::quit, 1}, {ControlRole::play, 1}}));
  EXPECT_EQ(find_control("Form1"), nullptr);
  EXPECT_EQ(find_control("Bfkt "), nullptr);
}

}  // namespace
}  // namespace kalderino
