// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot through the desktop's screenshot portal, answered by a stand-in portal on a
// message bus of the test's own.
#include "snapshot/portal_capture.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <string>
#include <vector>

#include "support/files.h"

namespace kalderino {
namespace {

using namespace std::chrono_literals;

const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// A bus that starts nothing on demand, so a call to a name nobody owns fails at once instead of
// waking a real portal.
class PrivateBus {
 public:
  // Leaves address_ empty on failure instead of throwing, so ok() has to be checked before
  // connect(). The config names no service folders, which is why nothing can be started on demand.
  PrivateBus() {
    QFile config(dir_.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly)) return;
    config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                "<auth>EXTERNAL</auth><policy context=\"default\">"
                                "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                "</busconfig>")
                     .arg(dir_.path())
                     .toUtf8());
    // Closing flushes the text to disk; the daemon started next would otherwise read an empty or
    // cut-off config.
    config.close();
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    QByteArray out;
    // The address may arrive in pieces, so reading goes on until the newline that ends it.
    // waitForReadyRead also returns false when the daemon exits, which ends the loop early with
    // whatever came. The 10 seconds apply to each wait, not to the whole loop.
    while (!out.contains('\n') && daemon_.waitForReadyRead(10000))
      out += daemon_.readAllStandardOutput();
    address_ = QString::fromUtf8(out.trimmed());
  }
  // QtDBus keeps named connections in a list for the whole process, so they have to be given up by
  // name. That happens while the daemon is still running, before it is killed.
  ~PrivateBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  bool ok() const { return !address_.isEmpty(); }

  // connectToBus hands back the existing connection when a name is already in use. The counter is
  // static, so names stay distinct across the tests of one process: kalderino-test-1,
  // kalderino-test-2 and so on. Each call thus gives a separate client with its own unique name on
  // the bus.
  QDBusConnection connect() {
    static int count = 0;
    names_ << QStringLiteral("kalderino-test-%1").arg(++count);
    return QDBusConnection::connectToBus(address_, names_.back());
  }

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
  QStringList names_;
};

// Sends a signal without a destination, so it reaches whoever listens on the request path. The
// code has to stay a uint: D-Bus marshals it by its type, and the signal's signature is part of
// what a receiver matches.
void send_response(const QDBusConnection& bus, const QString& request, uint code,
                   const QVariantMap& results) {
  QDBusMessage response = QDBusMessage::createSignal(
      request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
  response << code << results;
  bus.send(response);
}

// Every pixel tells where it came from.
QImage numbered_picture(QSize size, int seed) {
  // Red is the column and green the row, both modulo 256, and blue is the seed. With seed 7, pixel
  // (300, 10) becomes (44, 10, 7), so a shifted or swapped picture compares unequal, and so does
  // one with another seed.
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, seed));
  }
  return image;
}

// Answers Screenshot as the portal of a desktop would, or as a broken or an old one does.
class StandInPortal final : public QDBusVirtualObject {
 public:
  // Picture, NoFile and NotAPicture all respond with code 0 and differ in the uri and the file
  // behind it. Refusal responds with code 1, and Silence accepts the call but never sends a
  // Response.
  enum class Answer { Picture, Refusal, NoFile, NotAPicture, Silence };

  // The object is registered before the name is claimed, so a caller that sees the name owned
  // finds the object in place. SubPath extends it to the paths below, which is how Close on a
  // request path reaches handleMessage.
  StandInPortal(QDBusConnection bus, Answer answer, const QString& files)
      : bus_(std::move(bus)), answer_(answer), files_(files) {
    bus_.registerVirtualObject(kPortalPath, this, QDBusConnection::SubPath);
    if (on_bus()) bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
  }
  // Mirrors the constructor in reverse: first the name goes, then the object with its whole
  // subtree.
  ~StandInPortal() override {
    if (on_bus()) bus_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus_.unregisterObject(kPortalPath, QDBusConnection::UnregisterTree);
  }

  // The method call itself fails with this error.
  void fail_with(const QString& name, const QString& message) {
    // A non-empty name is the switch. handleMessage then replies with the error before it sets
    // request, so no Response follows either.
    error_name_ = name;
    error_message_ = message;
  }
  // No Response until answer() is called.
  void hold() { held_ = true; }
  // Names the request after a counter of its own, as portals older than handle_token do.
  void ignore_token() { ignore_token_ = true; }

