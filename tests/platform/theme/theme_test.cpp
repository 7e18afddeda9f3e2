/*
 * Tests the theme layer. makePalette, schemeOf and platformColor must agree for the light and dark
 * schemes, and applyColorScheme must reach widgets already on screen. DesktopColorScheme must map
 * the portal's color-scheme value and follow later SettingChanged signals. The portal test starts
 * a private dbus-daemon and points the session bus address at it before first use. It serves a
 * fake org.freedesktop.portal.Settings object from its own thread. PaletteWatcher counts palette
 * change events, so the tests see that widgets were told of a new palette, not only that the value
 * changed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <vector>

#include "platform/theme/desktop_color_scheme.h"
#include "platform/theme/palette.h"
#include "qt_test_support.h"

namespace {

using hb::theme::ColorScheme;
using hb::theme::PlatformColor;

// The PlatformColor values the round-trip check walks; a colour left out here goes unchecked.
const std::vector<PlatformColor> allColors = {
    PlatformColor::systemBackground, PlatformColor::secondarySystemBackground, PlatformColor::label,
    PlatformColor::secondaryLabel,   PlatformColor::separator,                 PlatformColor::accent,
    PlatformColor::blue,             PlatformColor::green,                     PlatformColor::pink,
    PlatformColor::red,
};

TEST(Palette, EachSchemeHasItsOwnColoursAndReadsBackFromItsPalette)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QPalette palette = hb::theme::makePalette(scheme);
        EXPECT_EQ(hb::theme::schemeOf(palette), scheme);
        // Reading a colour through the palette made for a scheme must give the same colour as
        // asking for the scheme directly.
        for (const PlatformColor color : allColors) {
            EXPECT_EQ(hb::theme::platformColor(color, palette), hb::theme::platformColor(color, scheme));
        }
        // Text must stand out from the background it is drawn on.
        const int contrast = std::abs(palette.color(QPalette::WindowText).lightness() -
                                      palette.color(QPalette::Window).lightness());
        // QColor lightness spans 0 to 255, so a gap above 200 needs roughly near-black text on a
        // near-white window, or the reverse.
        EXPECT_GT(contrast, 200);
    }
    // These four must differ between the schemes; other colours may coincide.
    for (const PlatformColor color : {PlatformColor::systemBackground, PlatformColor::label,
                                      PlatformColor::accent, PlatformColor::red}) {
        EXPECT_NE(hb::theme::platformColor(color, ColorScheme::light),
                  hb::theme::platformColor(color, ColorScheme::dark));
    }
}

class PaletteWatcher : public QWidget {
public:
    int paletteChanges = 0;

protected:
    // Counts only PaletteChange, then passes every event to QWidget so the default handling still
    // runs.
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            ++paletteChanges;
        }
        QWidget::changeEvent(event);
    }
};

TEST(Palette, ApplyingASchemeReachesEveryWidgetAtOnce)
{
    hb::testing::application();
    PaletteWatcher window;
    auto *child = new PaletteWatcher;
    // A child of a shown window, to check that the palette reaches widgets below the top level.
    child->setParent(&window);
    window.show();

    hb::theme::applyColorScheme(ColorScheme::dark);
    QCoreApplication::processEvents();  // Qt hands an application palette to widgets from the loop
    // The test expects the application style to be Fusion at this point.
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(hb::theme::schemeOf(child->palette()), ColorScheme::dark);
    EXPECT_GE(child->paletteChanges, 1);

    const int before = child->paletteChanges;
    hb::theme::applyColorScheme(ColorScheme::light);
    QCoreApplication::processEvents();
    EXPECT_EQ(hb::theme::schemeOf(window.palette()), ColorScheme::light);
    // The light scheme's window colour is expected to be pure white.
    EXPECT_EQ(child->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_GT(child->paletteChanges, before);
}

TEST(DesktopColorScheme, PortalValues)
{
    struct Case {
        std::optional<unsigned int> value;
        ColorScheme expected;
    };
    // Only 1 maps to dark; 0, 2, any unknown value and a missing value all map to light.
    const std::vector<Case> cases = {
        {0U, ColorScheme::light},  // no preference
        {1U, ColorScheme::dark},
        {2U, ColorScheme::light},
        {7U, ColorScheme::light},  // unknown values: light
        {std::nullopt, ColorScheme::light},
    };
    for (const Case &row : cases) {
        EXPECT_EQ(hb::theme::schemeFromPortalValue(row.value), row.expected)
            << (row.value ? std::to_string(*row.value) : std::string("none"));
    }
}

// Answers the portal's Read like Debian's portal does: a variant inside a variant.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Atomic because the test thread writes it while Read runs on the portal thread.
    std::atomic<unsigned int> colorScheme{0};

public slots:
    // Any other group or key is answered with an empty string variant instead of the scheme value.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme")) {
            return QDBusVariant(QVariant(QString()));
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(colorScheme.load()))));
    }
};

// A private session bus with a fake portal, so the test neither needs nor touches a real desktop.
TEST(DesktopColorScheme, FollowsThePortalAndItsLaterChanges)
{
    hb::testing::application();
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    QProcess bus;
    // --nofork keeps the daemon a direct child, so terminate() ends it; --print-address writes the
    // bus address as the first output line.
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForStarted());
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());
    // QDBusConnection::sessionBus() reads this once, on first use, which is below.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    // The fake portal lives on its own thread, so its Read slot is served by that thread's event
    // loop rather than the test thread's.
    QThread portalThread;
    auto *settings = new FakePortalSettings;
    // 1 means dark, so the first read is expected to give ColorScheme::dark.
    settings->colorScheme = 1;
    settings->moveToThread(&portalThread);
    // The fake is deleted on the portal thread once that thread stops, which happens after the bus
    // connection is closed.
    QObject::connect(&portalThread, &QThread::finished, settings, &QObject::deleteLater);
    portalThread.start();
    {
        // A separate named connection plays the portal, owning the well-known service name and
        // exporting Read at the portal object path. The enclosing block ends this handle and
        // desktop before the connection is closed.
        QDBusConnection portal = QDBusConnection::connectToBus(address, QStringLiteral("fake-portal"));
        ASSERT_TRUE(portal.isConnected());
        ASSERT_TRUE(portal.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        ASSERT_TRUE(portal.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), settings,
                                          QDBusConnection::ExportAllSlots));

        // Built after the fake portal is registered and expected to read the current value at
        // once.
        hb::theme::DesktopColorScheme desktop;
        EXPECT_TRUE(desktop.isConnected());
        EXPECT_EQ(desktop.current(), ColorScheme::dark);

        QSignalSpy changes(&desktop, &hb::theme::DesktopColorScheme::changed);
        auto sendSetting = [&portal](const QString &group, const QString &key, unsigned int value) {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                             QStringLiteral("org.freedesktop.portal.Settings"),
                                                             QStringLiteral("SettingChanged"));
            signal << group << key << QVariant::fromValue(QDBusVariant(QVariant(value)));
            portal.send(signal);
        };
        // Both signals travel in order over one connection. Exactly one change after the second
        // one proves the other group was ignored.
        sendSetting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 2U);  // not ours
        sendSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2U);
        ASSERT_TRUE(changes.wait(5000));
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes.first().first().value<ColorScheme>(), ColorScheme::light);
        EXPECT_EQ(desktop.current(), ColorScheme::light);
    }
    // Tear-down order: the portal connection goes first, then the thread stops and deletes the
    // fake, then the daemon is stopped.
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    portalThread.quit();
    portalThread.wait();
    bus.terminate();
    bus.waitForFinished();
}

}  // namespace

#include "theme_test.moc"
