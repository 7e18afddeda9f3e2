#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

#include "browser/cards/gradient_card_view.h"
#include "browser/catalog_screens/list_scenes.h"
#include "browser/menu/gradient_type_view.h"
#include "browser/menu/menu_view.h"
#include "browser/menu/navi_view.h"
#include "controls/nice_button.h"
#include "platform/analytics/analytics.h"
#include "platform/defaults/user_defaults.h"
#include "platform/router/navigator.h"
#include "qt_test_support.h"
#include "stored_settings/stored_settings.h"
#include "toolkit/lazy_grid/lazy_grid.h"
#include "toolkit/motion/fading_bar.h"
#include "toolkit/motion/opacity_animator.h"
#include "toolkit/scroll_state/scroll_state_monitor.h"
#include "toolkit/theme/palette.h"
#include "toolkit/toggle/toggle.h"
#include "toolkit/widgets/segmented_picker.h"
#include "toolkit/widgets/step_slider.h"

namespace {

namespace settings = hb::app::settings;
using hb::browser::GradientListScene;
using hb::browser::ShufflehueListScene;
using namespace std::chrono_literals;

QList<std::int64_t> ids(std::initializer_list<std::int64_t> values) { return QList<std::int64_t>(values); }

class CatalogScreensTest : public testing::Test {
protected:
    void SetUp() override
    {
        hb::testing::application();
        hb::theme::applyColorScheme(hb::theme::ColorScheme::light);
        ASSERT_TRUE(folder.isValid());
        store = std::make_unique<hb::defaults::UserDefaults>(folder.filePath(QStringLiteral("preferences.json")));
        analytics = std::make_unique<hb::analytics::Analytics>(folder.filePath(QStringLiteral("data")));
    }

    hb::browser::SceneEnvironment environment() { return {*store, navigator, *analytics, timeline}; }

    template <typename Scene>
    std::unique_ptr<Scene> show(QSize size = QSize(1280, 800))
    {
        auto scene = std::make_unique<Scene>(environment());
        scene->resize(size);
        scene->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(scene.get()));
        QCoreApplication::processEvents();
        return scene;
    }

    void setLikes(const hb::app::Setting<hb::app::LikesList> &key, hb::app::LikesList likes)
    {
        key.bind(*store).set(likes);
    }

    QTemporaryDir folder;
    std::unique_ptr<hb::defaults::UserDefaults> store;
    std::unique_ptr<hb::analytics::Analytics> analytics;
    hb::router::Navigator navigator{QStringLiteral("/webgradients")};
    hb::scroll_state::ManualTimeline timeline;
};

// Each screen reads its own likes list; the filter shows likes in catalog order, once each, and
// an unlike with the filter on takes the card away at once.
TEST_F(CatalogScreensTest, LikesFilterPerCatalog)
{
    setLikes(settings::webgradientsLikes, {180, 0, 3, 3, 181});
    setLikes(settings::uigradientsLikes, {382, 5, 0});
    auto web = show<GradientListScene>();
    auto ui = show<ShufflehueListScene>();
    EXPECT_EQ(web->shownRawValues().size(), 180);
    EXPECT_EQ(ui->shownRawValues().size(), 382);

    settings::onlyShowLikes.bind(*store).set(true);
    EXPECT_EQ(web->shownRawValues(), ids({3, 180}));
    EXPECT_EQ(ui->shownRawValues(), ids({0, 5}));

    QCoreApplication::processEvents();
    auto *card = qobject_cast<hb::browser::GradientCardView *>(web->grid().cellAt(1));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->id(), 180);
    QPointer<QWidget> unliked = card;
    card->likeButton()->click();
    EXPECT_EQ(web->shownRawValues(), ids({3}));
    EXPECT_TRUE(unliked == nullptr || unliked->isHidden()) << "the unliked card leaves at once";
    EXPECT_EQ(ui->shownRawValues(), ids({0, 5})) << "the other catalog's list is apart";
}

