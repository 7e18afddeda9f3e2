// Saves pictures of the window for a person to look at: each colour scheme and language, at a
// catalog path, a settings path, and a page of the shared controls. Not a test; run it under
// xvfb-run (or any display) with an output folder:  app_screenshots /tmp/shots
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

#include "app/huebloom_app.h"
#include "app/main_window.h"
#include "controls/back_button.h"
#include "controls/cell_button.h"
#include "platform/analytics/analytics.h"
#include "platform/defaults/user_defaults.h"
#include "platform/router/navigator.h"
#include "stored_settings/stored_settings.h"

// For each shot it makes a fresh store and analytics folder, stores the theme and locale, builds
// the app and its window, navigates, optionally lays the controls overlay on top, waits, and saves
// a grab; it exits 2 without a folder argument, 1 on the first picture it cannot write, and 0
// after all eight.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: app_screenshots <output folder>\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parent folders and does nothing if the folder already exists.
    QDir().mkpath(output.path());
    // Holds each shot's preferences and analytics files; the folder is removed when main returns.
    QTemporaryDir scratch;

    struct Shot {
        const char *name;
        hb::app::Theme theme;
        hb::app::LocaleConstants locale;
        const char *path;
    };
    // The name is both the file name and the switch for the overlay: names ending in "controls"
    // get it.
    const Shot shots[] = {
        {"light-en", hb::app::Theme::light, hb::app::LocaleConstants::en, "/webgradients"},
        {"dark-en", hb::app::Theme::dark, hb::app::LocaleConstants::en, "/webgradients"},
        {"light-zh-settings", hb::app::Theme::light, hb::app::LocaleConstants::zh_CN, "/settings/index"},
        {"dark-zh-settings", hb::app::Theme::dark, hb::app::LocaleConstants::zh_CN, "/settings/index"},
        {"light-en-controls", hb::app::Theme::light, hb::app::LocaleConstants::en, "/settings/changeLanguage"},
        {"dark-en-controls", hb::app::Theme::dark, hb::app::LocaleConstants::en, "/settings/changeLanguage"},
        {"light-zh-controls", hb::app::Theme::light, hb::app::LocaleConstants::zh_CN, "/settings/changeLanguage"},
        {"dark-zh-controls", hb::app::Theme::dark, hb::app::LocaleConstants::zh_CN, "/settings/changeLanguage"},
    };
    int number = 0;
    for (const Shot &shot : shots) {
        // The counter gives subfolders 1, 2, … 8, so no shot sees preferences or analytics left by
        // an earlier one.
        const QString folder = scratch.filePath(QString::number(++number));
        hb::defaults::UserDefaults store(folder + QStringLiteral("/preferences.json"));
        hb::analytics::Analytics analytics(folder);
        // The theme and locale go into the store before HuebloomApp is constructed, so the app
        // starts with them.
        hb::app::settings::selectedTheme.bind(store).set(shot.theme);
        hb::app::settings::selectedLocale.bind(store).set(shot.locale);
        // The third Platform member is a callback taking a QString; here it does nothing.
        hb::app::HuebloomApp app(hb::app::Platform{store, analytics, [](const QString &) {}});
        app.appDelegate().applicationDidFinishLaunching(analytics);
        auto window = app.makeWindow();
        window->resize(900, 600);
        window->show();
        // Lets the event loop show and lay out the window before the route changes.
        QTest::qWait(100);
        app.navigator().navigate(QString::fromLatin1(shot.path));

        // The controls page: a settings header row and list rows, laid over the route's page.
        if (QString::fromLatin1(shot.name).endsWith(QLatin1String("controls"))) {
            // A child of the window, so it is deleted with the window at the end of the iteration;
            // it covers only the top-left 420×260 of the route's page.
            auto *overlay = new QWidget(window.get());
            auto *column = new QVBoxLayout(overlay);
            auto *header = new QHBoxLayout;
            header->addWidget(new hb::controls::BackButton(app.navigator(), store));
            header->addStretch(1);
            column->addLayout(header);
            // Each row title is a context and English source pair, so the zh_CN shots show
            // whatever the string table holds for them.
            for (const auto &title : {hb::i18n::LocalizedText{"hb::settings::ChangeLanguageScene", "Language"},
                                      hb::i18n::LocalizedText{"hb::settings::ChangeColorSchemeScene", "Appearance"},
                                      hb::i18n::LocalizedText{"hb::settings::OpenSourceScene", "Open Source"}}) {
                // The row actions do nothing; the rows are only drawn.
                column->addWidget(new hb::controls::CellButton(
                    title, [] {}, store));
            }
            column->addStretch(1);
            overlay->setGeometry(0, 0, 420, 260);
            overlay->show();
        }
        // Gives navigation and the overlay time to paint before the grab.
        QTest::qWait(300);
        const QString file = output.filePath(QString::fromLatin1(shot.name) + QStringLiteral(".png"));
        // grab renders the window into a pixmap; files saved by earlier shots stay when a later
        // save fails.
        if (!window->grab().save(file)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            return 1;
        }
        // Each written path goes to standard output, one per line.
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
