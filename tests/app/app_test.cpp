/*
 * Runs the whole app in-process and checks what comes out of it: the console lines the harness
 * captures, the navigator's path and history, the innermost scene on screen, and the stored
 * preferences and analytics log. Every test calls launch() first. After each step the tests pump
 * the event loop, so that redirects, retranslation and palette changes queued from the loop have
 * landed before anything is checked. Table-driven tests run several paths or settings against one
 * launched app, and each row is labelled with SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <string>
#include <vector>

#include "app/root_view.h"
#include "app_test_support.h"
#include "controls/cell_button.h"
#include "platform/router/navigator.h"
#include "platform/router/redirect.h"
#include "qt_test_support.h"
#include "settings/choice_scenes.h"
#include "settings/inline_picker.h"
#include "settings/settings_header.h"
#include "settings/settings_scene.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/theme/palette.h"

namespace {

using hb::app::GradientType;
using hb::app::LocaleConstants;
using hb::app::Theme;
namespace settings = hb::app::settings;

class AppTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // No desktop portal here: "follow the desktop" must fall back to light whatever desktop
        // the tests happen to run on.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/huebloom-test-bus");
        // Called after qputenv, so the unreachable bus address is already in the environment when
        // this call runs.
        hb::testing::application();
    }

    // Launches as the process entry does, up to a shown window, and lets the start-up redirect run.
    void launch()
    {
        // The app is built on the harness's platform, so its store, analytics, console output,
        // device locale and opened addresses all go through the harness.
        app = std::make_unique<hb::app::HuebloomApp>(harness.platform());
        // ASSERT_TRUE in a void helper returns only from launch(), not from the test. After a
        // failed launch the test goes on, and its later checks fail on a missing app or window.
        ASSERT_TRUE(app->appDelegate().applicationDidFinishLaunching(*harness.analytics));
        window = app->makeWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // This turn of the loop lets the start-up redirect from "/" to the stored catalog finish,
        // so tests see "/webgradients" and not "/" as the first path.
        QCoreApplication::processEvents();
    }

    void navigate(const QString &path)
    {
        app->navigator().navigate(path);
        QCoreApplication::processEvents();  // a redirect navigates from the event loop
    }

    // The innermost route content on screen.
    QWidget *shownScene() const
    {
        // Route switches can be nested. The loop goes down through each RouteSwitch until it
        // reaches content that is not one. The result is null if a switch shows nothing, because
        // qobject_cast on null gives null.
        QWidget *content = window->rootView().routes().content();
        while (auto *nested = qobject_cast<hb::router::RouteSwitch *>(content)) {
            content = nested->content();
        }
        return content;
    }

    std::string shownSceneName() const
    {
        const QWidget *scene = shownScene();
        // The class name from the meta-object includes the namespace, for example
        // "hb::browser::GradientListScene". An empty string stands for no scene, so a comparison
        // fails cleanly instead of crashing.
        return scene == nullptr ? "" : scene->metaObject()->className();
    }

    // Declared before app and window, so C++ destroys it after both of them, window first.
    hb::testing::AppHarness harness;
    std::unique_ptr<hb::app::HuebloomApp> app;
    std::unique_ptr<hb::app::MainWindow> window;
};

TEST_F(AppTest, FirstLaunchOnAnEmptyStore)
{
    launch();
    // Only the redirected path is printed. The launch path "/" itself prints nothing.
    EXPECT_EQ(harness.console.lines(), QStringList{QStringLiteral("Current path: /webgradients")});
    EXPECT_EQ(app->navigator().history(), QStringList{QStringLiteral("/webgradients")})
        << "the redirect replaced \"/\"";
    EXPECT_EQ(shownSceneName(), "hb::browser::GradientListScene");

    // An empty store gains exactly one key at launch: the haptic setting, written as true.
    EXPECT_EQ(harness.store->keys(), QStringList{settings::hasHapticFeedback.key});
    EXPECT_EQ(harness.store->boolValue(settings::hasHapticFeedback.key), true);

    const auto events = harness.events();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0]["name"].toString(), QStringLiteral("screen_view"));
    const QJsonObject parameters = events[0]["parameters"].toObject();
    // QJsonObject keeps its keys sorted, so the expected list is in alphabetical order, not in the
    // order the app wrote them.
    EXPECT_EQ(parameters.keys(), (QStringList{QStringLiteral("screen_class"), QStringLiteral("screen_name")}));
    EXPECT_EQ(parameters["screen_name"].toString(), QStringLiteral("/webgradients"));
    EXPECT_EQ(parameters["screen_class"].toString(), QStringLiteral("RouterPath"));

    // The tracking request goes out a second after the root view came on screen.
    EXPECT_TRUE(QTest::qWaitFor([this] { return harness.console.lines().size() >= 2; }, 5000));
    const QStringList lines = harness.console.lines();
    // ASSERT rather than EXPECT, because lines[1] is read next and would be out of range if fewer
    // lines came.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1],
              QStringLiteral("ATTrackingManager.AuthorizationStatus:  2 00000000-0000-0000-0000-000000000000"));
    EXPECT_EQ(harness.events().size(), 1U) << "the tracking answer is only printed";
}

// The first window fits the screen's free area, title bar included, whatever its preferred size.
// (The test platform's screen is 800 by 600; on a 1280 by 900 screen at scale factor 2 the window
// opened at 1100 by 760 points, its title bar's buttons off the screen.)
TEST_F(AppTest, TheFirstWindowFitsTheScreen)
{
    launch();
    const QRect available = window->screen()->availableGeometry();
    // On a screen wider than the preferred size, the containment check below would pass without
    // testing any fitting, so the test stops here instead.
    ASSERT_LT(available.width(), 1100) << "the test needs a screen smaller than the preferred size";
    // frameGeometry includes the title bar, and availableGeometry excludes desktop panels, so the
    // whole decorated window must lie in the free area.
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << "frame at " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " size "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    // Fitting the screen must not shrink the window below its own minimum size.
    EXPECT_GE(window->width(), window->minimumWidth());
    EXPECT_GE(window->height(), window->minimumHeight());
}

TEST_F(AppTest, StartsAtTheStoredCatalogAndKeepsAStoredHapticSetting)
{
    // Stored before launch, so the start-up redirect reads this catalog and the app finds the
    // haptic key already present.
    harness.store->setText(settings::selectGradientType.key, QStringLiteral("uigradients"));
    harness.store->setBool(settings::hasHapticFeedback.key, false);
    launch();
    EXPECT_EQ(harness.console.lines(), QStringList{QStringLiteral("Current path: /uigradients")});
    EXPECT_EQ(shownSceneName(), "hb::browser::ShufflehueListScene");
    EXPECT_EQ(harness.store->boolValue(settings::hasHapticFeedback.key), false) << "written only when absent";
}

TEST_F(AppTest, UnreadableStoredCatalogStartsAtWebgradients)
{
    // The catalog name is matched exactly. A differently cased name is not read as a catalog, and
    // the start falls back to "/webgradients".
    harness.store->setText(settings::selectGradientType.key, QStringLiteral("WebGradients"));
    launch();
    EXPECT_EQ(app->navigator().currentPath(), QStringLiteral("/webgradients"));
}

TEST_F(AppTest, RouteTable)
{
    // Each row gives the path to open, the catalog stored just before it, the scene class expected
    // on screen, and the path expected once any redirect has run.
    struct Case {
        const char *path;
        const char *storedCatalog;
        const char *shown;
        const char *finalPath;
    };
    // Exact routes keep their path. Any path under "/settings/" shows the settings page and keeps
    // the path it was given. One extra component below a catalog, an unknown first component, or
    // "/" is replaced by the stored catalog. For example, "/settingsx" with "webgradients" stored
    // ends at "/webgradients", not on the settings page.
    const std::vector<Case> cases = {
        {"/webgradients", "webgradients", "hb::browser::GradientListScene", "/webgradients"},
        {"/uigradients", "webgradients", "hb::browser::ShufflehueListScene", "/uigradients"},
        {"/settings/index", "webgradients", "hb::settings::SettingsScene", "/settings/index"},
        {"/settings/changeLanguage", "webgradients", "hb::settings::ChangeLanguageScene", "/settings/changeLanguage"},
        {"/settings/changeAppearance", "webgradients", "hb::settings::ChangeColorSchemeScene",
         "/settings/changeAppearance"},
        {"/settings/openSource", "webgradients", "hb::settings::OpenSourceScene", "/settings/openSource"},
        {"/settings", "webgradients", "hb::settings::SettingsScene", "/settings"},
        {"/settings/elsewhere", "webgradients", "hb::settings::SettingsScene", "/settings/elsewhere"},
        {"/settings/openSource/more", "webgradients", "hb::settings::SettingsScene", "/settings/openSource/more"},
        // One more component below a catalog, or an unknown first component: the stored catalog.
        {"/webgradients/5", "webgradients", "hb::browser::GradientListScene", "/webgradients"},
        {"/uigradients/5", "uigradients", "hb::browser::ShufflehueListScene", "/uigradients"},
        {"/nowhere", "uigradients", "hb::browser::ShufflehueListScene", "/uigradients"},
        {"/settingsx", "webgradients", "hb::browser::GradientListScene", "/webgradients"},
        {"/", "uigradients", "hb::browser::ShufflehueListScene", "/uigradients"},
    };
    launch();
    for (const Case &row : cases) {
        SCOPED_TRACE(row.path);
        // Written per row, before navigating, because the redirect reads the stored catalog when
        // it runs; "/nowhere" gives "/uigradients" only because that row stores it.
        harness.store->setText(settings::selectGradientType.key, QString::fromUtf8(row.storedCatalog));
        // Start from a screen that differs from the expected one, so every row is a real change.
        app->navigator().navigate(QStringLiteral("/settings/index/start"));
        // Lets any redirect from the starting path finish before the row's own navigation, so it
        // cannot overwrite the row's result.
        QCoreApplication::processEvents();
        navigate(QString::fromUtf8(row.path));
        EXPECT_EQ(shownSceneName(), row.shown);
        // Compared as std::string, so a mismatch prints readable paths in the failure message.
        EXPECT_EQ(app->navigator().currentPath().toStdString(), row.finalPath);
    }
}

TEST_F(AppTest, EveryPathChangeIsPrintedAndReportedOnce)
{
    launch();
    // Only the console is cleared. The analytics log keeps the start-up event, which is why the
    // reported list below starts with "/webgradients".
    harness.console.clear();
    navigate(QStringLiteral("/uigradients"));
    navigate(QStringLiteral("/uigradients"));  // already current: nothing
    navigate(QStringLiteral("/settings/index"));
    // Back returns to "/uigradients", which is printed and reported again like any other path
    // change.
    app->navigator().goBack();
    QCoreApplication::processEvents();
    navigate(QStringLiteral("/nowhere"));  // printed, then replaced by the stored catalog

    const QStringList expected = {
        QStringLiteral("Current path: /uigradients"),  QStringLiteral("Current path: /settings/index"),
        QStringLiteral("Current path: /uigradients"),  QStringLiteral("Current path: /nowhere"),
        QStringLiteral("Current path: /webgradients"),
    };
    QStringList printed = harness.console.lines();
    // The tracking answer comes from a worker thread at no fixed point in this sequence, so it is
    // removed rather than expected in one place.
    printed.removeIf([](const QString &line) { return line.startsWith(QLatin1String("ATTracking")); });
    EXPECT_EQ(printed, expected);

    QStringList reported;
    for (const QJsonObject &event : harness.events()) {
        EXPECT_EQ(event["name"].toString(), QStringLiteral("screen_view"));
        EXPECT_EQ(event["parameters"].toObject().size(), 2);
        EXPECT_EQ(event["parameters"].toObject()["screen_class"].toString(), QStringLiteral("RouterPath"));
        reported.append(QStringLiteral("Current path: ") + event["parameters"].toObject()["screen_name"].toString());
    }
    EXPECT_EQ(reported, QStringList{QStringLiteral("Current path: /webgradients")} + expected)
        << "one event per printed line, the start-up redirect included, none for \"/\"";
    // History trace: [/webgradients], then /uigradients is added, the repeat adds nothing,
    // /settings/index is added and goBack removes it, and "/nowhere" is replaced by its redirect.
    // That leaves three entries.
    EXPECT_EQ(app->navigator().history(), (QStringList{QStringLiteral("/webgradients"), QStringLiteral("/uigradients"),
                                                       QStringLiteral("/webgradients")}));
}

TEST_F(AppTest, LanguageSwitchRetranslatesTheScreenInPlace)
{
    launch();
    navigate(QStringLiteral("/settings/index"));
    // A QPointer goes null if the scene is deleted, so the check after the loop tells an in-place
    // retranslation from a rebuilt screen.
    const QPointer<QWidget> scene = shownScene();
    auto *settingsScene = qobject_cast<hb::settings::SettingsScene *>(scene.data());
    ASSERT_NE(settingsScene, nullptr);
    EXPECT_EQ(settingsScene->header().titleText(), QStringLiteral("Settings"));

    struct Case {
        LocaleConstants setting;
        const char *deviceLocale;
        const char *expectedTitle;
    };
    // The "system" setting takes its language from the device locale. "zh_CN" gives the Chinese
    // title, while "zh_TW" gives the English one. The explicit settings ignore the device locale.
    const std::vector<Case> cases = {
        {LocaleConstants::zh_CN, "en_US", "设置"},      {LocaleConstants::en, "zh_CN", "Settings"},
        {LocaleConstants::system, "zh_CN", "设置"},     {LocaleConstants::en, "zh_CN", "Settings"},
        {LocaleConstants::system, "zh_TW", "Settings"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(std::string(row.deviceLocale) + " " + hb::app::rawValue(row.setting).toStdString());
        // The harness answers the app's locale question from this field, so the new device locale
        // counts from the next setting change on.
        harness.deviceLocale = QString::fromUtf8(row.deviceLocale);
        settings::selectedLocale.bind(*harness.store).set(row.setting);
        // Qt delivers the language change to widgets in the next turn of the loop, before painting.
        QCoreApplication::processEvents();
        EXPECT_EQ(settingsScene->header().titleText().toStdString(), row.expectedTitle);
    }
    EXPECT_EQ(shownScene(), scene.data()) << "the same screen stays";
    EXPECT_EQ(app->navigator().currentPath(), QStringLiteral("/settings/index"));

    settings::selectedLocale.bind(*harness.store).set(LocaleConstants::zh_CN);
    // No event-loop turn comes first: the application font and the window locale are expected to
    // change during set() itself, unlike the widget titles above.
    EXPECT_TRUE(QApplication::font().families().contains(QStringLiteral("WenQuanYi Micro Hei")));
    EXPECT_EQ(window->locale().name(), QStringLiteral("zh_CN"));
    settings::selectedLocale.bind(*harness.store).set(LocaleConstants::en);
    EXPECT_FALSE(QApplication::font().families().contains(QStringLiteral("WenQuanYi Micro Hei")));
}

TEST_F(AppTest, ColourSchemeFollowsTheSetting)
{
    launch();
    struct Case {
        Theme setting;
        hb::theme::ColorScheme expected;
    };
    // Dark, light and dark again, so every row is a real change. Then "system", which falls back
    // to light because this suite has no desktop portal.
    const std::vector<Case> cases = {
        {Theme::dark, hb::theme::ColorScheme::dark},
        {Theme::light, hb::theme::ColorScheme::light},
        {Theme::dark, hb::theme::ColorScheme::dark},
        {Theme::system, hb::theme::ColorScheme::light},  // no desktop portal: light
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(hb::app::rawValue(row.setting).toStdString());
        settings::selectedTheme.bind(*harness.store).set(row.setting);
        QCoreApplication::processEvents();
        EXPECT_EQ(hb::theme::schemeOf(QApplication::palette()), row.expected);
        // Checked on the shown scene as well as the application palette, so a scene that held on
        // to an old palette would show up here.
        EXPECT_EQ(hb::theme::schemeOf(shownScene()->palette()), row.expected);
    }
}

// The whole window follows a choice on the language and appearance pages at once, the page itself
// included, without leaving it; Ctrl+B then returns to the settings page, already in the new
// language.
TEST_F(AppTest, ChoicesOnTheSettingsPagesApplyToTheWholeWindowAtOnce)
{
    launch();
    // The window must be active for Ctrl+B to reach it and for the focus checks to mean anything.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    navigate(QStringLiteral("/settings/index"));
    navigate(QStringLiteral("/settings/changeLanguage"));
    auto *language = qobject_cast<hb::settings::ChangeLanguageScene *>(shownScene());
    ASSERT_NE(language, nullptr);
    // Row 2 of the language picker is the one the store then reads back as "zh_CN".
    QTest::mouseClick(language->picker().rows()[2], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(harness.store->textValue(settings::selectedLocale.key), QStringLiteral("zh_CN"));
    EXPECT_EQ(shownScene(), language) << "the page stays";
    EXPECT_EQ(language->header().titleText(), QStringLiteral("语言"));
    QStringList labels;
    for (const auto *row : language->picker().rows()) {
        labels.append(row->labelText());
    }
    // The picker's own row labels are retranslated in place as well, not only the page title.
    EXPECT_EQ(labels, (QStringList{"跟随系统", "English", "简体中文"}));

    QTest::keyClick(window.get(), Qt::Key_B, Qt::ControlModifier);
    QCoreApplication::processEvents();
    auto *settingsPage = qobject_cast<hb::settings::SettingsScene *>(shownScene());
    ASSERT_NE(settingsPage, nullptr);
    EXPECT_EQ(settingsPage->header().titleText(), QStringLiteral("设置"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &settingsPage->reviewRow(); }, 5000))
        << "the row that had the focus went with the old page: the first row takes it";

    QTest::mouseClick(&settingsPage->appearanceRow(), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto *appearance = qobject_cast<hb::settings::ChangeColorSchemeScene *>(shownScene());
    ASSERT_NE(appearance, nullptr);
    EXPECT_EQ(appearance->header().titleText(), QStringLiteral("外观"));
    // Focused first, so that Space reaches the row as keyboard input. Space on row 2 stores
    // "dark".
    appearance->picker().rows()[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(appearance->picker().rows()[2], Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(harness.store->textValue(settings::selectedTheme.key), QStringLiteral("dark"));
    EXPECT_EQ(hb::theme::schemeOf(QApplication::palette()), hb::theme::ColorScheme::dark);
    EXPECT_EQ(hb::theme::schemeOf(appearance->palette()), hb::theme::ColorScheme::dark);
    EXPECT_EQ(shownScene(), appearance);

    // Up to "Follow system" and Enter, by keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // Two Up presses from row 2 land on row 0, the "Follow system" row.
    EXPECT_EQ(QApplication::focusWidget(), appearance->picker().rows()[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(hb::theme::schemeOf(QApplication::palette()), hb::theme::ColorScheme::light) << "no portal: light";
    // Switching the language back while on the appearance page retitles that page in place.
    settings::selectedLocale.bind(*harness.store).set(LocaleConstants::en);
    QCoreApplication::processEvents();
    EXPECT_EQ(appearance->header().titleText(), QStringLiteral("Appearance"));
}

}  // namespace