// With the filter on and nothing liked the grid is empty, but the top bar and the menu stay, so
// the filter can be turned off again from the menu.
TEST_F(CatalogScreensTest, NoLikesKeepsTheMenu)
{
    settings::onlyShowLikes.bind(*store).set(true);
    auto scene = show<ShufflehueListScene>();
    EXPECT_TRUE(scene->shownRawValues().isEmpty());
    EXPECT_EQ(scene->grid().builtCellCount(), 0);
    EXPECT_TRUE(scene->naviView().isVisible());
    ASSERT_TRUE(scene->menuView().isVisible());

    QAbstractButton &likes = scene->menuView().likesSwitch();
    ASSERT_TRUE(likes.isChecked());
    likes.click();
    EXPECT_EQ(scene->shownRawValues().size(), 382);
}

// The slider sets the column width as it moves: at 200 as many columns as fit, at 600 a window
// narrower than two columns shows one. Only rows near the view are built.
TEST_F(CatalogScreensTest, ItemWidthLaysOutTheGrid)
{
    auto scene = show<ShufflehueListScene>(QSize(1000, 700));
    hb::lazy_grid::LazyGrid &grid = scene->grid();
    EXPECT_EQ(grid.itemWidth(), 600) << "the default";
    EXPECT_EQ(grid.columnGeometry().columns, 1);

    hb::widgets::StepSlider &slider = scene->menuView().sizeSlider();
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Home);
    EXPECT_EQ(grid.itemWidth(), 200);
    const int available = grid.viewport()->width() - 32;
    EXPECT_EQ(grid.columnGeometry().columns, (available + 12) / 212);
    EXPECT_LT(grid.builtCellCount(), 100) << "cells are built for rows near the view only";

    scene->resize(1300, 700);
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(grid.itemWidth(), 600);
    EXPECT_EQ(grid.columnGeometry().columns, 2);
}

// Where a widget's centre lies in its window, for clicks sent through the window as a person's are.
QPoint centreInWindow(QWidget *widget) { return widget->mapTo(widget->window(), widget->rect().center()); }

