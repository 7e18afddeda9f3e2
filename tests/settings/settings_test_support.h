#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "platform/defaults/user_defaults.h"
#include "platform/haptics/haptics.h"
#include "platform/router/navigator.h"
#include "qt_test_support.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/theme/palette.h"

namespace hb::testing {

// A store in a throw-away folder, a navigator that has been to the settings page from a catalog,
// and a recorder in place of the haptic device.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        theme::applyColorScheme(theme::ColorScheme::light);
        ASSERT_TRUE(folder.isValid());
        store = std::make_unique<defaults::UserDefaults>(folder.filePath(QStringLiteral("preferences.json")));
        navigator.navigate(QStringLiteral("/webgradients"), router::HistoryMode::replace);
        navigator.navigate(QStringLiteral("/settings/index"));
    }

    void setHaptics(bool on) { store->setBool(app::settings::hasHapticFeedback.key, on); }

    // Shows `page` in an active window, as the route switch would.
    static void showActive(QWidget &page)
    {
        page.resize(600, 700);
        page.show();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }

    QTemporaryDir folder;
    std::unique_ptr<defaults::UserDefaults> store;
    router::Navigator navigator;
    haptics::Recorder haptics;
    haptics::ScopedPlayer player{haptics};
};

}  // namespace hb::testing
