// SPDX-License-Identifier: GPL-3.0-or-later
#include "snapshot/portal_capture.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <optional>
#include <utility>
#include <vector>

#include "model/catalogue.h"

namespace kalderino {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

const char* const kUnreachable =
    tr_noop("Der Bildschirmfoto-Dienst der Arbeitsumgebung ist nicht erreichbar.");
const char* const kNotOffered =
    tr_noop("Die Arbeitsumgebung bietet Programmen keine Bildschirmaufnahme an.");
const char* const kNoReply =
    tr_noop("Der Bildschirmfoto-Dienst der Arbeitsumgebung hat nicht geantwortet.");
const char* const kRefused =
    tr_noop("Die Arbeitsumgebung hat die Bildschirmaufnahme abgelehnt oder abgebrochen.");
const char* const kFailed = tr_noop(
    "Der Bildschirmfoto-Dienst der Arbeitsumgebung hat die Anfrage mit einem Fehler beantwortet.");
const char* const kNotTaken =
    tr_noop("Die Arbeitsumgebung konnte keine Bildschirmaufnahme anfertigen.");
const char* const kNoFile =
    tr_noop("Die Arbeitsumgebung hat keine Datei mit der Bildschirmaufnahme genannt.");
const char* const kUnreadable =
    tr_noop("Die Arbeitsumgebung hat keine lesbare Bildschirmaufnahme geliefert.");

// Our sentence first, then what the desktop said, for whoever has to look into it.
Capture failure(const char* sentence, const QString& detail) {
  QString reason = QString::fromUtf8(tr(sentence));
  if (!detail.isEmpty()) reason += QStringLiteral("\n(") + detail + QLatin1Char(')');
  return {QImage(), reason};
}

// A service written in a scripting language may send its whole traceback as the message; its
// last line says what went wrong.
QString error_detail(const QDBusError& error) {
  const QStringList lines = error.message().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QString last = lines.isEmpty() ? QString() : lines.back().trimmed();
  constexpr int kLongest = 300;
  if (last.size() > kLongest) last = last.left(kLongest) + QString::fromUtf8("…");
  return last.isEmpty() ? error.name() : error.name() + QStringLiteral(": ") + last;
}

Capture call_failure(const QDBusError& error) {
  const QString name = error.name();
  const auto named = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (name == QLatin1String(n)) return true;
    }
    return false;
  };
  const QString detail = error_detail(error);
  if (named({"org.freedesktop.DBus.Error.UnknownMethod", "org.freedesktop.DBus.Error.UnknownObject",
             "org.freedesktop.DBus.Error.UnknownInterface",
             "org.freedesktop.DBus.Error.NotSupported"})) {
    return failure(kNotOffered, detail);
  }
  if (named({"org.freedesktop.DBus.Error.ServiceUnknown",
             "org.freedesktop.DBus.Error.NameHasNoOwner",
             "org.freedesktop.DBus.Error.Disconnected"}) ||
      name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."))) {
    return failure(kUnreachable, detail);
  }
  if (named({"org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.Timeout",
             "org.freedesktop.DBus.Error.TimedOut"})) {
    return failure(kNoReply, detail);
  }
  if (named(
          {"org.freedesktop.DBus.Error.AccessDenied", "org.freedesktop.portal.Error.NotAllowed"})) {
    return failure(kRefused, detail);
  }
  return failure(kFailed, detail);
}

// The answer to one request: the Response signal on the request's object. The portal returns
// that object's path from the call; the answer may come before the reply, so it is listened for
// on the path the portal predictably names after our bus name and token as well, and taken once
// the reply says which path is the request's (a portal older than handle_token picks its own).
// Who sent it is not asked: a bus may leave the sender empty, and the random token keeps other
// requests' answers apart.
class PortalRequest : public QObject {
  Q_OBJECT
 public:
  struct Answer {
    uint code;
    QVariantMap results;
  };

  explicit PortalRequest(QDBusConnection bus) : bus_(std::move(bus)) {}
  ~PortalRequest() override {
    for (const QString& path : paths_) {
      bus_.disconnect(QString(), path, kRequestInterface, QStringLiteral("Response"), this,
                      SLOT(take(uint, QVariantMap, QDBusMessage)));
    }
  }

  void listen(const QString& path) {
    if (paths_.contains(path)) return;
    paths_ << path;
    bus_.connect(QString(), path, kRequestInterface, QStringLiteral("Response"), this,
                 SLOT(take(uint, QVariantMap, QDBusMessage)));
  }

  // `handle`: the request's path, as the reply to the call names it.
  void answered_on(const QString& handle) {
    listen(handle);
    handle_ = handle;
    settle();
  }