  // Needs the path in request, so it may run only after a Screenshot call has come in. Tests that
  // hold the answer wait for request to be filled first.
  void answer() {
    QVariantMap results;
    const auto file_uri = [&](const QString& name) {
      return QUrl::fromLocalFile(QDir(files_).filePath(name)).toString();
    };
    switch (answer_) {
      case Answer::Picture:
        // The file is written only now, just before the signal, so it is complete when the client
        // learns its uri.
        picture.save(QDir(files_).filePath(QStringLiteral("Screenshot.png")));
        results[QStringLiteral("uri")] = file_uri(QStringLiteral("Screenshot.png"));
        break;
      case Answer::NotAPicture: {
        QFile text(QDir(files_).filePath(QStringLiteral("Screenshot.png")));
        // The file is closed when this block is left, so its text is on disk before the Response
        // goes out.
        if (text.open(QIODevice::WriteOnly)) text.write("kein Bild\n");
        results[QStringLiteral("uri")] = file_uri(QStringLiteral("Screenshot.png"));
        break;
      }
      case Answer::NoFile:
      // Both leave the results empty; the check after the switch decides whether they are sent.
      case Answer::Silence:
        break;
      case Answer::Refusal:
        // Returns at once, because the common ending would send a second Response with code 0.
        send_response(bus_, request, 1, {});
        return;
    }
    if (answer_ != Answer::Silence) send_response(bus_, request, 0, results);
  }

  QString introspect(const QString&) const override { return {}; }

  // Handles Close on any path and Screenshot on its interface; false leaves other messages to
  // QtDBus.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == QLatin1String("Close")) {
      closed << message.path();
      connection.send(message.createReply());
      return true;
    }
    if (message.interface() != QLatin1String("org.freedesktop.portal.Screenshot") ||
        message.member() != QLatin1String("Screenshot"))
      return false;
    if (!error_name_.isEmpty()) {
      connection.send(message.createErrorReply(error_name_, error_message_));
      return true;
    }
    // The token sits in the options map, the second argument. A missing argument or key gives an
    // empty string here, not an error.
    const QString token = qdbus_cast<QVariantMap>(message.arguments().value(1))
                              .value(QStringLiteral("handle_token"))
                              .toString();
    // The path is built from the caller's unique name without its colon and with dots turned into
    // underscores. A caller :1.42 with token abc gives
    // /org/freedesktop/portal/desktop/request/1_42/abc. On a direct connection the name is empty,
    // so this path is of no use there.
    predicted = kPortalPath + QStringLiteral("/request/") +
                message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_')) +
                QLatin1Char('/') + token;
    request = ignore_token_ ? kPortalPath + QStringLiteral("/request/1") : predicted;
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    if (!held_) QTimer::singleShot(0, this, [this] { answer(); });
    return true;
  }

  QImage picture = numbered_picture(QGuiApplication::primaryScreen()->virtualSize(), 7);
  // Empty until a Screenshot call is accepted, which is what the tests poll for. The two differ
  // only after ignore_token().
  QString request, predicted;
  // Paths of the Close calls in order of arrival, so a test can tell both which request was
  // withdrawn and how often.
  QStringList closed;

 private:
  // A direct connection has no bus and no names on it.
  bool on_bus() const { return bus_.interface() != nullptr; }

  QDBusConnection bus_;
  Answer answer_;
  QString files_;
  QString error_name_, error_message_;
  bool held_ = false;
  bool ignore_token_ = false;
};

// The user and the window around the snapshot, every call in one log so its order shows.
class Desk final : public SnapshotDialogs, public WaitCursor, public PortalWaitNotice {
 public:
  std::vector<std::string> log;
  QString warning, report_text, notice_text;
  // What happens, after the notice came up, in the event loop that waits behind it.
  std::function<void(std::function<void()> give_up)> while_notice_up;

