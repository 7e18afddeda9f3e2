/*
 * Opens URLs for the app. The settings URL runs the presenter given at construction, and any other
 * URL goes to the desktop, where a failure is only logged. The shared instance's presenter shows
 * AppSettingsPage.
 */
#include "platform/application/application.h"

#include "platform/application/app_settings_page.h"
#include "platform/url_opener/url_opener.h"

#include <QLoggingCategory>

#include <cassert>
#include <utility>

Q_LOGGING_CATEGORY(applicationLog, "huebloom.application")

namespace hb::application {

QString openSettingsURLString() { return QStringLiteral("app-settings:"); }

Application::Application(SettingsPagePresenter presentSettingsPage)
    : m_presentSettingsPage(std::move(presentSettingsPage))
{
    assert(m_presentSettingsPage && "an application needs a way to show its settings page");
}

Application &Application::shared()
{
    // Built on the first call only; C++ makes this initialisation thread-safe.
    static Application application([] { AppSettingsPage::present(); });
    return application;
}

bool Application::canOpenURL(const QUrl &url) const
{
    // The whole URL must equal the parsed settings string; anything else is up to the desktop
    // opener.
    return url == QUrl(openSettingsURLString()) || url_opener::canOpenWithDesktop(url);
}

void Application::openURL(const QUrl &url)
{
    if (url == QUrl(openSettingsURLString())) {
        m_presentSettingsPage();
        return;
    }
    if (!url_opener::openWithDesktop(url)) {
        qCWarning(applicationLog) << "the desktop could not open" << url;
    }
}

}  // namespace hb::application