// In a window narrower than one column (the default 600 in the smallest window) the one column
// takes the width there is: every control of the card lies inside the view, and a click through the
// window on Copy and on the heart reaches them.
TEST_F(CatalogScreensTest, NarrowWindowFitsTheCard)
{
    auto scene = show<GradientListScene>(QSize(480, 900));
    hb::lazy_grid::LazyGrid &grid = scene->grid();
    ASSERT_EQ(grid.itemWidth(), 600);
    auto *card = qobject_cast<hb::browser::GradientCardView *>(grid.cellAt(0));
    ASSERT_NE(card, nullptr);
    const QRect view = grid.viewport()->rect();
    for (QWidget *control : {static_cast<QWidget *>(card->likeButton()), static_cast<QWidget *>(card->saveButton()),
                             card->gradientSquare(), static_cast<QWidget *>(card->copyButton())}) {
        const QRect inView(control->mapTo(grid.viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(view.contains(QRect(inView.left(), view.top(), inView.width(), 1)))
            << control->metaObject()->className() << " at " << inView.left() << ".." << inView.right() << " in a view "
            << view.width() << " wide";
    }
    EXPECT_LE(card->width(), view.width() - 32) << "the default padding stays on both sides";

    // Through the window: the heart, then Copy (which shows its toast and logs its event).
    const auto scrollToMiddle = [&grid, &card](QWidget *control) {
        grid.setScrollPosition(card->y() + control->y() - grid.viewport()->height() / 2);
        QCoreApplication::processEvents();
    };
    scrollToMiddle(card->likeButton());
    QTest::mouseClick(scene->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreInWindow(card->likeButton()));
    EXPECT_TRUE(card->isLiked());
    scrollToMiddle(card->copyButton());
    QSignalSpy copied(card->copyButton(), &QAbstractButton::clicked);
    QTest::mouseClick(scene->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreInWindow(card->copyButton()));
    EXPECT_EQ(copied.count(), 1);

    // Wider again, the column is back to the item width.
    scene->resize(1000, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.cellAt(0)->width(), 600);
}

// A stored width outside the slider's range (a hand-edited file) lays the grid out at the nearest
// end of the range, at start and when it changes; the store keeps what it holds.
TEST_F(CatalogScreensTest, AStoredWidthOutsideTheSlidersRangeUsesTheNearestEnd)
{
    struct Case {
        const char *name;
        double stored;
        int column;
    };
    const Case cases[] = {
        // Regression: the grid clamped only to 1..16384, a gigabyte of cells at 1e308.
        {"far above", 1e308, 600},  {"just above", 600.5, 600}, {"inside", 330, 330},
        {"just below", 199.9, 200}, {"zero", 0, 200},           {"negative", -1e9, 200},
    };
    for (const Case &row : cases) {
        settings::itemWidth.bind(*store).set(row.stored);
        auto scene = show<GradientListScene>(QSize(1400, 800));
        EXPECT_EQ(scene->grid().itemWidth(), row.column) << row.name << " at start";
        settings::itemWidth.bind(*store).set(400.0);
        settings::itemWidth.bind(*store).set(row.stored);
        EXPECT_EQ(scene->grid().itemWidth(), row.column) << row.name << " when it changes";
        EXPECT_EQ(settings::itemWidth.bind(*store).value(), row.stored) << row.name;
    }
}

// The scroll bar coming or going moves nothing: the columns keep their number and place, the menu
// its place, and the top bar's title stays centred on the window. (Unliking with the filter on
// went from 3 to 4 columns, the menu moved by 7 points, the title sat 7 points left of centre.)
TEST_F(CatalogScreensTest, TheScrollBarComingOrGoingMovesNothing)
{
    settings::itemWidth.bind(*store).set(200.0);
    settings::onlyShowLikes.bind(*store).set(true);
    setLikes(settings::webgradientsLikes, {1, 2, 3, 4});
    // 875 points: three 200-point columns beside the scroll bar, four without it.
    auto scene = show<GradientListScene>(QSize(875, 700));
    hb::lazy_grid::LazyGrid &grid = scene->grid();
    struct Layout {
        int columns;
        int firstCardX;
        int menuX;
        int titleCentre;
    };
    const auto layout = [&grid, &scene] {
        QCoreApplication::processEvents();
        QWidget *title = scene->naviView().findChild<QLabel *>();
        return Layout{grid.columnGeometry().columns, grid.cellAt(0)->mapTo(scene.get(), QPoint(0, 0)).x(),
                      scene->menuView().panels().first()->mapTo(scene.get(), QPoint(0, 0)).x(),
                      title->mapTo(scene.get(), title->rect().center()).x()};
    };
    const Layout withBar = layout();
    ASSERT_TRUE(grid.verticalScrollBar()->isVisible()) << "two rows of cards overflow the window";
    EXPECT_EQ(withBar.columns, 3);
    EXPECT_NEAR(withBar.titleCentre, scene->width() / 2, 1);

    setLikes(settings::webgradientsLikes, {1, 2, 3});
    const Layout withoutBar = layout();
    ASSERT_FALSE(grid.verticalScrollBar()->isVisible()) << "one row fits";
    EXPECT_EQ(withoutBar.columns, withBar.columns);
    EXPECT_EQ(withoutBar.firstCardX, withBar.firstCardX);
    EXPECT_EQ(withoutBar.menuX, withBar.menuX);
    EXPECT_NEAR(withoutBar.titleCentre, scene->width() / 2, 1);
}

// With the filter on and no likes the grid is empty: resizing the window moves no card, so the top
// bar does not fade.
TEST_F(CatalogScreensTest, AnEmptyGridKeepsTheTopBarWhileTheWindowResizes)
{
    settings::onlyShowLikes.bind(*store).set(true);
    auto scene = show<GradientListScene>(QSize(1000, 700));
    QCoreApplication::processEvents();
    for (int step = 1; step <= 5; ++step) {
        timeline.advance(20ms);
        scene->resize(1000 - 40 * step, 700 - 20 * step);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(scene->isScrolling());
    EXPECT_FALSE(scene->topBar().isFaded());
}

// A row is as tall as its tallest card: at item width 200 the cards of one row end the standard
// spacing (12 points) above the cards of the next, at the top, the middle and the end of each
// catalog, and no card is squeezed below its own height.
TEST_F(CatalogScreensTest, RowsAreAsTallAsTheirTallestCard)
{
    settings::itemWidth.bind(*store).set(200.0);
    const auto checkRows = [](hb::lazy_grid::LazyGrid &grid, const char *catalog) {
        ASSERT_EQ(grid.itemWidth(), 200);
        const int columns = grid.columnGeometry().columns;
        ASSERT_GT(columns, 1) << catalog;
        const int rows = (grid.itemCount() + columns - 1) / columns;
        const int bottom = grid.verticalScrollBar()->maximum();
        for (const int position : {0, bottom / 2, bottom}) {
            grid.setScrollPosition(position);
            QCoreApplication::processEvents();
            int checked = 0;
            for (int row = 0; row + 1 < rows; ++row) {
                int rowBottom = 0;
                int nextTop = std::numeric_limits<int>::max();
                bool allBuilt = true;
                for (int index = row * columns; index < std::min(grid.itemCount(), (row + 2) * columns); ++index) {
                    QWidget *card = grid.cellAt(index);
                    // Rows near the view have their cards built, on screen or not.
                    if (card == nullptr) {
                        allBuilt = false;
                        break;
                    }
                    EXPECT_EQ(card->height(), card->heightForWidth(200))
                        << catalog << ": card " << index << " keeps its own height";
                    if (index < (row + 1) * columns) {
                        rowBottom = std::max(rowBottom, card->geometry().bottom() + 1);
                    } else {
                        nextTop = std::min(nextTop, card->geometry().top());
                    }
                }
                if (!allBuilt) {
                    continue;
                }
                EXPECT_NEAR(nextTop - rowBottom, 12, 1) << catalog << ": rows " << row << " and " << row + 1;
                ++checked;
            }
            EXPECT_GE(checked, 2) << catalog << " at scroll " << position;
        }
    };
    auto web = show<GradientListScene>(QSize(1280, 1000));
    checkRows(web->grid(), "webgradients");
    web.reset();
    auto ui = show<ShufflehueListScene>(QSize(1280, 1000));
    checkRows(ui->grid(), "uiGradients");
}

// The preview covers the whole page, top bar included, until a click closes it; the page under it
// has not moved.
TEST_F(CatalogScreensTest, PreviewOpensAndClosesWithAClick)
{
    auto scene = show<GradientListScene>();
    scene->grid().setScrollPosition(1500);
    const int position = scene->grid().scrollPosition();
    ASSERT_GT(position, 0);

    scene->openPreview(hb::Gradients::deepBlue);
    ASSERT_NE(scene->preview(), nullptr);
    EXPECT_EQ(scene->previewGradient(), hb::Gradients(hb::Gradients::deepBlue));
    QWidget *preview = scene->preview();
    EXPECT_EQ(preview->geometry(), scene->rect());
    const QPoint overTheBar = scene->naviView().mapTo(scene.get(), scene->naviView().rect().center());
    EXPECT_EQ(scene->childAt(overTheBar), preview) << "the preview lies over the top bar";
    scene->resize(700, 500);
    EXPECT_EQ(preview->geometry(), scene->rect()) << "and keeps covering the page as the window changes";
    scene->resize(1280, 800);

    QPointer<QWidget> closing = preview;
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(scene->previewGradient(), std::nullopt);
    EXPECT_EQ(scene->preview(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&closing] { return closing == nullptr; }, 10000)) << "gone once faded out";
    EXPECT_EQ(scene->grid().scrollPosition(), position);
}

// A click on a card's gradient square opens that card's entry, in either catalog.
TEST_F(CatalogScreensTest, CardSquareOpensThePreview)
{
    auto clickSquare = [](QWidget *cell) {
        auto *card = qobject_cast<hb::browser::GradientCardView *>(cell);
        ASSERT_NE(card, nullptr);
        QWidget *square = card->gradientSquare();
        QTest::mouseClick(square, Qt::LeftButton, Qt::NoModifier, square->rect().center());
    };
    {
        auto web = show<GradientListScene>();
        clickSquare(web->grid().cellAt(1));
        EXPECT_EQ(web->previewGradient(), hb::Gradients::fromRawValue(2));
    }
    auto ui = show<ShufflehueListScene>();
    clickSquare(ui->grid().cellAt(0));
    EXPECT_EQ(ui->previewGradient(), hb::UIGradient::fromRawValue(0));
    ASSERT_NE(ui->preview(), nullptr);
    EXPECT_EQ(ui->preview()->geometry(), ui->rect());
}

// The bar fades while the content moves and comes back 0.1 to 0.15 s after the last report.
TEST_F(CatalogScreensTest, TopBarFadesWhileScrolling)
{
    auto scene = show<ShufflehueListScene>();
    hb::motion::FadingBar &bar = scene->topBar();
    // The monitor listens from the event loop's next turn after the page appeared.
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.isFaded()) << "the first layout is no movement";

    QScrollBar *scroll = scene->grid().verticalScrollBar();
    for (int step = 1; step <= 4; ++step) {
        timeline.advance(20ms);
        scroll->setValue(step * 40);
    }
    EXPECT_TRUE(scene->isScrolling());
    EXPECT_TRUE(bar.isFaded());
    EXPECT_EQ(bar.animator().targetOpacity(), 0.0);

    timeline.advance(100ms);
    EXPECT_TRUE(bar.isFaded()) << "still moving 0.1 s after the last report";
    timeline.advance(50ms);
    EXPECT_FALSE(scene->isScrolling());
    EXPECT_FALSE(bar.isFaded());
    EXPECT_EQ(bar.animator().targetOpacity(), 1.0);
}

// The card whose control `widget` is, or null.
hb::browser::GradientCardView *cardOf(QWidget *widget)
{
    for (QWidget *ancestor = widget; ancestor != nullptr; ancestor = ancestor->parentWidget()) {
        if (auto *card = qobject_cast<hb::browser::GradientCardView *>(ancestor)) {
            return card;
        }
    }
    return nullptr;
}

class KeyboardTest : public CatalogScreensTest {
protected:
    template <typename Scene>
    std::unique_ptr<Scene> showActive(QSize size = QSize(1280, 800))
    {
        auto scene = show<Scene>(size);
        QApplication::setActiveWindow(scene.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(scene.get()));
        return scene;
    }

    // A key as a person presses it: through the window, to whatever has the focus.
    static void press(QWidget *scene, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(scene->windowHandle(), key, modifiers);
        QCoreApplication::processEvents();
    }

    // Whether the focused control lies wholly in the part of the view the top bar leaves free.
    static bool inView(hb::lazy_grid::LazyGrid &grid, QWidget *control)
    {
        const QRect area(control->mapTo(grid.viewport(), QPoint(0, 0)), control->size());
        const int insetBottom = grid.topInset()->geometry().bottom() + 1;
        return area.top() >= insetBottom && area.bottom() < grid.viewport()->height();
    }
};

// Tab goes through the top bar, the menu and then each card's like, save, gradient square and
// Copy in catalog order, and the view scrolls to keep the focused control in sight; Space then
// likes the card in view. (Before, 41 Tabs left the view at the top while Space liked card 13.)
TEST_F(KeyboardTest, TabWalksTheCardsInOrderAndTheViewFollows)
{
    settings::itemWidth.bind(*store).set(200.0);
    auto scene = showActive<GradientListScene>();
    hb::lazy_grid::LazyGrid &grid = scene->grid();
    ASSERT_TRUE(grid.hasFocus());

    QWidget *expectedFirst[] = {&scene->naviView().settingsButton(), &scene->menuView().gradientTypeView().picker(),
                                &scene->menuView().likesSwitch(), &scene->menuView().sizeSlider()};
    for (QWidget *control : expectedFirst) {
        press(scene.get(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), control) << control->metaObject()->className();
    }
    std::int64_t lastCard = 0;
    int stopsOnThisCard = 0;
    for (int tab = 0; tab < 80; ++tab) {
        press(scene.get(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        hb::browser::GradientCardView *card = cardOf(focused);
        ASSERT_NE(card, nullptr) << "Tab " << tab << " left the cards for "
                                 << (focused != nullptr ? focused->metaObject()->className() : "nothing");
        EXPECT_TRUE(inView(grid, focused))
            << "Tab " << tab << " on card " << card->id() << " at scroll " << grid.scrollPosition();
        if (card->id() == lastCard) {
            ++stopsOnThisCard;
        } else {
            EXPECT_EQ(card->id(), lastCard + 1) << "cards in catalog order";
            if (lastCard != 0) {
                EXPECT_EQ(stopsOnThisCard, 4) << "like, save, square and Copy of card " << lastCard;
            }
            lastCard = card->id();
            stopsOnThisCard = 1;
        }
    }
    EXPECT_GE(lastCard, 20);
    EXPECT_GT(grid.scrollPosition(), 0);

    // On to the next heart, and Space likes that card, which is in view.
    for (int tab = 0; tab < 4 && cardOf(QApplication::focusWidget())->likeButton() != QApplication::focusWidget();
         ++tab) {
        press(scene.get(), Qt::Key_Tab);
    }
    hb::browser::GradientCardView *liked = cardOf(QApplication::focusWidget());
    press(scene.get(), Qt::Key_Space);
    EXPECT_EQ(settings::webgradientsLikes.bind(*store).value(), hb::app::LikesList{liked->id()});
    EXPECT_TRUE(inView(grid, liked->likeButton()));

    // Shift+Tab walks back the same way, the view following upwards.
    const int position = grid.scrollPosition();
    for (int tab = 0; tab < 64; ++tab) {
        press(scene.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(cardOf(focused), nullptr);
        EXPECT_TRUE(inView(grid, focused)) << "Shift+Tab " << tab;
    }
    EXPECT_LT(grid.scrollPosition(), position);
}

// The gradient square takes the focus, Enter or Space on it opens the preview as a click does;
// the preview closes with Escape, Enter, Space or a click, the focus going back to the square, and
// while it is shown no key reaches the page under it.
TEST_F(KeyboardTest, ThePreviewTakesTheKeysAndGivesTheFocusBack)
{
    auto scene = showActive<GradientListScene>(QSize(1280, 900));
    hb::lazy_grid::LazyGrid &grid = scene->grid();
    auto *card = qobject_cast<hb::browser::GradientCardView *>(grid.cellAt(0));
    ASSERT_NE(card, nullptr);
    QWidget *square = card->gradientSquare();
    for (int tab = 0; tab < 20 && QApplication::focusWidget() != square; ++tab) {
        press(scene.get(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), square) << "Tab reaches the square";

    struct Case {
        const char *name;
        Qt::Key opening;
        Qt::Key closing;
    };
    const Case cases[] = {
        {"Enter opens, Escape closes", Qt::Key_Return, Qt::Key_Escape},
        {"Space opens, Enter closes", Qt::Key_Space, Qt::Key_Return},
        {"keypad Enter opens, Space closes", Qt::Key_Enter, Qt::Key_Space},
    };
    for (const Case &row : cases) {
        press(scene.get(), row.opening);
        ASSERT_EQ(scene->previewGradient(), hb::Gradients::fromRawValue(1)) << row.name;
        const int position = grid.scrollPosition();
        // Keys meant for the page: none of them acts on it while the preview is shown.
        press(scene.get(), Qt::Key_PageDown);
        press(scene.get(), Qt::Key_End);
        press(scene.get(), Qt::Key_Tab);
        press(scene.get(), Qt::Key_Tab);
        press(scene.get(), Qt::Key_Comma, Qt::ControlModifier);
        EXPECT_EQ(grid.scrollPosition(), position) << row.name;
        EXPECT_EQ(navigator.currentPath(), QStringLiteral("/webgradients")) << row.name << ": no settings page";
        EXPECT_EQ(QApplication::focusWidget(), scene->preview()) << row.name;
        EXPECT_TRUE(settings::webgradientsLikes.bind(*store).value().empty()) << row.name;

        press(scene.get(), row.closing);
        EXPECT_EQ(scene->previewGradient(), std::nullopt) << row.name;
        EXPECT_EQ(QApplication::focusWidget(), square) << row.name << ": the focus is back on the square";
    }

    // A click opens it too, and Escape still gives the focus back to the square.
    QTest::mouseClick(scene->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreInWindow(square));
    ASSERT_NE(scene->preview(), nullptr);
    press(scene.get(), Qt::Key_Escape);
    EXPECT_EQ(scene->preview(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), square);
}

// The page takes the keyboard when it appears: Page Down, End and Home scroll it.
TEST_F(CatalogScreensTest, KeysScrollThePage)
{
    auto scene = show<GradientListScene>();
    QApplication::setActiveWindow(scene.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(scene.get()));
    hb::lazy_grid::LazyGrid &grid = scene->grid();
    ASSERT_TRUE(grid.hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(grid.scrollPosition(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(grid.scrollPosition(), grid.verticalScrollBar()->maximum());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(grid.scrollPosition(), 0);
}

}  // namespace
