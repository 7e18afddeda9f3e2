#pragma once

#include <QUrl>

#include <functional>

// The running application: opening URLs through the desktop, and this app's own settings page,
// which has the address openSettingsURLString().
namespace hb::application {

// The address of this app's settings page.
QString openSettingsURLString();

class Application {
public:
    using SettingsPagePresenter = std::function<void()>;

    // `presentSettingsPage` shows the settings page; the shared application shows an
    // AppSettingsPage for the shared photo library.
    explicit Application(SettingsPagePresenter presentSettingsPage);

    // The process's application (needs a QApplication).
    static Application &shared();

    // The settings page's address always opens; another address opens when the desktop is given it
    // (url_opener::canOpenWithDesktop), for whichever program takes its scheme.
    bool canOpenURL(const QUrl &url) const;

    // Opens the address: the settings page here, anything else through url_opener. Main thread.
    void openURL(const QUrl &url);

private:
    SettingsPagePresenter m_presentSettingsPage;
};

}  // namespace hb::application