  // Agrees to whatever is asked and, unlike the other calls, leaves no entry in the log.
  bool ask(const QString&) override { return true; }
  void warn(const QString& text) override {
    log.push_back("warn");
    warning = text;
  }
  void report(const QString& text) override {
    log.push_back("report");
    report_text = text;
  }
  void wait() override { log.push_back("wait"); }
  void normal() override { log.push_back("normal"); }
  void show(const QString& text, std::function<void()> give_up) override {
    log.push_back("notice");
    notice_text = text;
    // The hook runs from the event loop, after show() has returned, so the caller can reach its
    // waiting loop first. give_up is captured by copy because the parameter is gone by then.
    QTimer::singleShot(0, [this, give_up] {
      if (while_notice_up) while_notice_up(give_up);
    });
  }
  void close() override { log.push_back("notice closed"); }
};

class PortalCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a bus.
    ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start";
    ASSERT_TRUE(folder.isValid() && portal_files.isValid());
  }

  StandInPortal& portal(StandInPortal::Answer answer) {
    stand_in.reset();  // gives the portal's name back first
    stand_in = std::make_unique<StandInPortal>(bus.connect(), answer, portal_files.path());
    return *stand_in;
  }

  void snapshot(std::chrono::milliseconds patience) {
    PortalCapture capture(bus.connect(), desk, desk, patience);
    save_snapshot(QDir(folder.path()), desk, desk, capture);
  }

  PrivateBus bus;
  QTemporaryDir folder, portal_files;
  std::unique_ptr<StandInPortal> stand_in;
  Desk desk;
};

// Long enough that no notice comes up while the stand-in answers at once.
constexpr auto kForever = 600s;

TEST_F(PortalCaptureTest, AnswerSavesThePortalsPictureAndRemovesItsFile) {
  const StandInPortal& stand_in = portal(StandInPortal::Answer::Picture);
  snapshot(kForever);
  // No notice entry: the answer came within the patience, and the cursor was back to normal before
  // the report.
  EXPECT_EQ(desk.log, (std::vector<std::string>{"wait", "normal", "report"}));
  ASSERT_EQ(entries(folder.path()), QStringList{"KALDERINO01.BMP"});
  EXPECT_EQ(
      QImage(QDir(folder.path()).filePath("KALDERINO01.BMP")).convertToFormat(QImage::Format_RGB32),
      stand_in.picture);
  EXPECT_TRUE(entries(portal_files.path()).isEmpty());
}

