// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshot_ui.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include "model/catalogue.h"
#include "snapshot/snapshot.h"

namespace kalderino {

namespace {

// Gives the snapshot code its message boxes and wait cursor, so that it reaches the user only
// through interfaces. save_screen_snapshot builds these objects for one run and passes them to
// save_snapshot. Questions and reports block in exec() until answered, while the notice is merely
// shown and answers later through its give_up callback.
class MessageBoxDialogs final : public SnapshotDialogs {
 public:
  explicit MessageBoxDialogs(QWidget* parent) : parent_(parent) {}

  bool ask(const QString& question) override {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(tr("Bestätigung")), question,
                    QMessageBox::Yes | QMessageBox::No, parent_);
    // Plain text keeps a < or & in the message from being taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8(tr("Ja")));
    box.button(QMessageBox::No)->setText(QString::fromUtf8(tr("Nein")));
    // Escape and the close control count as No, the one button with a rejecting role.
    return box.exec() != QMessageBox::No;
  }

  void warn(const QString& warning) override {
    show(QMessageBox::Warning, QString::fromUtf8(tr("Warnung")), warning);
  }

  // The report is a confirmation, shown like the question before it.
  void report(const QString& report) override {
    show(QMessageBox::Question, QString::fromUtf8(tr("Bestätigung")), report);
  }

 private:
  void show(QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
  }

  QWidget* parent_;
};

class OverrideWaitCursor final : public WaitCursor {
 public:
  // Qt stacks override cursors, so each wait() needs its own normal().
  void wait() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
  void normal() override { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void save_screen_snapshot(QWidget* parent) {
  MessageBoxDialogs dialogs(parent);
  OverrideWaitCursor cursor;
  MessageBoxNotice notice(parent);
  // Declared last, so it is destroyed before the cursor and the notice it was given.
  PrimaryScreenCapture capture(cursor, notice);
  save_snapshot(QDir::current(), dialogs, cursor, capture);
}

MessageBoxNotice::~MessageBoxNotice() { close(); }

void MessageBoxNotice::show(const QString& text, std::function<void()> give_up) {
  // A second call replaces the box without calling the earlier give_up.
  close();
  box_ = new QMessageBox(QMessageBox::Information, QString::fromUtf8(tr("Hinweis")), text,
                         QMessageBox::Cancel, parent_);
  box_->setTextFormat(Qt::PlainText);
  box_->button(QMessageBox::Cancel)->setText(QString::fromUtf8(tr("Abbrechen")));
  // The window under it takes no clicks meanwhile: the snapshot is still under way.
  box_->setWindowModality(Qt::ApplicationModal);
  // Escape and the window's close control give up too.
  QObject::connect(box_, &QDialog::finished, box_, [give_up = std::move(give_up)] { give_up(); });
  box_->show();
}

void MessageBoxNotice::close() {
  if (!box_) return;
  // Disconnected before the deletion, so that closing from here cannot reach give_up. The QPointer
  // then turns null by itself, which makes a repeated close(), as from the destructor, do nothing.
  QObject::disconnect(box_, &QDialog::finished, nullptr, nullptr);
  delete box_;
}

}  // namespace kalderino
