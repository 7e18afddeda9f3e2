#pragma once

#include <memory>

#include "app/app_context.h"
#include "app/delegates.h"
#include "platform/defaults/app_storage.h"
#include "stored_settings/effective_locale.h"
#include "stored_settings/stored_settings.h"

namespace hb::router {
class Navigator;
}

namespace hb::app {

class MainWindow;

// What the process entry hands the app object: the standard store, the analytics service and the
// console, all of which outlive it.
struct Platform {
    defaults::UserDefaults &store;
    analytics::Analytics &analytics;
    LinePrinter printLine = printToStandardOutput;
    DeviceLocaleProvider deviceLocale = systemLocaleIdentifier;
    url_opener::OpenURLAction openURL = url_opener::openWithDesktop;
};

// The app description, created once per process. It owns the navigator that every screen shares,
// and it describes the one window.
class HuebloomApp {
public:
    // Binds `selectedLocale` and `selectedTheme`, creates the navigator at "/", and stores
    // `hasHapticFeedback` = true when the store has no value for it: the only default the app ever
    // writes.
    explicit HuebloomApp(Platform platform);
    ~HuebloomApp();

    HuebloomApp(const HuebloomApp &) = delete;
    HuebloomApp &operator=(const HuebloomApp &) = delete;

    [[nodiscard]] AppDelegate &appDelegate() { return m_appDelegate; }
    [[nodiscard]] router::Navigator &navigator() { return *m_navigator; }
    [[nodiscard]] AppContext &context() { return m_context; }

    // The window's content: the root view with the route table, in the stored language and colour
    // scheme. Needs a QApplication.
    [[nodiscard]] std::unique_ptr<MainWindow> makeWindow();

    // The process: Qt application, signal handling, the platform services, launch, the window and
    // the event loop. Returns 0 once the window is closed or SIGINT/SIGTERM arrived and every write
    // is done. A start while the app runs on the same store asks the running window to come to the
    // front and returns at once: 0 when it answered, 1 when it did not.
    static int main(int argc, char *argv[]);

private:
    Platform m_platform;
    AppDelegate m_appDelegate;
    defaults::AppStorage<LocaleConstants> m_selectedLocale;
    defaults::AppStorage<Theme> m_selectedTheme;
    std::unique_ptr<router::Navigator> m_navigator;
    AppContext m_context;
};

}  // namespace hb::app