TEST_F(PortalCaptureTest, EveryFailureIsAGermanSentenceWithTheDetailAfterItAndWritesNothing) {
  using Answer = StandInPortal::Answer;
  // An empty error_name means the call succeeds and answer decides the outcome. Otherwise answer
  // plays no part; those cases use Picture, so a snapshot could only fail through the error
  // itself.
  struct Case {
    const char* why;
    Answer answer;
    QString error_name, error_message;  // the call itself fails
    QString sentence, detail;
  };
  const Case cases[] = {
      {"no Screenshot interface: what a portal without a screenshot backend replies",
       Answer::Picture, "org.freedesktop.DBus.Error.UnknownMethod",
       QString::fromUtf8("No such interface “org.freedesktop.portal.Screenshot” on object at path "
                         "/org/freedesktop/portal/desktop"),
       "Die Arbeitsumgebung bietet Programmen keine Bildschirmaufnahme an.",
       QString::fromUtf8("(org.freedesktop.DBus.Error.UnknownMethod: No such interface "
                         "“org.freedesktop.portal.Screenshot” on object at path "
                         "/org/freedesktop/portal/desktop)")},
      {"a portal written in a scripting language that crashed: only the last line of its "
       "traceback",
       Answer::Picture, "org.freedesktop.DBus.Python.KeyError",
       "Traceback (most recent call last):\n  File \"/usr/lib/stand-in.py\", line 12, in "
       "Screenshot\n    uri = results['uri']\nKeyError: 'uri'\n",
       "Der Bildschirmfoto-Dienst der Arbeitsumgebung hat die Anfrage mit einem Fehler "
       "beantwortet.",
       "(org.freedesktop.DBus.Python.KeyError: KeyError: 'uri')"},
      {"the bus gave up waiting for the portal's reply", Answer::Picture,
       "org.freedesktop.DBus.Error.NoReply", "Did not receive a reply.",
       "Der Bildschirmfoto-Dienst der Arbeitsumgebung hat nicht geantwortet.",
       "(org.freedesktop.DBus.Error.NoReply: Did not receive a reply.)"},
      {"refusal",
       Answer::Refusal,
       {},
       {},
       "Die Arbeitsumgebung hat die Bildschirmaufnahme abgelehnt oder abgebrochen.",
       "(Response 1)"},
      {"response without a file",
       Answer::NoFile,
       {},
       {},
       "Die Arbeitsumgebung hat keine Datei mit der Bildschirmaufnahme genannt.",
       "(Response 0 ohne uri)"},
      {"a file that is no picture",
       Answer::NotAPicture,
       {},
       {},
       "Die Arbeitsumgebung hat keine lesbare Bildschirmaufnahme geliefert.",
       "/Screenshot.png: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    StandInPortal& stand_in = portal(c.answer);
    if (!c.error_name.isEmpty()) stand_in.fail_with(c.error_name, c.error_message);
    // Clears the log and the warning, which would otherwise carry over from the previous case.
    desk = Desk();
    snapshot(kForever);
    EXPECT_EQ(desk.log, (std::vector<std::string>{"wait", "normal", "warn"}));
    // The newline ties the sentence to the end of its line. indexOf gives -1 for a missing text,
    // so the check on the detail below fails both when it is absent and when it stands before the
    // sentence.
    const qsizetype at = desk.warning.indexOf(c.sentence + QLatin1Char('\n'));
    EXPECT_GE(at, 0) << desk.warning.toStdString();
    EXPECT_GT(desk.warning.indexOf(c.detail), at) << desk.warning.toStdString();
    EXPECT_FALSE(desk.warning.contains(QLatin1String("Traceback"))) << desk.warning.toStdString();
    EXPECT_TRUE(entries(folder.path()).isEmpty());
  }
}

TEST_F(PortalCaptureTest, NobodyOwningThePortalsNameIsUnreachable) {
  // portal() is not called, so the name has no owner and the daemon itself returns ServiceUnknown.
  // The expected text stops after the error's name because the rest is the daemon's own wording.
  snapshot(kForever);
  EXPECT_EQ(desk.log, (std::vector<std::string>{"wait", "normal", "warn"}));
  EXPECT_TRUE(desk.warning.contains(
      QString::fromUtf8("Der Bildschirmfoto-Dienst der Arbeitsumgebung ist nicht erreichbar.\n"
                        "(org.freedesktop.DBus.Error.ServiceUnknown: ")))
      << desk.warning.toStdString();
  EXPECT_TRUE(entries(folder.path()).isEmpty());
}

TEST_F(PortalCaptureTest, AbbrechenWhileTheDesktopIsSilentWithdrawsTheRequestAndSaysNoMore) {
  const StandInPortal& stand_in = portal(StandInPortal::Answer::Silence);
  // Gives up as soon as the hook runs, as a user pressing the button would.
  desk.while_notice_up = [](const std::function<void()>& give_up) { give_up(); };
  snapshot(0ms);
  // The wait cursor gives way to the notice and is back for the closing steps.
  EXPECT_EQ(desk.log, (std::vector<std::string>{"wait", "normal", "notice", "notice closed", "wait",
                                                "normal"}));
  EXPECT_EQ(desk.notice_text, portal_wait_text());
  EXPECT_TRUE(entries(folder.path()).isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !stand_in.closed.isEmpty(); }, 5000));
  // Comparing the whole list also rules out a second Close and one on another path.
  EXPECT_EQ(stand_in.closed, QStringList{stand_in.request});
}

