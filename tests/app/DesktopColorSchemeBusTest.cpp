/*
 * Checks that DesktopColorScheme takes the portal's answer and follows its signals, on a private
 * bus so that the user's own desktop plays no part. FakePortal and the scheme live in the same
 * thread. The test's event loop delivers the calls to the one and the signals to the other, so
 * waiting has to go through waitFor; a plain sleep would hold up both sides.
 */
#include <gtest/gtest.h>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "app/DesktopColorScheme.h"

namespace {

// The desktop's settings portal as far as the trainer asks it: one value, changed at will.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // 1 is read as dark and 2 as light, as the test's expectations show.
    uint colorScheme = 1;

public slots:
    QDBusVariant ReadOne(const QString &group, const QString &key)
    {
        if (group == QLatin1String("org.freedesktop.appearance")
            && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(colorScheme));
        return QDBusVariant(QVariant::fromValue(0u));
    }
};

// A private session bus for the test, gone with it.
class PrivateBus
{
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        // Without forking, the daemon stays the child process that the destructor kills; its
        // address comes as one line on standard output.
        m_daemon.start(daemon,
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(10000))
            return;
        QElapsedTimer wait;
        wait.start();
        while (!m_daemon.canReadLine() && wait.elapsed() < 20000)
            m_daemon.waitForReadyRead(200);
        address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    // Stays empty when the daemon is missing, does not start or prints nothing in time; the test
    // then skips.
    QString address;

private:
    QProcess m_daemon;
};

bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer wait;
    wait.start();
    while (!done() && wait.elapsed() < 20000) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more, so a condition met during the last turn of the loop still counts.
    return done();
}

} // namespace

// The portal's answer is taken, and its change signal is followed both ways.
TEST(DesktopColorSchemeBus, FollowsThePortalAndItsChanges)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection portalSide
        = QDBusConnection::connectToBus(bus.address, QStringLiteral("fake-portal"));
    ASSERT_TRUE(portalSide.isConnected());
    FakePortal portal;
    ASSERT_TRUE(portalSide.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                          &portal, QDBusConnection::ExportAllSlots));
    // The object is in place before the name is claimed, so whoever finds the name gets an answer.
    ASSERT_TRUE(portalSide.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    DesktopColorScheme scheme;
    int changes = 0;
    // Connected before start(), so the first answer cannot be missed and a count of 1 stands for
    // it.
    QObject::connect(&scheme, &DesktopColorScheme::changed, [&changes] { ++changes; });
    scheme.start(bus.address);
    ASSERT_TRUE(waitFor([&] { return changes == 1; }));
    EXPECT_EQ(scheme.preference(), DesktopColorScheme::Preference::Dark);

    // The portal's stored value stays at 1 while 2 is announced, so a light preference can only
    // have come from the signal itself.
    const auto announce = [&](uint value) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
        ASSERT_TRUE(portalSide.send(signal));
    };
    announce(2);
    ASSERT_TRUE(waitFor([&] { return changes == 2; }));
    EXPECT_EQ(scheme.preference(), DesktopColorScheme::Preference::Light);
    announce(1);
    ASSERT_TRUE(waitFor([&] { return changes == 3; }));
    EXPECT_EQ(scheme.preference(), DesktopColorScheme::Preference::Dark);
}

#include "DesktopColorSchemeBusTest.moc"
