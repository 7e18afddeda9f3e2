#pragma once

#include <QProcess>
#include <QString>
#include <QThread>

#include <memory>

namespace hb::testing {

class FakePortalSettings;

// A private session bus (its own dbus-daemon) with a fake freedesktop settings portal on it, so
// tests of "follow the desktop" neither need nor touch a real desktop. The portal answers Read on a
// thread of its own, since the code under test calls it synchronously from the GUI thread.
class FakeDesktopPortal {
public:
    FakeDesktopPortal();
    ~FakeDesktopPortal();
    FakeDesktopPortal(const FakeDesktopPortal &) = delete;
    FakeDesktopPortal &operator=(const FakeDesktopPortal &) = delete;

    // Starts the bus and the portal and points DBUS_SESSION_BUS_ADDRESS at the bus. Qt reads that
    // variable once, at the process's first use of the session bus, so call this before anything
    // touches it. Gives an error text, or an empty one on success.
    QString start(unsigned int initialColorScheme);

    // The portal's new value, announced with SettingChanged as the real portal does.
    void announceColorScheme(unsigned int value);
    // A SettingChanged for some other key, which listeners must ignore.
    void announceUnrelatedSetting();

private:
    QProcess m_bus;
    QThread m_thread;
    FakePortalSettings *m_settings = nullptr;
    QString m_address;
};

}  // namespace hb::testing