TEST_F(PortalCaptureTest, AnswerWhileTheNoticeIsUpCompletesTheSnapshot) {
  StandInPortal& stand_in = portal(StandInPortal::Answer::Picture);
  stand_in.hold();
  // The answer to another request (another token) comes first, with its own file: it is not
  // heard, and its file is left alone.
  const QDBusConnection other = bus.connect();
  // The file exists and is a readable picture, so if the foreign answer were heard, the wrong
  // image would be saved instead of an error shown.
  const QString foreign = QDir(portal_files.path()).filePath(QStringLiteral("fremd.png"));
  ASSERT_TRUE(numbered_picture({8, 8}, 99).save(foreign));
  desk.while_notice_up = [&](const std::function<void()>&) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stand_in.request.isEmpty(); }, 5000));
    // An appended 0 turns a path ending in abc into abc0: a different request that shares the
    // whole prefix, so matching only the beginning of the path would be caught.
    send_response(other, stand_in.request + QLatin1Char('0'), 0,
                  {{QStringLiteral("uri"), QUrl::fromLocalFile(foreign).toString()}});
    // The delay puts the real answer behind the foreign one, which thus gets its chance to be
    // taken by mistake.
    QTimer::singleShot(50, [&] { stand_in.answer(); });
  };
  snapshot(0ms);
  EXPECT_EQ(desk.log, (std::vector<std::string>{"wait", "normal", "notice", "notice closed", "wait",
                                                "normal", "report"}));
  ASSERT_EQ(entries(folder.path()), QStringList{"KALDERINO01.BMP"});
  EXPECT_EQ(
      QImage(QDir(folder.path()).filePath("KALDERINO01.BMP")).convertToFormat(QImage::Format_RGB32),
      stand_in.picture);
  // The portal's own Screenshot.png is gone, while the file named by the foreign answer remains.
  EXPECT_EQ(entries(portal_files.path()), QStringList{"fremd.png"});
}

// The reply names the request: a portal that took no notice of the token answers on a path of
// its own, and an answer on the path the token would have given is not the request's.
TEST_F(PortalCaptureTest, AnswerIsTakenOnThePathTheReplyNames) {
  StandInPortal& stand_in = portal(StandInPortal::Answer::Picture);
  stand_in.ignore_token();
  stand_in.hold();
  const QDBusConnection other = bus.connect();
  desk.while_notice_up = [&](const std::function<void()>&) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stand_in.request.isEmpty(); }, 5000));
    // Sends a refusal on the predicted path. If it were taken for the answer, the run would end
    // with a warning and no BMP.
    send_response(other, stand_in.predicted, 1, {});
    QTimer::singleShot(50, [&] { stand_in.answer(); });
  };
  snapshot(0ms);
  EXPECT_EQ(desk.log.back(), "report");
  ASSERT_EQ(entries(folder.path()), QStringList{"KALDERINO01.BMP"});
  EXPECT_EQ(
      QImage(QDir(folder.path()).filePath("KALDERINO01.BMP")).convertToFormat(QImage::Format_RGB32),
      stand_in.picture);
}

// Over a direct connection no message names its sender, as a bus may leave it empty too; the
// reply and the answer on the request's path still make the snapshot. Without a bus name there
// is no path to listen on before the reply, so the stand-in answers a while after it.
TEST_F(PortalCaptureTest, AnswerWithoutASenderCompletesTheSnapshot) {
  QDBusServer server;
  ASSERT_TRUE(server.isConnected());
  std::unique_ptr<StandInPortal> direct;
  QObject::connect(&server, &QDBusServer::newConnection, [&](const QDBusConnection& connection) {
    direct = std::make_unique<StandInPortal>(connection, StandInPortal::Answer::Picture,
                                             portal_files.path());
    direct->ignore_token();
    direct->hold();
  });
  desk.while_notice_up = [&](const std::function<void()>&) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !direct->request.isEmpty(); }, 5000));
    QTimer::singleShot(100, [&] { direct->answer(); });
  };
  const QString name = QStringLiteral("kalderino-test-direct");
  {
    const QDBusConnection client = QDBusConnection::connectToPeer(server.address(), name);
    ASSERT_TRUE(client.isConnected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return direct != nullptr; }, 5000));
    PortalCapture capture(client, desk, desk, 0ms);
    // The block ends the capture and the client handle before the connection is given up by name
    // below; a remaining handle would keep it open.
    save_snapshot(QDir(folder.path()), desk, desk, capture);
  }
  // This connection did not come from PrivateBus::connect(), so the destructor there does not
  // release it.
  QDBusConnection::disconnectFromPeer(name);
  EXPECT_EQ(desk.log.back(), "report");
  EXPECT_EQ(entries(folder.path()), QStringList{"KALDERINO01.BMP"});
  EXPECT_TRUE(entries(portal_files.path()).isEmpty());
}

}  // namespace
}  // namespace kalderino
