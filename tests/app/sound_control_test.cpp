// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/tform1.h"
#include "sound/sound_texts.h"

namespace kalderino {
namespace {

// No test of this program may sound on the developer's loudspeakers, and the tests here check
// the window without a device: every test sees a sound server that is not there. Set before
// main, so before anything asks for the audio devices.
const bool kNoSoundServer =
    qputenv("PULSE_SERVER", "unix:/nonexistent/kalderino-test-no-sound-server");

TEST(ToneButton, SitsBetweenInformationLineAndScrollBarAndSaysWhenThereIsNoDevice) {
  ASSERT_TRUE(kNoSoundServer);
  TForm1 form;
  form.show();
  auto* button = form.findChild<QToolButton*>(QStringLiteral("Bton"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->parentWidget(), &form);
  EXPECT_EQ(button->geometry(), QRect(333, 684, 24, 24));
  for (const char* neighbour : {"P_Info_unten", "SB_alpha", "P_fkt_text", "Pschalter"}) {
    const QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(neighbour));
    EXPECT_FALSE(w->geometry().intersects(button->geometry())) << neighbour;
  }
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->toolTip(), QString::fromUtf8(kNoAudioDeviceTip));

  // Its shortcut then does nothing, and the window works on as before.
  const QImage before = form.backing_image();
  QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
  EXPECT_FALSE(button->isChecked());
  EXPECT_EQ(form.backing_image(), before);
  form.findChild<QScrollBar*>(QStringLiteral("SB_alpha"))->setValue(90);
  EXPECT_EQ(form.state().position, 90);
}

TEST(ToneButton, ContextMenuOffersTheFundamentalsAndWhatToPlay) {
  TForm1 form;
  auto* menu = form.findChild<QToolButton*>(QStringLiteral("Bton"))->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  QStringList texts, tips;
  for (const QAction* a : menu->actions()) {
    texts << a->text();
    if (a->isCheckable()) tips << a->toolTip();
    EXPECT_EQ(a->isChecked(), a->text() == "50 Hz (Netzfrequenz)" ||
                                  a->text() == QString::fromUtf8("Partialsumme 0 … n"))
        << a->text().toStdString();
  }
  EXPECT_EQ(texts, QStringList({"Grundfrequenz", "50 Hz (Netzfrequenz)", "100 Hz", "200 Hz",
                                "400 Hz", "Klang", QString::fromUtf8("Partialsumme 0 … n"),
                                "Funktion selbst (bandbegrenzt)"}));
  for (const QString& tip : tips) EXPECT_FALSE(tip.isEmpty());
}

}  // namespace
}  // namespace kalderino