  // Withdraws the request, so the desktop ends its part (a dialog, a file) too. The request's
  // latest known path is its own.
  void close() const {
    if (paths_.isEmpty()) return;
    bus_.send(QDBusMessage::createMethodCall(kPortalService, paths_.back(), kRequestInterface,
                                             QStringLiteral("Close")));
  }

  std::optional<Answer> answer;

 public slots:
  void take(uint code, const QVariantMap& results, const QDBusMessage& message) {
    heard_.push_back({message.path(), {code, results}});
    settle();
  }

 signals:
  void done();

 private:
  void settle() {
    if (answer || handle_.isEmpty()) return;
    for (const auto& [path, heard] : heard_) {
      if (path == handle_) {
        answer = heard;
        emit done();
        return;
      }
    }
  }

  QDBusConnection bus_;
  QStringList paths_;
  QString handle_;
  std::vector<std::pair<QString, Answer>> heard_;
};

Capture picture_from(const PortalRequest::Answer& answer) {
  if (answer.code == 1) return failure(kRefused, QStringLiteral("Response 1"));
  if (answer.code != 0) return failure(kNotTaken, QStringLiteral("Response %1").arg(answer.code));
  const QString uri = answer.results.value(QStringLiteral("uri")).toString();
  if (uri.isEmpty()) return failure(kNoFile, QStringLiteral("Response 0 ohne uri"));
  const QString portal_file = QUrl(uri).toLocalFile();
  if (portal_file.isEmpty()) return failure(kUnreadable, uri);
  QImageReader reader(portal_file);
  const QImage picture = reader.read();
  if (picture.isNull()) {
    return failure(kUnreadable, portal_file + QStringLiteral(": ") + reader.errorString());
  }
  // The portal saved this picture as a new file of its own for our request; the user's
  // snapshot is the BMP, so no second copy is left behind.
  QFile::remove(portal_file);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {picture, {}};
  return {crop_to_screen(picture, screen->virtualGeometry(), screen->geometry()), {}};
}

}  // namespace

QString portal_wait_text() {
  return QString::fromUtf8(
      tr("Die Arbeitsumgebung hat auf die Bitte um eine Bildschirmaufnahme\n"
         "noch nicht geantwortet; vielleicht fragt sie erst nach Ihrer Erlaubnis.\n"
         "\n"
         "Kommt die Aufnahme noch, wird sie gespeichert.\n"
         "Mit  Abbrechen  wird nichts gespeichert."));
}

PortalCapture::PortalCapture(QDBusConnection bus, WaitCursor& cursor, PortalWaitNotice& notice,
                             std::chrono::milliseconds patience)
    : bus_(std::move(bus)), cursor_(cursor), notice_(notice), patience_(patience) {}

Capture PortalCapture::grab() {
  if (!bus_.isConnected()) return failure(kUnreachable, error_detail(bus_.lastError()));

  // The portal names the request object after our bus name and this token; listening on it
  // before the call means the answer cannot arrive unheard.
  const QString token = QStringLiteral("kalderino%1").arg(QRandomGenerator::global()->generate());
  // A direct connection to a portal has no bus name, and nothing to predict.
  const QString sender = bus_.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
  PortalRequest request(bus_);
  if (!sender.isEmpty())
    request.listen(kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);

  QDBusMessage call = QDBusMessage::createMethodCall(
      kPortalService, kPortalPath, QStringLiteral("org.freedesktop.portal.Screenshot"),
      QStringLiteral("Screenshot"));
  call << QString()
       << QVariantMap{{QStringLiteral("handle_token"), token},
                      {QStringLiteral("interactive"), false}};
  QDBusPendingCallWatcher reply(bus_.asyncCall(call));

  QEventLoop loop;
  QObject::connect(&reply, &QDBusPendingCallWatcher::finished, &loop, [&] {
    if (reply.isError()) {
      loop.quit();
      return;
    }
    request.answered_on(QDBusPendingReply<QDBusObjectPath>(reply).value().path());
  });
  QObject::connect(&request, &PortalRequest::done, &loop, &QEventLoop::quit);
  const auto settled = [&] {
    return request.answer.has_value() || (reply.isFinished() && reply.isError());
  };

  // Until the notice is up, only events that repaint or answer: a click on the window must not
  // start a second snapshot.
  QTimer::singleShot(patience_, &loop, &QEventLoop::quit);
  if (!settled()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!settled()) {
    bool gave_up = false;
    cursor_.normal();
    notice_.show(portal_wait_text(), [&] {
      gave_up = true;
      loop.quit();
    });
    if (!gave_up) loop.exec();
    notice_.close();
    cursor_.wait();
    if (gave_up) {
      request.close();
      return {QImage(), {}, true};
    }
  }

  if (reply.isFinished() && reply.isError()) return call_failure(reply.error());
  return picture_from(*request.answer);
}

}  // namespace kalderino

#include "portal_capture.moc"
