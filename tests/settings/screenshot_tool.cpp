// Saves pictures of the settings pages for a person to look at: every page in both colour schemes
// and both languages, and the licence page scrolled so that a header is pinned. Not a test; run it
// under xvfb-run (or any display) with an output folder:  settings_screenshots /tmp/shots
// With "--open <path>" it shows the app at that path and waits, to be used by hand or by xdotool.
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "app/huebloom_app.h"
#include "app/main_window.h"
#include "app/root_view.h"
#include "platform/analytics/analytics.h"
#include "platform/defaults/user_defaults.h"
#include "platform/router/navigator.h"
#include "settings/open_source_scene.h"
#include "stored_settings/stored_settings.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // With no argument, it prints the usage line and returns 2 before any window is made.
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings_screenshots <output folder>\n");
        return 2;
    }
    // Given "--open" alone, with no path after it, this branch is skipped and "--open" is taken as
    // the output folder.
    if (QString::fromLocal8Bit(argv[1]) == QLatin1String("--open") && argc >= 3) {
        // Preferences and analytics go into this temporary folder, so the hand-run app starts from
        // defaults; the folder lasts until exec returns.
        QTemporaryDir folder;
        hb::defaults::UserDefaults store(folder.filePath(QStringLiteral("preferences.json")));
        hb::analytics::Analytics analytics(folder.path());
        hb::app::HuebloomApp app(hb::app::Platform{store, analytics});
        app.appDelegate().applicationDidFinishLaunching(analytics);
        auto window = app.makeWindow();
        window->resize(720, 640);
        window->show();
        QTest::qWait(100);
        // The index is navigated to first so that it sits beneath the requested page in the
        // history.
        app.navigator().navigate(QStringLiteral("/settings/index"));
        app.navigator().navigate(QString::fromLocal8Bit(argv[2]));
        return QApplication::exec();
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    // mkpath makes the folder and any missing parents; a failure here is not checked and shows up
    // later as a failed write, which returns 1.
    QDir().mkpath(output.path());
    QTemporaryDir scratch;

    const std::pair<const char *, hb::app::Theme> themes[] = {{"light", hb::app::Theme::light},
                                                              {"dark", hb::app::Theme::dark}};
    const std::pair<const char *, hb::app::LocaleConstants> languages[] = {{"en", hb::app::LocaleConstants::en},
                                                                           {"zh", hb::app::LocaleConstants::zh_CN}};
    const std::pair<const char *, const char *> pages[] = {{"settings", "/settings/index"},
                                                           {"language", "/settings/changeLanguage"},
                                                           {"appearance", "/settings/changeAppearance"},
                                                           {"licences", "/settings/openSource"},
                                                           {"licences-scrolled", "/settings/openSource"}};
    int number = 0;
    for (const auto &[themeName, theme] : themes) {
        for (const auto &[languageName, language] : languages) {
            // Each theme and language pair gets its own numbered folder, 1 to 4, so every app
            // instance starts from a fresh store holding only the two values written below.
            const QString folder = scratch.filePath(QString::number(++number));
            hb::defaults::UserDefaults store(folder + QStringLiteral("/preferences.json"));
            hb::analytics::Analytics analytics(folder);
            // Both values are stored before the app is constructed, so the window opens already in
            // that theme and language.
            hb::app::settings::selectedTheme.bind(store).set(theme);
            hb::app::settings::selectedLocale.bind(store).set(language);
            // The third Platform argument is a lambda that takes a QString and does nothing.
            hb::app::HuebloomApp app(hb::app::Platform{store, analytics, [](const QString &) {}});
            app.appDelegate().applicationDidFinishLaunching(analytics);
            auto window = app.makeWindow();
            window->resize(720, 640);
            window->show();
            QTest::qWait(100);
            for (const auto &[pageName, path] : pages) {
                app.navigator().navigate(QString::fromLatin1(path));
                // The waits give the window time to lay out and paint before grab() is called: 100
                // ms after showing, and 150 ms after each navigation.
                QTest::qWait(150);
                // Only the "licences-scrolled" entry ends in "scrolled". It reuses the licence
                // path and then scrolls before the shot.
                if (QString::fromLatin1(pageName).endsWith(QLatin1String("scrolled"))) {
                    const auto scenes = window->findChildren<hb::settings::OpenSourceScene *>();
                    // If no OpenSourceScene is found, the page is saved unscrolled.
                    if (!scenes.isEmpty()) {
                        hb::settings::OpenSourceScene &scene = *scenes.front();
                        // Into the middle of the second section, so its header is pinned over its text.
                        const QRect second = scene.stack().sectionRect(1);
                        // This is a third of the way into the second section: with a top of 800
                        // and a height of 1200, the scroll value becomes 1200.
                        scene.scrollArea().verticalScrollBar()->setValue(second.top() + second.height() / 3);
                        QTest::qWait(150);
                    }
                }
                // Files are named theme-language-page, such as "dark-zh-licences.png", giving 2 ×
                // 2 × 5 = 20 pictures in all.
                const QString file =
                    output.filePath(QStringLiteral("%1-%2-%3.png")
                                        .arg(QString::fromLatin1(themeName), QString::fromLatin1(languageName),
                                             QString::fromLatin1(pageName)));
                // The first failed write stops the run with exit code 1. Each saved path is
                // printed on stdout.
                if (!window->grab().save(file)) {
                    std::fprintf(stderr, "could not write %s\n", qPrintable(file));
                    return 1;
                }
                std::printf("%s\n", qPrintable(file));
            }
        }
    }
    return 0;
}
