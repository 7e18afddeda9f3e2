#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "app_string_table.h"
#include "browser/menu/gradient_type_view.h"
#include "browser/menu/menu_view.h"
#include "browser/menu/navi_view.h"
#include "controls/nice_button.h"
#include "platform/defaults/user_defaults.h"
#include "platform/haptics/haptics.h"
#include "platform/i18n/translations.h"
#include "platform/router/navigator.h"
#include "qt_test_support.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/theme/palette.h"
#include "toolkit/toggle/toggle.h"
#include "toolkit/widgets/segmented_picker.h"
#include "toolkit/widgets/step_slider.h"

namespace {

namespace settings = hb::app::settings;
using hb::haptics::Feedback;

class MenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        hb::theme::applyColorScheme(hb::theme::ColorScheme::light);
        ASSERT_TRUE(folder.isValid());
        store = std::make_unique<hb::defaults::UserDefaults>(folder.filePath(QStringLiteral("preferences.json")));
        store->setBool(settings::hasHapticFeedback.key, true);
    }

    void showInWindow(QWidget *content, QSize size)
    {
        content->setParent(&window);
        content->setGeometry(QRect(QPoint(0, 0), size));
        window.resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // First, so that the window below has its application.
    QApplication &application = hb::testing::application();
    QTemporaryDir folder;
    std::unique_ptr<hb::defaults::UserDefaults> store;
    hb::router::Navigator navigator{QStringLiteral("/webgradients")};
    hb::haptics::Recorder haptics;
    hb::haptics::ScopedPlayer player{haptics};
    QWidget window;
};

// The settings button and Ctrl+, take the same road: the settings page appended to the history,
// then one light impact, or none when haptics are off.
TEST_F(MenuTest, SettingsButtonAndShortcut)
{
    struct Row {
        std::string name;
        bool haptics;
        bool byShortcut;
    };
    const std::vector<Row> rows = {
        {"click, haptics on", true, false},
        {"click, haptics off", false, false},
        {"Ctrl+comma, haptics on", true, true},
        {"Ctrl+comma, haptics off", false, true},
    };
    auto *bar = new hb::browser::NaviView(*store, navigator);
    showInWindow(bar, QSize(600, bar->sizeHint().height()));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(bar->titleText(), QStringLiteral("Huebloom"));

    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        navigator.navigate(QStringLiteral("/uigradients"));
        haptics.clear();
        store->setBool(settings::hasHapticFeedback.key, row.haptics);
        const qsizetype before = navigator.history().size();
        if (row.byShortcut) {
            QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
        } else {
            QTest::mouseClick(&bar->settingsButton(), Qt::LeftButton);
        }
        EXPECT_EQ(navigator.currentPath(), QStringLiteral("/settings/index"));
        EXPECT_EQ(navigator.history().size(), before + 1) << "appended, not replaced";
        EXPECT_EQ(navigator.history().at(before - 1), QStringLiteral("/uigradients"))
            << "going back returns to the catalog that was shown";
        EXPECT_EQ(haptics.history(),
                  row.haptics ? std::vector<Feedback>{Feedback::lightImpact} : std::vector<Feedback>{});
    }
}

// The button sits at the leading edge and the title is centred across the whole width.
TEST_F(MenuTest, TitleCentredOverTheFullWidth)
{
    auto *bar = new hb::browser::NaviView(*store, navigator);
    showInWindow(bar, QSize(800, bar->sizeHint().height()));
    const QRect button = bar->settingsButton().geometry();
    EXPECT_LT(button.left(), 40);
    const auto *title = bar->findChild<QLabel *>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->geometry().center().x(), bar->rect().center().x());
    EXPECT_EQ(title->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

// Choosing the other catalog stores it and appends its path; the selected segment does nothing.
TEST_F(MenuTest, CatalogPickerAppendsAndIgnoresTheSelectedSegment)
{
    auto *view = new hb::browser::GradientTypeView(*store, navigator);
    showInWindow(view, QSize(428, view->sizeHint().height()));
    hb::widgets::SegmentedPicker &picker = view->picker();
    EXPECT_EQ(picker.labels(), (QStringList{QStringLiteral("WebGradients"), QStringLiteral("uiGradients")}));
    EXPECT_EQ(picker.selectedIndex(), 0) << "an empty store reads webgradients";

    auto clickSegment = [&picker](int index) {
        QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, picker.segmentRect(index).center());
    };
    clickSegment(0);
    EXPECT_EQ(navigator.history(), QStringList{QStringLiteral("/webgradients")});
    EXPECT_FALSE(store->contains(settings::selectGradientType.key));

    clickSegment(1);
    EXPECT_EQ(store->textValue(settings::selectGradientType.key), QStringLiteral("uigradients"));
    EXPECT_EQ(navigator.history(), (QStringList{QStringLiteral("/webgradients"), QStringLiteral("/uigradients")}));

    clickSegment(0);
    clickSegment(0);
    EXPECT_EQ(navigator.history(), (QStringList{QStringLiteral("/webgradients"), QStringLiteral("/uigradients"),
                                                QStringLiteral("/webgradients")}))
        << "every switch appends; a repeated click adds nothing";
    EXPECT_TRUE(haptics.history().empty()) << "the picker plays no haptic";
}

