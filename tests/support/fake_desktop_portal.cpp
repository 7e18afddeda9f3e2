/*
 * Runs a private dbus-daemon and serves a fake org.freedesktop.portal.Settings object on it, so
 * the code under test reads colour-scheme values from this fake and hears its changes. start
 * launches the daemon, reads its address, exports that address in the environment and registers
 * FakePortalSettings on a named connection, with the object living on its own thread. The announce
 * methods emit SettingChanged signals on that same connection. The destructor disconnects and
 * stops the thread before ending the daemon. colorScheme is atomic because the test thread writes
 * it while the portal thread reads it in Read.
 */
#include "fake_desktop_portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStandardPaths>

#include <atomic>

namespace hb::testing {

namespace {

// The named connection that owns the service; the announce methods look it up by this name, so
// their signals come from the portal's own connection.
const QString connectionName = QStringLiteral("fake-desktop-portal");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

}  // namespace

// Answers Read like Debian's portal does: a variant inside a variant.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    std::atomic<unsigned int> colorScheme{0};

public slots:
    QDBusVariant Read(const QString &group, const QString &key)
    {
        // Any other group or key gets an empty-string variant, not a D-Bus error reply.
        if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme")) {
            return QDBusVariant(QVariant(QString()));
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(colorScheme.load()))));
    }
};

FakeDesktopPortal::FakeDesktopPortal() = default;

FakeDesktopPortal::~FakeDesktopPortal()
{
    // m_settings is set only after the daemon started, so an early failure in start skips the
    // thread teardown. Quitting the thread emits finished, which is connected to deleteLater on
    // the settings object.
    if (m_settings != nullptr) {
        QDBusConnection::disconnectFromBus(connectionName);
        m_thread.quit();
        m_thread.wait();
    }
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished();
    }
}

QString FakeDesktopPortal::start(unsigned int initialColorScheme)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        return QStringLiteral("dbus-daemon is not installed");
    }
    m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    // --print-address makes the daemon print its address as the first line of output; up to 5000
    // ms are allowed for that line to appear.
    if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(5000)) {
        return QStringLiteral("dbus-daemon did not start");
    }
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());

    m_settings = new FakePortalSettings;
    m_settings->colorScheme = initialColorScheme;
    // The object is moved before the thread starts, so its slots run on m_thread, and Read can
    // answer while the GUI thread waits on a synchronous call.
    m_settings->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_settings, &QObject::deleteLater);
    m_thread.start();

    QDBusConnection portal = QDBusConnection::connectToBus(m_address, connectionName);
    if (!portal.isConnected() || !portal.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) ||
        !portal.registerObject(portalPath, m_settings, QDBusConnection::ExportAllSlots)) {
        return QStringLiteral("the fake portal could not register on the bus");
    }
    return {};
}

void FakeDesktopPortal::announceColorScheme(unsigned int value)
{
    m_settings->colorScheme = value;
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(QVariant(value)));
    QDBusConnection(connectionName).send(signal);
}

void FakeDesktopPortal::announceUnrelatedSetting()
{
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(QVariant(1U)));
    QDBusConnection(connectionName).send(signal);
}

}  // namespace hb::testing

#include "fake_desktop_portal.moc"
