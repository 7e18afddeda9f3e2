#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <vector>

#include "app_string_table.h"
#include "platform/i18n/translations.h"
#include "settings/open_source_scene.h"
#include "settings/settings_header.h"
#include "settings_test_support.h"

namespace {

using hb::settings::LicenseStack;
using hb::settings::OpenSourceModel;
using hb::settings::OpenSourceScene;

class OpenSourceSceneTest : public hb::testing::SettingsFixture {
protected:
    std::unique_ptr<OpenSourceScene> show(std::vector<OpenSourceModel> list)
    {
        licenses = std::move(list);
        auto scene = std::make_unique<OpenSourceScene>(
            navigator, *store, [this]() -> const std::vector<OpenSourceModel> & { return licenses; });
        scene->resize(500, 600);
        scene->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(scene.get()));
        return scene;
    }

    // `count` entries whose texts run to several screens each.
    static std::vector<OpenSourceModel> longList(int count)
    {
        std::vector<OpenSourceModel> list;
        for (int index = 0; index < count; ++index) {
            QString text;
            for (int line = 0; line < 120; ++line) {
                text += QStringLiteral("Entry %1, line %2 of the licence text.\n").arg(index).arg(line);
                // Wide letters wrap sooner than an average-width estimate expects.
                if (line % 10 == 0) {
                    text += QString(70, QLatin1Char('W')) + QLatin1Char('\n');
                }
            }
            list.push_back(
                {QStringLiteral("Library %1").arg(index), text, QStringLiteral("MIT"), QStringLiteral("1.0")});
        }
        return list;
    }

    static void scrollTo(OpenSourceScene &scene, int value)
    {
        scene.scrollArea().verticalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
    }

    std::vector<OpenSourceModel> licenses;
};

TEST_F(OpenSourceSceneTest, EmptyListShowsTheHeaderAndNothingElse)
{
    const auto scene = show({});
    EXPECT_EQ(scene->header().titleText(), QStringLiteral("Open Source"));
    EXPECT_EQ(scene->stack().sectionCount(), 0U);
    EXPECT_EQ(scene->stack().builtCount(), 0U);
}

TEST_F(OpenSourceSceneTest, SectionShowsVersionTypeAndTextInTheLanguage)
{
    hb::i18n::Translations translations(hb::test::appStringTables());
    const auto scene = show({{"Alpha", "Permission is granted.\nSecond line.", "MIT", "1.0"}});
    ASSERT_TRUE(scene->stack().isBuilt(0));
    EXPECT_EQ(scene->stack().bodyLines(0),
              (QStringList{"Version: 1.0", "Type: MIT", "Permission is granted.\nSecond line."}));
    translations.apply(QStringLiteral("zh_CN"));
    QCoreApplication::processEvents();
    EXPECT_EQ(scene->stack().bodyLines(0),
              (QStringList{"版本：1.0", "类型：MIT", "Permission is granted.\nSecond line."}));
    EXPECT_EQ(scene->header().titleText(), QStringLiteral("开源许可"));
    translations.apply(QStringLiteral("en"));
}

// Sections are built as they come near the visible area, not all at once; scrolling far down
// builds what is shown there.
TEST_F(OpenSourceSceneTest, BuildsSectionsOnlyNearTheVisibleArea)
{
    const auto scene = show(longList(40));
    LicenseStack &stack = scene->stack();
    EXPECT_TRUE(stack.isBuilt(0));
    EXPECT_LT(stack.builtCount(), 5U);
    scrollTo(*scene, scene->scrollArea().verticalScrollBar()->maximum());
    EXPECT_TRUE(stack.isBuilt(39));
    EXPECT_LT(stack.builtCount(), 10U);
    // Each built section lies where the stack says, one after another.
    for (std::size_t index = 0; index + 1 < stack.sectionCount(); ++index) {
        EXPECT_LT(stack.sectionRect(index).bottom(), stack.sectionRect(index + 1).top());
    }
}

