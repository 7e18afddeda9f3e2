#include "app/huebloom_app.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>

#include <chrono>
#include <cstdio>

#include "app/main_window.h"
#include "app/termination.h"
#include "platform/analytics/analytics.h"
#include "platform/bundle/bundle.h"
#include "platform/defaults/user_defaults.h"
#include "platform/dispatch/main_queue.h"
#include "platform/photos/photo_library.h"
#include "platform/router/navigator.h"
#include "platform/single_instance/instance_guard.h"
#include "stored_settings/stored_settings.h"

namespace hb::app {

namespace {

// The reverse-DNS id of the .desktop file and the AppStream data, so the desktop matches windows
// to the launcher.
constexpr const char *desktopId = "org.huebloom.Huebloom";

// How long a second start waits for the running instance to answer.
constexpr std::chrono::seconds activationTimeout{5};

void bringToFront(QWidget &window)
{
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
    // A prompt the window is waiting on stays in front of it.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace

HuebloomApp::HuebloomApp(Platform platform)
    : m_platform(std::move(platform)), m_appDelegate(),
      m_selectedLocale(settings::selectedLocale.bind(m_platform.store)),
      m_selectedTheme(settings::selectedTheme.bind(m_platform.store)),
      m_navigator(std::make_unique<router::Navigator>(QStringLiteral("/"))), m_context{m_platform.store, *m_navigator,
                                                                                       m_platform.analytics,
                                                                                       m_platform.printLine,
                                                                                       m_platform.openURL}
{
    storeHapticDefaultIfAbsent(m_platform.store);
}

HuebloomApp::~HuebloomApp() = default;

std::unique_ptr<MainWindow> HuebloomApp::makeWindow()
{
    return std::make_unique<MainWindow>(m_context, m_selectedLocale, m_selectedTheme, m_platform.deviceLocale);
}

int HuebloomApp::main(int argc, char *argv[])
{
    // Every printed line must reach a pipe at once, not when a block fills up.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // With no organisation, the files go to <config>/Huebloom and <data>/Huebloom.
    QCoreApplication::setApplicationName(QStringLiteral("Huebloom"));
    QCoreApplication::setApplicationVersion(
        bundle::infoValue(QStringLiteral("CFBundleShortVersionString")).value_or(QString()));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopId));
    QApplication application(argc, argv);

    // One instance per store: a second start brings the running window forward and ends here,
    // before it reads or writes anything of the app's.
    single_instance::InstanceGuard instance(single_instance::InstanceGuard::standardFolder(),
                                            defaults::UserDefaults::standardFilePath());
    if (instance.role() == single_instance::Role::secondary) {
        return instance.activatePrimary(activationTimeout) ? 0 : 1;
    }

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/desktop/org.huebloom.Huebloom.svg")));

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &application,
                     [] { QCoreApplication::quit(); });

    analytics::Analytics analytics(analytics::Analytics::standardDataFolder());
    const std::unique_ptr<defaults::UserDefaults> store = defaults::UserDefaults::openStandard();

    // 1. The app object (the haptic default is stored before any view exists).
    HuebloomApp app(Platform{*store, analytics});
    // 2. Launch.
    app.appDelegate().applicationDidFinishLaunching(analytics);
    // 3. The window's scene.
    const SceneConfiguration configuration =
        app.appDelegate().configurationForConnectingSceneSession(SceneSessionRole::windowApplication);
    const std::unique_ptr<SceneDelegate> sceneDelegate = configuration.makeDelegate();
    sceneDelegate->sceneWillConnect();
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &application,
                     [&sceneDelegate](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive) {
                             sceneDelegate->sceneDidBecomeActive();
                         } else if (state == Qt::ApplicationInactive) {
                             sceneDelegate->sceneWillResignActive();
                         }
                     });
    // 4. The window; its root view redirects "/" to the stored catalog once it is on screen.
    std::unique_ptr<MainWindow> window = app.makeWindow();
    sceneDelegate->sceneWillEnterForeground();
    window->show();
    QObject::connect(&instance, &single_instance::InstanceGuard::activationRequested, window.get(),
                     [&window] { bringToFront(*window); });
    // The library is opened at start, not at the first save, so that pictures a killed run left
    // half-saved are cleared away now; after the first paint, which it must not hold up.
    dispatch::post([] { photos::PhotoLibrary::shared(); });

    QApplication::exec();

    // The window goes first: its views hold bindings on the store. Then the queued events go out.
    window.reset();
    analytics.flush();
    return 0;
}

}  // namespace hb::app
