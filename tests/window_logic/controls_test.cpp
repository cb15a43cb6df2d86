// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/controls.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>

namespace kalderino {
namespace {

// What both shells rely on when they build from the table: unique ids, every parent made
// before its children, a radio item inside a radio group, a size for everything of the window
// that does not take its own, handlers only where the kind has such an event, an output only on
// a button or a label, a shown value only where the control's handler changes it, and one
// button for each role of the window. The page's own controls come after the window's, inside
// the page's stage or one another, without a place, a handler of the window logic or a row
// among the controls at hand, each with a role of its own.
TEST(Controls, TableKeepsTheRulesBothShellsBuildBy) {
  std::map<std::string_view, ControlKind> made{{kFormId, ControlKind::panel},
                                               {kStageId, ControlKind::place}};
  std::map<ControlRole, int> roles;
  bool page = false;
  for (const Control& c : kControls) {
    SCOPED_TRACE(c.id);
    const auto parent = made.find(c.parent);
    ASSERT_NE(parent, made.end());
    EXPECT_EQ(c.kind == ControlKind::radio_item, parent->second == ControlKind::radio_group);
    EXPECT_TRUE(made.emplace(c.id, c.kind).second);
    EXPECT_EQ(find_control(c.id), &c);
    ++roles[c.role];
    if (page_only(c.role)) {
      page = true;
      EXPECT_NE(std::string_view(c.parent), kFormId);
      EXPECT_EQ(c.x | c.y | c.width | c.height | c.at_hand, 0);
      EXPECT_TRUE(c.click == nullptr && c.change == nullptr && c.output == nullptr &&
                  c.shows == nullptr);
      continue;
    }
    EXPECT_FALSE(page) << "a control of the window after the page's own";
    EXPECT_NE(std::string_view(c.parent), kStageId);
    EXPECT_NE(c.kind, ControlKind::choice);
    EXPECT_NE(c.kind, ControlKind::place);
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
    }
  }
  roles.erase(ControlRole::none);
  std::map<ControlRole, int> once;
  for (std::size_t r = 1; r < kControlRoleNames.size(); ++r) once[static_cast<ControlRole>(r)] = 1;
  EXPECT_EQ(roles, once);
  EXPECT_EQ(find_control(kFormId), nullptr);
  EXPECT_EQ(find_control("Bfkt "), nullptr);
}

}  // namespace
}  // namespace kalderino
