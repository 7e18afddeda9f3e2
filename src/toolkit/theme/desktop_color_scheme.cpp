#include "toolkit/theme/desktop_color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QList>
#include <QVariant>

namespace hb::theme {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// A portal that is installed but not yet running is started by the bus on the first call; that
// takes well under a second on a desktop. Longer than this, and start-up goes on in light.
constexpr int readTimeoutMilliseconds = 1500;

// Read answers a variant inside a variant (the portal's own "v" return wrapping the value).
std::optional<unsigned int> unwrapUnsigned(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const unsigned int number = value.toUInt(&ok);
    return ok ? std::optional<unsigned int>(number) : std::nullopt;
}

}  // namespace

ColorScheme schemeFromPortalValue(std::optional<unsigned int> value)
{
    return value == 1U ? ColorScheme::dark : ColorScheme::light;
}

DesktopColorScheme::DesktopColorScheme(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // The whole message rather than typed arguments: Qt 6.4 declined to connect the typed slot
    // (QString, QString, QDBusVariant) and would then deliver nothing, silently.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QDBusMessage)));

    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    const QDBusMessage reply = bus.call(read, QDBus::Block, readTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return;
    }
    m_connected = true;
    m_current = schemeFromPortalValue(unwrapUnsigned(reply.arguments().constFirst()));
}

void DesktopColorScheme::onSettingChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3 || arguments.at(0).toString() != appearanceGroup ||
        arguments.at(1).toString() != colorSchemeKey) {
        return;
    }
    set(schemeFromPortalValue(unwrapUnsigned(arguments.at(2))));
}

void DesktopColorScheme::set(ColorScheme scheme)
{
    if (scheme == m_current) {
        return;
    }
    m_current = scheme;
    emit changed(scheme);
}

}  // namespace hb::theme