// While a section's text scrolls, its header stays at the top of the visible area; the next
// section's header pushes it up and away.
TEST_F(OpenSourceSceneTest, HeaderStaysPinnedUntilTheNextPushesItAway)
{
    const auto scene = show(longList(6));
    LicenseStack &stack = scene->stack();
    QScrollBar &bar = *scene->scrollArea().verticalScrollBar();

    const QRect second = stack.sectionRect(1);
    for (const int offset : {0, 100, second.height() / 2}) {
        SCOPED_TRACE(offset);
        scrollTo(*scene, second.top() + offset);
        ASSERT_EQ(bar.value(), second.top() + offset);
        EXPECT_EQ(stack.headerRect(1).top(), bar.value()) << "pinned to the top of the visible area";
        EXPECT_EQ(stack.headerRect(0).bottom() < bar.value(), true) << "the previous header has gone";
    }
    // Just before the third section's header reaches the top: the second's is pushed up by it.
    const QRect third = stack.sectionRect(2);
    scrollTo(*scene, third.top() - 10);
    EXPECT_LT(stack.headerRect(1).top(), bar.value());
    EXPECT_LE(stack.headerRect(1).bottom(), third.top());
    EXPECT_EQ(stack.headerRect(2).top(), third.top()) << "the next header is still in its place";
    scrollTo(*scene, third.top() + 1);
    EXPECT_EQ(stack.headerRect(2).top(), third.top() + 1);
}

// A pinned header has the page's background behind its capsule, so the text scrolling under it
// does not show beside the capsule. (The licence text showed through its corners.)
TEST_F(OpenSourceSceneTest, APinnedHeaderCoversTheTextUnderIt)
{
    const auto scene = show(longList(3));
    LicenseStack &stack = scene->stack();
    const QRect second = stack.sectionRect(1);
    scrollTo(*scene, second.top() + 200);
    const QRect header = stack.headerRect(1);
    ASSERT_EQ(header.top(), scene->scrollArea().verticalScrollBar()->value());
    const QImage shown = stack.grab(header).toImage();
    const QColor background = scene->palette().color(QPalette::Window);
    int uncovered = 0;
    // The left sixth of the header lies beside the capsule, over lines of text.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width() / 6; ++x) {
            uncovered += shown.pixelColor(x, y) != background ? 1 : 0;
        }
    }
    EXPECT_EQ(uncovered, 0);
}

TEST_F(OpenSourceSceneTest, EveryVisitStartsAtTheTop)
{
    for (int visit = 0; visit < 2; ++visit) {
        const auto scene = show(longList(3));
        EXPECT_EQ(scene->scrollArea().verticalScrollBar()->value(), 0);
        scrollTo(*scene, 2000);
    }
}

// Sections above the visible area are built with their real height as the user scrolls up to them;
// what is on screen must move by exactly what the user scrolled, not jump by the difference from
// the estimate.
TEST_F(OpenSourceSceneTest, BuildingAboveKeepsWhatIsOnScreenInPlace)
{
    const auto scene = show(longList(40));
    LicenseStack &stack = scene->stack();
    QScrollBar &bar = *scene->scrollArea().verticalScrollBar();
    scrollTo(*scene, bar.maximum() / 2);
    std::size_t watched = 0;
    while (watched < stack.sectionCount() && stack.sectionRect(watched).bottom() < bar.value()) {
        ++watched;
    }
    ASSERT_LT(watched, stack.sectionCount());
    ASSERT_TRUE(stack.isBuilt(watched));
    const std::size_t builtBefore = stack.builtCount();
    const int onScreen = stack.sectionRect(watched).top() - bar.value();
    int scrolledUp = 0;
    for (int step = 0; step < 60 && bar.value() > 0; ++step) {
        const int before = bar.value();
        scrollTo(*scene, before - 80);
        // Building may move the scroll position by the height it corrected; the user moved 80.
        scrolledUp += 80;
        ASSERT_EQ(stack.sectionRect(watched).top() - bar.value(), onScreen + scrolledUp) << "step " << step;
    }
    EXPECT_GT(stack.builtCount(), builtBefore) << "scrolling up built sections above";
}

// End goes to the bottom of the list and Home back to the top, as on the catalog pages; the page
// keys keep paging.
TEST_F(OpenSourceSceneTest, HomeAndEndReachTheEnds)
{
    const auto scene = show(longList(3));
    QScrollArea &area = scene->scrollArea();
    QScrollBar &bar = *area.verticalScrollBar();
    QTest::keyClick(&area, Qt::Key_PageDown);
    QCoreApplication::processEvents();
    EXPECT_GT(bar.value(), 0) << "Page Down pages";
    QTest::keyClick(&area, Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_GT(bar.maximum(), bar.pageStep()) << "the list is longer than a page";
    EXPECT_EQ(bar.value(), bar.maximum()) << "End reaches the bottom";
    QTest::keyClick(&area, Qt::Key_Home);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.value(), 0) << "Home goes back to the top";
}

}  // namespace
