#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

#include "app/root_view.h"
#include "app_test_support.h"
#include "browser/catalog_screens/list_scenes.h"
#include "browser/menu/gradient_type_view.h"
#include "browser/menu/menu_view.h"
#include "platform/haptics/haptics.h"
#include "platform/router/navigator.h"
#include "qt_test_support.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/lazy_grid/lazy_grid.h"
#include "toolkit/widgets/segmented_picker.h"

namespace {

namespace settings = hb::app::settings;
using hb::haptics::Feedback;

class CatalogNavigationTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/huebloom-test-bus");
        hb::testing::application();
    }

    void launch()
    {
        app = std::make_unique<hb::app::HuebloomApp>(harness.platform());
        ASSERT_TRUE(app->appDelegate().applicationDidFinishLaunching(*harness.analytics));
        window = app->makeWindow();
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
    }

    // Route changes build the new page now and drop the old one from the event loop.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    template <typename Scene>
    Scene *shown() const
    {
        for (Scene *scene : window->findChildren<Scene *>()) {
            if (scene->isVisible()) {
                return scene;
            }
        }
        return nullptr;
    }

    hb::testing::AppHarness harness;
    std::unique_ptr<hb::app::HuebloomApp> app;
    std::unique_ptr<hb::app::MainWindow> window;
    hb::haptics::Recorder haptics;
    hb::haptics::ScopedPlayer player{haptics};
};

// The picker moves to the other catalog and appends to the history; Ctrl+, opens the settings
// page with its haptic; Ctrl+B there comes back to the catalog that was shown, built afresh at the
// top with the same shared choices.
TEST_F(CatalogNavigationTest, PickerSettingsAndBack)
{
    settings::itemWidth.bind(*harness.store).set(300.0);
    launch();
    auto *web = shown<hb::browser::GradientListScene>();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->grid().itemWidth(), 300);

    hb::widgets::SegmentedPicker &picker = web->menuView().gradientTypeView().picker();
    QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, picker.segmentRect(1).center());
    settle();
    EXPECT_EQ(app->navigator().history(),
              (QStringList{QStringLiteral("/webgradients"), QStringLiteral("/uigradients")}));
    auto *ui = shown<hb::browser::ShufflehueListScene>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->grid().itemWidth(), 300) << "the item width is shared by both screens";
    ui->grid().setScrollPosition(900);

    haptics.clear();
    QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
    settle();
    EXPECT_EQ(app->navigator().currentPath(), QStringLiteral("/settings/index"));
    EXPECT_EQ(shown<hb::browser::ShufflehueListScene>(), nullptr);
    EXPECT_EQ(haptics.history(), std::vector<Feedback>{Feedback::lightImpact});

    QTest::keyClick(window.get(), Qt::Key_B, Qt::ControlModifier);
    settle();
    EXPECT_EQ(app->navigator().currentPath(), QStringLiteral("/uigradients"));
    auto *back = shown<hb::browser::ShufflehueListScene>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->grid().scrollPosition(), 0) << "a fresh screen starts at the top";
    EXPECT_EQ(back->previewGradient(), std::nullopt);
}

// With haptics off, Ctrl+, still opens the settings page, silently.
// Tab to the catalog picker and the arrow keys switch the catalog back and forth, the focus
// staying on the picker of each new screen, so the next arrow key works at once. (The new screen
// used to give the focus to its grid, where the arrow keys scroll.)
TEST_F(CatalogNavigationTest, TheArrowKeysSwitchCatalogsAndThePickerKeepsTheFocus)
{
    launch();
    const auto press = [this](Qt::Key key) {
        QTest::keyClick(window->windowHandle(), key);
        settle();
    };
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    auto *web = shown<hb::browser::GradientListScene>();
    ASSERT_NE(web, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), &web->menuView().gradientTypeView().picker());

    press(Qt::Key_Right);
    auto *ui = shown<hb::browser::ShufflehueListScene>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), &ui->menuView().gradientTypeView().picker());
    press(Qt::Key_Left);
    web = shown<hb::browser::GradientListScene>();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), &web->menuView().gradientTypeView().picker());
    EXPECT_EQ(app->navigator().history(), (QStringList{QStringLiteral("/webgradients"), QStringLiteral("/uigradients"),
                                                       QStringLiteral("/webgradients")}));
}

TEST_F(CatalogNavigationTest, SettingsShortcutWithoutHaptics)
{
    launch();
    harness.store->setBool(settings::hasHapticFeedback.key, false);
    haptics.clear();
    QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
    settle();
    EXPECT_EQ(app->navigator().currentPath(), QStringLiteral("/settings/index"));
    EXPECT_TRUE(haptics.history().empty());
}

// The top bar's title and a settings page's title are both in the one title style: moving
// from the catalog to the settings page keeps the title's size and weight, in either language.
TEST_F(CatalogNavigationTest, TopBarAndSettingsTitlesShareOneStyle)
{
    const auto fontOfLabel = [this](const QString &text) -> std::optional<QFont> {
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text() == text) {
                return label->font();
            }
        }
        return std::nullopt;
    };
    launch();
    const std::optional<QFont> bar = fontOfLabel(QStringLiteral("Huebloom"));
    ASSERT_TRUE(bar.has_value());
    QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
    settle();
    const std::optional<QFont> page = fontOfLabel(QStringLiteral("Settings"));
    ASSERT_TRUE(page.has_value());
    EXPECT_DOUBLE_EQ(bar->pointSizeF(), page->pointSizeF());
    EXPECT_EQ(bar->weight(), page->weight());
}

}  // namespace
