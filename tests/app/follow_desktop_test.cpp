#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

#include "app_test_support.h"
#include "fake_desktop_portal.h"
#include "platform/router/navigator.h"
#include "qt_test_support.h"
#include "settings/choice_scenes.h"
#include "settings/inline_picker.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/theme/palette.h"

namespace {

using hb::app::Theme;
using hb::theme::ColorScheme;

// "system" follows the desktop's colour scheme, including its later changes, and only while the
// setting says so. Its own program: the bus address must be in place before Qt first uses the bus.
TEST(FollowDesktop, WindowFollowsTheDesktopOnlyWhileTheSettingSaysSo)
{
    hb::testing::application();
    hb::testing::FakeDesktopPortal portal;
    const QString error = portal.start(1U);
    if (!error.isEmpty()) {
        GTEST_SKIP() << error.toStdString();
    }
    hb::testing::AppHarness harness;
    hb::app::HuebloomApp app(harness.platform());
    app.appDelegate().applicationDidFinishLaunching(*harness.analytics);
    const auto window = app.makeWindow();
    window->show();
    QCoreApplication::processEvents();
    auto scheme = [] { return hb::theme::schemeOf(QApplication::palette()); };
    EXPECT_EQ(scheme(), ColorScheme::dark) << "an empty store follows the desktop, which prefers dark";

    // The appearance page sets the scheme as a person would: its rows, by mouse.
    app.navigator().navigate(QStringLiteral("/settings/changeAppearance"));
    QCoreApplication::processEvents();
    const auto pages = window->findChildren<hb::settings::ChangeColorSchemeScene *>();
    ASSERT_EQ(pages.size(), 1);
    hb::settings::ChangeColorSchemeScene &page = *pages.front();

    enum class Step { desktopLight, desktopDark, settingLight, settingSystem };
    struct Case {
        Step step;
        ColorScheme expected;
    };
    const std::vector<Case> script = {
        {Step::desktopLight, ColorScheme::light}, {Step::desktopDark, ColorScheme::dark},
        {Step::settingLight, ColorScheme::light}, {Step::desktopLight, ColorScheme::light},
        {Step::desktopDark, ColorScheme::light},  // a chosen scheme ignores the desktop
        {Step::settingSystem, ColorScheme::dark},  // and "system" picks up where the desktop is now
        {Step::desktopLight, ColorScheme::light},
    };
    int number = 0;
    for (const Case &row : script) {
        SCOPED_TRACE(++number);
        switch (row.step) {
        case Step::desktopLight:
        case Step::desktopDark:
            portal.announceColorScheme(row.step == Step::desktopDark ? 1U : 2U);
            // The announcement crosses the bus. Wait for the expected scheme, and a while even when
            // nothing should change, so that a wrong late change is seen.
            static_cast<void>(QTest::qWaitFor([&] { return scheme() == row.expected; }, 5000));
            QTest::qWait(100);
            break;
        case Step::settingLight:
            QTest::mouseClick(page.picker().rows()[1], Qt::LeftButton);
            EXPECT_EQ(hb::app::settings::selectedTheme.bind(*harness.store).value(), Theme::light);
            break;
        case Step::settingSystem:
            QTest::mouseClick(page.picker().rows()[0], Qt::LeftButton);
            EXPECT_EQ(hb::app::settings::selectedTheme.bind(*harness.store).value(), Theme::system);
            break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(scheme(), row.expected);
    }
}

}  // namespace
