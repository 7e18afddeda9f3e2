/*
 * Widget tests for the app's back button, cell button and button style, run on the Qt application
 * under the light colour scheme with a preferences store in a fresh temporary folder. The fixture
 * sends haptic playback to a Recorder for the whole test, so each case counts the impacts played.
 * The haptic setting is written into the store by key before a tap. Back-button cases drive a
 * Navigator's history by tap or Ctrl+B and check the resulting path and impacts. Cell-button cases
 * check that the action runs before the haptic, that the setting is read on every tap, that the
 * title follows the language and that colours come from the parent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "app_string_table.h"
#include "controls/back_button.h"
#include "controls/cell_button.h"
#include "controls/nice_button_style.h"
#include "platform/defaults/user_defaults.h"
#include "platform/haptics/haptics.h"
#include "platform/i18n/translations.h"
#include "platform/router/navigator.h"
#include "qt_test_support.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/theme/palette.h"

namespace {

using hb::haptics::Feedback;

// The members are declared in the order they depend on each other: store is built in SetUp only
// after folder proves valid, and player is declared after haptics, so the recorder it is given is
// built first and destroyed last.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The application object must exist before any widget is created, so this step comes
        // first.
        hb::testing::application();
        hb::theme::applyColorScheme(hb::theme::ColorScheme::light);
        ASSERT_TRUE(folder.isValid());
        // Each test writes to its own preferences file, so a setting stored by one test never
        // reaches another.
        store = std::make_unique<hb::defaults::UserDefaults>(folder.filePath(QStringLiteral("preferences.json")));
    }

    // Writes the haptic flag under the key the controls read; tests call it before a tap to decide
    // whether an impact is expected.
    void setHaptics(bool on) { store->setBool(hb::app::settings::hasHapticFeedback.key, on); }

    QTemporaryDir folder;
    std::unique_ptr<hb::defaults::UserDefaults> store;
    hb::haptics::Recorder haptics;
    hb::haptics::ScopedPlayer player{haptics};
};

TEST_F(ControlsTest, NiceButtonStyleOfTheApp)
{
    const QColor accent(0, 122, 255);
    const auto style = hb::controls::NiceButtonStyle::standard(accent);
    // The style comes from the accent alone: the foreground is the accent itself, the background
    // has alpha near 0.2 and the pressed fill has alpha near 0.3.
    EXPECT_EQ(style.foregroundColor, accent);
    EXPECT_NEAR(style.backgroundColor.alphaF(), 0.2, 0.01);
    EXPECT_NEAR(style.pressedColor.alphaF(), 0.3, 0.01);
    // rgb() drops alpha, so this shows that the background is the accent colour at a lower
    // opacity, not some other colour.
    EXPECT_EQ(style.backgroundColor.rgb(), accent.rgb());
    EXPECT_EQ(style.padding, 4.0) << "a desktop has the Mac idiom";
    EXPECT_EQ(style.cornerRadius, 10.0);
}

// The fill shows the accent at 0.2 opacity, and at 0.3 while held down, over the window background.
TEST_F(ControlsTest, BackButtonFillDeepensWhilePressed)
{
    hb::router::Navigator navigator;
    QWidget window;
    auto *button = new hb::controls::BackButton(navigator, *store, &window);
    window.resize(100, 60);
    window.show();
    QCoreApplication::processEvents();

    const QColor accent = hb::theme::platformColor(hb::theme::PlatformColor::accent, hb::theme::ColorScheme::light);
    // Blends the accent over a white background: each channel is 255 + (c − 255) × opacity,
    // rounded. For example, a channel of 0 at 0.2 gives 255 − 51 = 204, and a channel of 255 stays
    // 255.
    auto expected = [&accent](double opacity) {
        return QColor(static_cast<int>(255 + (accent.red() - 255) * opacity + 0.5),
                      static_cast<int>(255 + (accent.green() - 255) * opacity + 0.5),
                      static_cast<int>(255 + (accent.blue() - 255) * opacity + 0.5));
    };
    auto sample = [button] {
        // Inside the rounded fill, clear of the corners and of the centred chevron.
        return button->grab().toImage().pixelColor(2, button->height() / 2);
    };
    // Up to 2 per channel is allowed to absorb rounding differences in the painted fill.
    auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    };
    EXPECT_TRUE(near(sample(), expected(0.2))) << sample().name().toStdString();
    // setDown shows the pressed state without sending a click, so only the fill is under test
    // here.
    button->setDown(true);
    EXPECT_TRUE(near(sample(), expected(0.3))) << sample().name().toStdString();
    EXPECT_GE(button->sizeHint().width(), button->sizeHint().height() + 6) << "3 points each side";
}

TEST_F(ControlsTest, BackButtonGoesBackOneStepThenPlaysTheHaptic)
{
    enum class Trigger { tap, shortcut };
    struct Case {
        const char *name;
        std::vector<const char *> visited;  // navigated to, in order, after "/webgradients"
        bool haptics;
        Trigger trigger;
        const char *expectedPath;
        std::size_t expectedImpacts;
    };
    // A back step moves exactly one entry: with one visited path it lands on /webgradients, and
    // with two it lands on the first visited path. With no visited path the location stays put,
    // but the haptic still plays when the setting is on.
    const std::vector<Case> cases = {
        {"tap", {"/settings/index"}, true, Trigger::tap, "/webgradients", 1},
        {"Ctrl+B", {"/settings/index"}, true, Trigger::shortcut, "/webgradients", 1},
        {"two deep", {"/settings/index", "/settings/openSource"}, true, Trigger::shortcut, "/settings/index", 1},
        {"one history entry: no move, haptic still", {}, true, Trigger::tap, "/webgradients", 1},
        {"Ctrl+B with one entry", {}, true, Trigger::shortcut, "/webgradients", 1},
        {"haptics off", {"/settings/index"}, false, Trigger::tap, "/webgradients", 0},
        {"haptics off, Ctrl+B", {"/settings/index"}, false, Trigger::shortcut, "/webgradients", 0},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        haptics.clear();
        setHaptics(row.haptics);
        hb::router::Navigator navigator;
        // Started with replace, so the rows without visited paths have no earlier entry to go back
        // to.
        navigator.navigate(QStringLiteral("/webgradients"), hb::router::HistoryMode::replace);
        for (const char *path : row.visited) {
            navigator.navigate(QString::fromUtf8(path));
        }
        QWidget window;
        auto *button = new hb::controls::BackButton(navigator, *store, &window);
        window.show();
        // The shortcut rows send Ctrl+B to the window, so it is made active and waited on before
        // any trigger.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        if (row.trigger == Trigger::tap) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
        }
        EXPECT_EQ(navigator.currentPath().toStdString(), row.expectedPath);
        EXPECT_EQ(haptics.count(Feedback::lightImpact), row.expectedImpacts);
        // Matching totalCount against the light-impact count shows that no other kind of feedback
        // was played.
        EXPECT_EQ(haptics.totalCount(), row.expectedImpacts);
    }
}

TEST_F(ControlsTest, ShortcutIsDeadWhileTheButtonIsNotOnScreen)
{
    setHaptics(true);
    hb::router::Navigator navigator;
    navigator.navigate(QStringLiteral("/webgradients"));
    QWidget window;
    auto *button = new hb::controls::BackButton(navigator, *store, &window);
    // Hidden before the window is shown, so the button is never on screen when the shortcut
    // arrives.
    button->hide();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(navigator.currentPath(), QStringLiteral("/webgradients"));
    EXPECT_EQ(haptics.totalCount(), 0U);
}

TEST_F(ControlsTest, CellButtonRunsItsActionBeforeTheHaptic)
{
    struct Case {
        const char *name;
        bool haptics;
        bool actionPlaysHaptic;
        std::size_t expectedImpacts;
    };
    const std::vector<Case> cases = {
        {"plain", true, false, 1},
        {"action with its own haptic: two impacts", true, true, 2},
        {"haptics off", false, false, 0},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        haptics.clear();
        setHaptics(row.haptics);
        // The action records the impact count at the moment it runs; a single recorded 0 shows
        // that it ran once, before the cell's own impact.
        std::vector<std::size_t> impactsSeenByAction;
        hb::controls::CellButton cell(
            {"hb::router::Redirect", "Navigating..."},
            [&] {
                impactsSeenByAction.push_back(haptics.totalCount());
                if (row.actionPlaysHaptic) {
                    // The action's impact adds to the cell's, which gives the two impacts expected
                    // in that row.
                    hb::haptics::play(Feedback::lightImpact);
                }
            },
            *store);
        cell.show();
        QTest::mouseClick(&cell, Qt::LeftButton);
        EXPECT_EQ(impactsSeenByAction, std::vector<std::size_t>{0}) << "the action runs first, once";
        EXPECT_EQ(haptics.count(Feedback::lightImpact), row.expectedImpacts);
    }
}

TEST_F(ControlsTest, HapticSettingIsReadAtEachTap)
{
    setHaptics(false);
    hb::controls::CellButton cell(
        {"", "Row"}, [] {}, *store);
    cell.show();
    QTest::mouseClick(&cell, Qt::LeftButton);
    EXPECT_EQ(haptics.totalCount(), 0U);
    // Turned on between taps without rebuilding the cell, so only a read at each tap can account
    // for the second impact.
    setHaptics(true);
    QTest::mouseClick(&cell, Qt::LeftButton);
    EXPECT_EQ(haptics.totalCount(), 1U);
    store->remove(hb::app::settings::hasHapticFeedback.key);
    QTest::mouseClick(&cell, Qt::LeftButton);
    EXPECT_EQ(haptics.totalCount(), 1U) << "an absent key reads as off";
}

TEST_F(ControlsTest, CellButtonTitleFollowsTheLanguage)
{
    // The title pair is looked up in the app's string tables; apply switches the language at run
    // time.
    hb::i18n::Translations translations(hb::test::appStringTables());
    hb::controls::CellButton cell(
        {"hb::router::Redirect", "Navigating..."}, [] {}, *store);
    cell.show();
    EXPECT_EQ(cell.titleText(), QStringLiteral("Navigating..."));
    translations.apply(QStringLiteral("zh_CN"));
    // processEvents delivers the language change to the cell before its title is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(cell.titleText(), QStringLiteral("正在跳转..."));
    translations.apply(QStringLiteral("en"));
    QCoreApplication::processEvents();
    EXPECT_EQ(cell.titleText(), QStringLiteral("Navigating..."));
}

// The row has no look of its own: under a parent whose foreground is some colour, title and chevron
// take that colour, the row's background stays the parent's, and holding it down paints nothing.
TEST_F(ControlsTest, CellButtonTakesItsColoursFromItsSurroundings)
{
    for (const QColor &foreground : {QColor(200, 30, 30), QColor(20, 160, 60)}) {
        SCOPED_TRACE(foreground.name().toStdString());
        QWidget list;
        QPalette palette = list.palette();
        palette.setColor(QPalette::WindowText, foreground);
        palette.setColor(QPalette::Window, QColor(250, 250, 250));
        list.setPalette(palette);
        list.setAutoFillBackground(true);
        auto *cell = new hb::controls::CellButton(
            {"", "Row"}, [] {}, *store, &list);
        auto *layout = new QVBoxLayout(&list);
        layout->addWidget(cell);
        list.resize(240, 60);
        list.show();
        QCoreApplication::processEvents();

        // Scans the right quarter of a grab for the pixel with the smallest r+g+b sum, starting
        // from the background colour, and pairs it with the pixel in the middle of row 1.
        auto colours = [cell] {
            const QImage image = cell->grab().toImage();
            // The chevron sits at the trailing end; collect its strongest pixel.
            QColor strongest(250, 250, 250);
            int darkest = 255 * 3;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = image.width() * 3 / 4; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() + c.green() + c.blue() < darkest) {
                        darkest = c.red() + c.green() + c.blue();
                        strongest = c;
                    }
                }
            }
            return std::pair{strongest, image.pixelColor(image.width() / 2, 1)};
        };
        const auto [chevron, background] = colours();
        // A summed channel difference of up to 30 allows for antialiased chevron edges.
        EXPECT_LE(std::abs(chevron.red() - foreground.red()) + std::abs(chevron.green() - foreground.green()) +
                      std::abs(chevron.blue() - foreground.blue()),
                  30)
            << chevron.name().toStdString();
        EXPECT_EQ(background, QColor(250, 250, 250));
        cell->setDown(true);
        EXPECT_EQ(colours().second, QColor(250, 250, 250)) << "no press fill of its own";
        // The title label's own palette carries the parent's WindowText, so the text follows the
        // same colour as the chevron.
        EXPECT_EQ(cell->findChild<QLabel *>()->palette().color(QPalette::WindowText), foreground);
    }
}

}  // namespace
