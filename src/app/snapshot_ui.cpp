#include "app/snapshot_ui.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include "snapshot/snapshot.h"

namespace kalderino {

namespace {

class MessageBoxDialogs final : public SnapshotDialogs {
 public:
  explicit MessageBoxDialogs(QWidget* parent) : parent_(parent) {}

  bool ask(const QString& question) override {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("Bestätigung"), question,
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    return box.exec() != QMessageBox::No;
  }

  void warn(const QString& warning) override {
    show(QMessageBox::Warning, QStringLiteral("Warnung"), warning);
  }

  // The report is a confirmation, shown like the question before it.
  void report(const QString& report) override {
    show(QMessageBox::Question, QString::fromUtf8("Bestätigung"), report);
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
  void wait() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
  void normal() override { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void save_screen_snapshot(QWidget* parent) {
  MessageBoxDialogs dialogs(parent);
  OverrideWaitCursor cursor;
  PrimaryScreenCapture capture;
  save_snapshot(QDir::current(), dialogs, cursor, capture);
}

}  // namespace kalderino