// The slider and the switch store at once, and follow the store when another binding writes it.
TEST_F(MenuTest, SizeSliderAndLikesSwitchAreBoundToTheStore)
{
    auto *menu = new hb::browser::MenuView(*store, navigator);
    showInWindow(menu, QSize(1400, 200));
    hb::widgets::StepSlider &slider = menu->sizeSlider();
    EXPECT_EQ(menu->sizeLabelText(), QStringLiteral("Item size: 600")) << "the default width";
    EXPECT_EQ(slider.value(), 600.0);

    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Home);
    EXPECT_EQ(store->realValue(settings::itemWidth.key), 200.0);
    EXPECT_EQ(menu->sizeLabelText(), QStringLiteral("Item size: 200"));
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(store->realValue(settings::itemWidth.key), 210.0);

    // Another binding of the key (the other screen's menu, say) moves this one; the label
    // truncates toward zero.
    settings::itemWidth.bind(*store).set(437.9);
    EXPECT_EQ(menu->sizeLabelText(), QStringLiteral("Item size: 437"));
    EXPECT_EQ(slider.value(), 440.0);

    QAbstractButton &likes = menu->likesSwitch();
    EXPECT_FALSE(likes.isChecked());
    likes.click();
    EXPECT_EQ(store->boolValue(settings::onlyShowLikes.key), true);
    settings::onlyShowLikes.bind(*store).set(false);
    EXPECT_FALSE(likes.isChecked());
}

TEST_F(MenuTest, ItemSizeNumberTruncatesTowardZero)
{
    using hb::browser::MenuView;
    EXPECT_EQ(MenuView::itemSizeNumber(600.0), QStringLiteral("600"));
    EXPECT_EQ(MenuView::itemSizeNumber(209.99), QStringLiteral("209"));
    EXPECT_EQ(MenuView::itemSizeNumber(-5.5), QStringLiteral("-5"));
    EXPECT_EQ(MenuView::itemSizeNumber(1e300), QStringLiteral("9200000000000000000"));
    EXPECT_EQ(MenuView::itemSizeNumber(std::nan("")), QStringLiteral("0"));
}

// Three 428-point panels, 12 apart: side by side when all fit, the third on a second row when two
// fit, stacked when one does; each panel is exactly one column wide, or as wide as the menu when it
// is narrower than one column.
TEST_F(MenuTest, PanelsFlowIntoColumns)
{
    auto *menu = new hb::browser::MenuView(*store, navigator);
    showInWindow(menu, QSize(1400, 300));
    struct Row {
        int width;
        int columns;
        int panelWidth;
    };
    for (const Row &row :
         {Row{1308, 3, 428}, Row{1307, 2, 428}, Row{868, 2, 428}, Row{867, 1, 428}, Row{400, 1, 400}}) {
        SCOPED_TRACE(row.width);
        menu->resize(row.width, menu->heightForWidth(row.width));
        QCoreApplication::processEvents();
        EXPECT_EQ(menu->columnCount(), row.columns);
        const QList<QWidget *> panels = menu->panels();
        ASSERT_EQ(panels.size(), 3);
        for (QWidget *panel : panels) {
            EXPECT_EQ(panel->width(), row.panelWidth);
        }
        const bool thirdWraps = row.columns < 3;
        EXPECT_EQ(panels[2]->y() > panels[0]->y(), thirdWraps);
    }
}

// The menu's own texts in Chinese; the catalog names stay as they are.
TEST_F(MenuTest, ChineseTexts)
{
    hb::i18n::Translations translations(hb::test::appStringTables());
    translations.apply(QStringLiteral("zh_CN"));
    auto *menu = new hb::browser::MenuView(*store, navigator);
    showInWindow(menu, QSize(1400, 200));
    EXPECT_EQ(menu->sizeLabelText(), QStringLiteral("尺寸：600"));
    EXPECT_EQ(menu->likesSwitch().titleText(), QStringLiteral("只显示喜欢"));
    EXPECT_EQ(menu->gradientTypeView().picker().labels().at(0), QStringLiteral("WebGradients"));
    translations.apply(QStringLiteral("en"));
    QCoreApplication::processEvents();  // the language change reaches widgets as an event
    EXPECT_EQ(menu->sizeLabelText(), QStringLiteral("Item size: 600"));
}

}  // namespace
