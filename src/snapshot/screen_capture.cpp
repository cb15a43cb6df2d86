#include "snapshot/screen_capture.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <cmath>

namespace kalderino {

namespace {

// Time for the desktop to repaint what the question dialog covered before it closed.
constexpr int kSettleMs = 250;
// The portal may ask the user for permission first.
constexpr int kPortalTimeoutMs = 120000;

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// Only events that repaint or answer: a click on the window must not start a second snapshot.
void run_for_at_most(QEventLoop& loop, int timeout_ms) {
  QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool wayland_session() {
  return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
         qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// What an X client gets from the screen under a Wayland compositor.
bool all_black(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      if ((line[x] & 0x00ffffffu) != 0) return false;
    }
  }
  return true;
}

Capture failure(const QString& reason) { return {QImage(), reason}; }

class PortalResponse : public QObject {
  Q_OBJECT
 public:
  bool answered = false;
  uint code = 2;
  QVariantMap results;

 public slots:
  void take(uint response, const QVariantMap& response_results) {
    answered = true;
    code = response;
    results = response_results;
    emit done();
  }

 signals:
  void done();
};

Capture portal_grab(const QScreen& screen) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString unreachable =
      QString::fromUtf8("Der Bildschirmfoto-Dienst der Arbeitsumgebung ist nicht erreichbar (%1).");
  if (!bus.isConnected()) return failure(unreachable.arg(bus.lastError().message()));

  // The portal names the request object after our bus name and this token; listening on it
  // before the call means the answer cannot arrive unheard.
  const QString token = QStringLiteral("kalderino%1").arg(QRandomGenerator::global()->generate());
  const QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
  QStringList requests{kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') +
                       token};
  PortalResponse response;
  const auto listen = [&](const QString& path) {
    bus.connect(QString(), path, kRequestInterface, QStringLiteral("Response"), &response,
                SLOT(take(uint, QVariantMap)));
  };
  listen(requests.front());

  QDBusMessage call = QDBusMessage::createMethodCall(
      kPortalService, kPortalPath, QStringLiteral("org.freedesktop.portal.Screenshot"),
      QStringLiteral("Screenshot"));
  call << QString()
       << QVariantMap{{QStringLiteral("handle_token"), token},
                      {QStringLiteral("interactive"), false}};
  const QDBusMessage reply = bus.call(call);
  if (reply.type() == QDBusMessage::ReplyMessage) {
    // Portals older than handle_token choose their own request path.
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (handle != requests.front()) {
      requests << handle;
      listen(handle);
    }
    if (!response.answered) {
      QEventLoop loop;
      QObject::connect(&response, &PortalResponse::done, &loop, &QEventLoop::quit);
      run_for_at_most(loop, kPortalTimeoutMs);
    }
  }
  for (const QString& path : requests) {
    bus.disconnect(QString(), path, kRequestInterface, QStringLiteral("Response"), &response,
                   SLOT(take(uint, QVariantMap)));
  }

  if (reply.type() != QDBusMessage::ReplyMessage) {
    return failure(unreachable.arg(reply.errorMessage()));
  }
  if (!response.answered) {
    return failure(
        QString::fromUtf8("Der Bildschirmfoto-Dienst der Arbeitsumgebung hat nicht geantwortet."));
  }
  if (response.code == 1) {
    return failure(QString::fromUtf8(
        "Die Arbeitsumgebung hat die Bildschirmaufnahme abgelehnt oder abgebrochen."));
  }
  const QString uri = response.results.value(QStringLiteral("uri")).toString();
  const QString portal_file = QUrl(uri).toLocalFile();
  const QImage picture(portal_file);
  // The portal saved this picture as a new file of its own for our request; the user's
  // snapshot is the BMP, so no second copy is left in the pictures folder.
  if (!picture.isNull()) QFile::remove(portal_file);
  if (response.code != 0 || picture.isNull()) {
    return failure(
        QString::fromUtf8("Die Arbeitsumgebung hat keine lesbare Bildschirmaufnahme geliefert."));
  }
  return {crop_to_screen(picture, screen.virtualGeometry(), screen.geometry()), {}};
}

}  // namespace

Capture PrimaryScreenCapture::grab() {
  QEventLoop settle;
  run_for_at_most(settle, kSettleMs);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return failure(QString::fromUtf8("Es ist kein Bildschirm vorhanden."));
  // Window 0 stands for the screen itself, its rectangle counted from the screen's top-left
  // corner; Qt turns the size into the screen's own pixels.
  const QRect geometry = screen->geometry();
  const QImage image = screen->grabWindow(0, 0, 0, geometry.width(), geometry.height()).toImage();
  const bool wayland = wayland_session();
  if (!image.isNull() && !(wayland && all_black(image))) return {image, {}};
  if (wayland) return portal_grab(*screen);
  return failure(QString::fromUtf8("Das Fenstersystem gibt kein Bild des Bildschirms heraus."));
}

QSize PrimaryScreenCapture::size() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

QImage crop_to_screen(const QImage& picture, const QRect& desktop, const QRect& screen) {
  const double scale_x = double(picture.width()) / desktop.width();
  const double scale_y = double(picture.height()) / desktop.height();
  // Both corners rounded, so neighbouring screens share no column and leave none out.
  const auto corner = [&](int x, int y) {
    return QPoint(int(std::llrint((x - desktop.x()) * scale_x)),
                  int(std::llrint((y - desktop.y()) * scale_y)));
  };
  const QPoint top_left = corner(screen.x(), screen.y());
  const QPoint bottom_right =
      corner(screen.x() + screen.width(), screen.y() + screen.height()) - QPoint(1, 1);
  return picture.copy(QRect(top_left, bottom_right) & picture.rect());
}

}  // namespace kalderino

#include "screen_capture.moc"
