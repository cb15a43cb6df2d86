// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshot_ui.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

namespace kalderino {
namespace {

// The notice does not hand out its box, so it is looked for among the application's top-level
// windows. Hidden boxes are skipped: null means that no notice is on screen, even if a closed box
// still exists.
QMessageBox* shown_box() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box && box->isVisible()) return box;
  }
  return nullptr;
}

TEST(MessageBoxNotice, OnlyAbbrechenOrEscapeGivesUp) {
  QWidget window;
  window.show();
  MessageBoxNotice notice(&window);
  int gave_up = 0;
  const auto give_up = [&] { ++gave_up; };

  // show must return while the box is open, or the clicks below would never be reached.
  notice.show(QStringLiteral("Noch keine Antwort."), give_up);
  QMessageBox* box = shown_box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("Noch keine Antwort."));
  // The window beneath takes no clicks while the snapshot is under way.
  EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
  // An assertion, as front() needs a button to be there.
  ASSERT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("Abbrechen"));
  QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
  EXPECT_EQ(gave_up, 1);
  notice.close();
  EXPECT_EQ(shown_box(), nullptr);

  notice.show(QStringLiteral("Noch keine Antwort."), give_up);
  ASSERT_NE(shown_box(), nullptr);
  // Escape counts as the box's only button, so it takes the same path as a click.
  QTest::keyClick(shown_box(), Qt::Key_Escape);
  EXPECT_EQ(gave_up, 2);
  notice.close();

  // The answer came: the program closes the notice, and nobody gave up.
  notice.show(QStringLiteral("Noch keine Antwort."), give_up);
  ASSERT_NE(shown_box(), nullptr);
  notice.close();
  EXPECT_EQ(shown_box(), nullptr);
  EXPECT_EQ(gave_up, 2);
}

}  // namespace
}  // namespace kalderino
