// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the window inside its control, and every label inside its panel and clear of
// its neighbours, in every language: a translation keeps the window's fixed layout.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <string>
#include <string_view>

#include "app/tform1.h"
#include "model/catalogue.h"
#include "window_logic/controls.h"

namespace kalderino {
namespace {

// A button's caption may not reach its bevel of 2 pixels on either side.
constexpr int kBevel = 2;

void expect_captions_fit(const TForm1& form, const std::string& where) {
  for (const Control& c : kControls) {
    if (page_only(c.role)) continue;
    const auto* w = form.findChild<const QWidget*>(QString::fromLatin1(c.id));
    ASSERT_NE(w, nullptr) << c.id;
    const QRect box = w->geometry();
    if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
      const QStyle* style = radio->style();
      const int needed = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) +
                         style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio) +
                         radio->fontMetrics().horizontalAdvance(radio->text());
      EXPECT_LE(needed, box.width()) << where << c.id << ": " << radio->text().toStdString();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 2 * kBevel, box.width())
          << where << c.id << ": " << button->text().toStdString();
    } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
      const QWidget* parent = w->parentWidget();
      EXPECT_TRUE(parent->rect().contains(box))
          << where << c.id << ": " << label->text().toStdString();
      for (const QWidget* sibling :
           parent->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != w && !sibling->objectName().isEmpty() && sibling->isVisible()) {
          EXPECT_FALSE(box.intersects(sibling->geometry()))
              << where << c.id << " runs into " << sibling->objectName().toStdString();
        }
      }
    }
    // A panel's caption stands centred in it.
    if (*c.caption != '\0' &&
        (c.kind == ControlKind::panel || c.kind == ControlKind::plain_panel)) {
      const auto* caption = w->findChild<const QLabel*>(QString(), Qt::FindDirectChildrenOnly);
      ASSERT_NE(caption, nullptr) << c.id;
      EXPECT_LE(caption->sizeHint().width(), box.width()) << where << c.id;
    }
  }
}

TEST(ControlTexts, FitTheirControlsInEveryLanguage) {
  for (const std::string_view language : languages()) {
    set_language(language);
    {
      TForm1 form;
      form.show();
      // The longest information line: function 2 at 180 degrees.
      form.findChild<QScrollBar*>(QStringLiteral("SB_alpha"))->setValue(kMaxPosition);
      expect_captions_fit(form, std::string(language) + ", ");
      // "<--" writes Bfkt with " ( t )".
      form.findChild<QAbstractButton*>(QStringLiteral("Bfktnr_zur"))->click();
      expect_captions_fit(form, std::string(language) + " after <--, ");
    }
    set_language("de");
  }
}

}  // namespace
}  // namespace kalderino
