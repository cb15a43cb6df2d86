// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

#include "app/picture_area.h"
#include "window_logic/controls.h"
#include "window_logic/picture_text.h"

namespace kalderino {

namespace {

QAccessible::Role frame_role(ControlKind kind) {
  return kind == ControlKind::rule ? QAccessible::Separator : QAccessible::Grouping;
}

// The firing angle as a spin button: arrows and page keys step it by a degree, and a screen
// reader says a spin button's text ("90 Grad") after every step, where it says a scroll bar's
// or a slider's bare number.
class FiringAngleInterface final : public QAccessibleWidget,
                                   public QAccessibleValueInterface,
                                   public QAccessibleTextInterface {
 public:
  explicit FiringAngleInterface(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QVariant currentValue() const override { return bar()->value(); }
  void setCurrentValue(const QVariant& value) override { bar()->setValue(value.toInt()); }
  QVariant maximumValue() const override { return bar()->maximum(); }
  QVariant minimumValue() const override { return bar()->minimum(); }
  QVariant minimumStepSize() const override { return bar()->singleStep(); }

  QString text(int start, int end) const override { return words().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(words().size()); }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }
  QString words() const { return QString::fromStdString(angle_text(bar()->value())); }
};

QAccessibleInterface* interface_for(const QString& class_name, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (widget->isWindow() && widget->objectName() == QLatin1String(kFormId))
    return new QAccessibleWidget(widget, QAccessible::Window);
  if (dynamic_cast<PictureArea*>(widget)) return new QAccessibleWidget(widget, QAccessible::Graphic);
  if (dynamic_cast<Announcer*>(widget))
    return new QAccessibleWidget(widget, QAccessible::Notification);
  if (auto* bar = qobject_cast<QScrollBar*>(widget)) return new FiringAngleInterface(bar);
  // Every frame of the table: panels, rules, radio groups and the caption strip; a widget of
  // its own class (button, label) keeps Qt's interface.
  if (class_name != QLatin1String("QFrame")) return nullptr;
  const Control* control = find_control(widget->objectName().toStdString());
  return control ? new QAccessibleWidget(widget, frame_role(control->kind)) : nullptr;
}

}  // namespace

void install_accessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(interface_for);
    return true;
  }();
  static_cast<void>(installed);
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 1, 1);
  hide();
}

void Announcer::say(const QString& text) {
  setAccessibleName(text);
  // A screen reader presents a notification as it comes to be shown.
  hide();
  show();
}

}  // namespace kalderino
