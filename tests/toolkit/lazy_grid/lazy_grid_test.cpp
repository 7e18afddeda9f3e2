#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <set>

#include "qt_test_support.h"
#include "toolkit/lazy_grid/column_layout.h"
#include "toolkit/lazy_grid/lazy_grid.h"

namespace {

using hb::lazy_grid::LazyGrid;

constexpr int rowHeight = 260;

QList<std::int64_t> idsUpTo(int count)
{
    QList<std::int64_t> ids;
    for (int id = 0; id < count; ++id) {
        ids.append(id);
    }
    return ids;
}

// A cell that says which item it shows; `built` counts every cell the factory made.
class GridFixture : public testing::Test {
protected:
    void SetUp() override
    {
        grid.setCellFactory([this](int index) {
            ++built;
            auto *cell = new QLabel(QString::number(grid.items().at(index)));
            cell->setObjectName(QStringLiteral("cell"));
            return cell;
        });
        grid.setRowHeightForWidth([](int) { return rowHeight; });
        grid.setGridMargins(QMargins(16, 16, 16, 16));
        grid.resize(1280, 800);
        grid.show();
        QCoreApplication::processEvents();
    }

    // Widgets that really exist under the grid, once cells dropped earlier are deleted.
    int liveCells()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return static_cast<int>(grid.findChildren<QLabel *>(QStringLiteral("cell")).size());
    }

    // Every item whose cell meets the visible part of the content has its cell built and in place.
    void expectNoHoles(const char *where)
    {
        const QRect visible(0, grid.scrollPosition(), grid.viewport()->width(), grid.viewport()->height());
        for (int index = 0; index < grid.itemCount(); ++index) {
            const QRect rect = grid.cellRect(index);
            if (!rect.intersects(visible)) {
                continue;
            }
            QWidget *cell = grid.cellAt(index);
            ASSERT_NE(cell, nullptr) << where << ": item " << index << " at scroll " << grid.scrollPosition();
            // A cell keeps its own height inside its row's slot.
            EXPECT_EQ(cell->geometry().left(), rect.left()) << where << ": item " << index;
            EXPECT_EQ(cell->geometry().width(), rect.width()) << where << ": item " << index;
            EXPECT_TRUE(rect.contains(cell->geometry())) << where << ": item " << index;
            EXPECT_TRUE(cell->isVisible()) << where << ": item " << index;
        }
    }

    QApplication &application = hb::testing::application();
    LazyGrid grid;
    int built = 0;
};

// The widget count depends on the viewport, not on the catalog: scrolling all 382 items from top to
// bottom and back in 40-point steps never holds more cells than the rows within a viewport above
// and below the view, and never leaves a visible cell unbuilt.
TEST_F(GridFixture, CellsExistOnlyNearTheViewWhileScrollingEndToEnd)
{
    for (const int width : {200, 600}) {
        grid.setItems({});
        grid.setItemWidth(width);
        grid.setItems(idsUpTo(382));
        grid.setScrollPosition(0);
        grid.resetCellHighWater();
        const int columns = grid.columnGeometry().columns;
        // Rows meeting a band three viewports tall, plus one partial row at each end.
        const int bound = (3 * 800 / (rowHeight + 12) + 2) * columns;
        int maximumLive = 0;
        const int bottom = grid.verticalScrollBar()->maximum();
        ASSERT_GT(bottom, 40 * rowHeight) << "the content should be far taller than the view";
        for (int position = 0; position <= bottom + 40; position += 40) {
            grid.setScrollPosition(position);
            expectNoHoles("down");
            maximumLive = std::max(maximumLive, liveCells());
        }
        for (int position = bottom; position >= 0; position -= 40) {
            grid.setScrollPosition(position);
            expectNoHoles("up");
            maximumLive = std::max(maximumLive, liveCells());
        }
        EXPECT_LE(grid.cellHighWater(), bound) << "width " << width;
        EXPECT_LE(maximumLive, bound) << "width " << width;
        EXPECT_LT(maximumLive, 382 / 4) << "width " << width;
    }
}

// Changing the width re-lays out at once: same cells, new places, as many columns as fit.
TEST_F(GridFixture, ItemWidthChangeReLaysOut)
{
    grid.setItemWidth(200);
    grid.setItems(idsUpTo(180));
    QWidget *first = grid.cellAt(0);
    ASSERT_NE(first, nullptr);

    struct Case {
        int itemWidth;
        int availableWidth;  // inside the grid's margins
        int columns;
    };
    const Case cases[] = {{600, 1248, 2}, {600, 1212, 2}, {600, 1211, 1},
                          {600, 700, 1},  {300, 1248, 4}, {200, 1248, 5}};
    QCoreApplication::processEvents();
    // The scroll bar and the margins take their share of the window.
    const int outside = grid.width() - grid.viewport()->width() + 32;
    for (const Case &row : cases) {
        grid.resize(row.availableWidth + outside, 800);
        grid.setItemWidth(row.itemWidth);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.columnGeometry().columns, row.columns) << row.itemWidth << " in " << row.availableWidth;
        EXPECT_EQ(grid.cellAt(0), first) << "a width change keeps the cells";
        expectNoHoles("after a width change");
        // Centred: the same space on both sides of the block of columns.
        const QRect left = grid.cellRect(0);
        const QRect right = grid.cellRect(row.columns - 1);
        const int available = grid.viewport()->width();
        EXPECT_LE(std::abs(left.left() - (available - right.right() - 1)), 1) << row.itemWidth;
        if (row.columns > 1) {
            EXPECT_EQ(grid.cellRect(1).left() - left.left(), row.itemWidth + 12);
            EXPECT_EQ(grid.cellRect(row.columns).top() - left.top(), rowHeight + 12);
        }
    }
}

// A new list keeps the cells of ids that stay, drops the others at once and fills the holes.
TEST_F(GridFixture, ItemChangesKeepCellsByIdentity)
{
    grid.setItemWidth(200);
    grid.setItems(idsUpTo(20));
    QWidget *cellOfSeven = grid.cellAt(7);
    ASSERT_NE(cellOfSeven, nullptr);

    grid.setItems({3, 7, 11});
    EXPECT_EQ(grid.cellAt(1), cellOfSeven) << "item 7 keeps its cell and moves to the second place";
    EXPECT_EQ(grid.builtCellCount(), 3);
    EXPECT_EQ(liveCells(), 3);
    expectNoHoles("after filtering");

    const int heightWithCells = grid.contentHeight();
    grid.setItems({});
    EXPECT_EQ(grid.builtCellCount(), 0);
    EXPECT_EQ(liveCells(), 0);
    EXPECT_EQ(grid.contentHeight(), heightWithCells - rowHeight) << "the grid's margins remain";
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 0);
}

// The header scrolls with the cells; the inset stays at the top and the content passes under it.
TEST_F(GridFixture, HeaderScrollsAndInsetStays)
{
    auto *inset = new QLabel(QStringLiteral("bar"));
    inset->setFixedHeight(50);
    auto *header = new QLabel(QStringLiteral("menu"));
    header->setFixedHeight(120);
    grid.setTopInset(inset);
    grid.setHeader(header);
    grid.setItemWidth(200);
    grid.setItems(idsUpTo(100));
    QCoreApplication::processEvents();

    EXPECT_EQ(inset->geometry(), QRect(0, 0, grid.viewport()->width(), 50));
    EXPECT_EQ(header->mapTo(grid.viewport(), QPoint(0, 0)), QPoint(0, 50));
    EXPECT_EQ(grid.cellRect(0).top(), 50 + 120 + 16);
    EXPECT_EQ(grid.verticalScrollBar()->pageStep(), 800 - 50) << "a page is what the bar leaves visible";

    grid.setScrollPosition(300);
    EXPECT_EQ(inset->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(header->mapTo(grid.viewport(), QPoint(0, 0)), QPoint(0, 50 - 300));
    QWidget *cell = grid.cellAt(0);
    ASSERT_NE(cell, nullptr);
    const int offsetInRow = cell->y() - grid.cellRect(0).top();
    EXPECT_EQ(cell->mapTo(grid.viewport(), QPoint(0, 0)).y() - offsetInRow, 50 + 120 + 16 - 300) << "under the bar";
    const QWidget *top = grid.viewport()->childAt(inset->geometry().center());
    EXPECT_TRUE(top == inset || inset->isAncestorOf(top)) << "the bar stays above the content";

    // A header that grows moves the grid down.
    header->setFixedHeight(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.cellRect(0).top(), 50 + 200 + 16);
}

TEST_F(GridFixture, KeyboardAndWheelScroll)
{
    grid.setItemWidth(200);
    grid.setItems(idsUpTo(382));
    const int bottom = grid.verticalScrollBar()->maximum();
    const int page = grid.verticalScrollBar()->pageStep();
    ASSERT_GT(bottom, 3 * page);

    struct Case {
        const char *name;
        Qt::Key key;
        int from;
        int to;
    };
    const Case cases[] = {
        {"End", Qt::Key_End, 0, bottom},
        {"Home", Qt::Key_Home, bottom, 0},
        {"Page Down", Qt::Key_PageDown, 0, page},
        {"Page Up", Qt::Key_PageUp, 2 * page, page},
        {"Down", Qt::Key_Down, 0, 20},
        {"Up", Qt::Key_Up, 100, 80},
        {"Page Up at the top", Qt::Key_PageUp, 0, 0},
        {"Page Down at the bottom", Qt::Key_PageDown, bottom, bottom},
    };
    for (const Case &row : cases) {
        grid.setScrollPosition(row.from);
        QTest::keyClick(&grid, row.key);
        EXPECT_EQ(grid.scrollPosition(), row.to) << row.name;
    }
    // A key pressed on a cell that does not use it reaches the grid.
    grid.setScrollPosition(0);
    QWidget *cell = grid.cellAt(0);
    ASSERT_NE(cell, nullptr);
    QTest::keyClick(cell, Qt::Key_End);
    EXPECT_EQ(grid.scrollPosition(), bottom);

    grid.setScrollPosition(0);
    const QPointF at(300, 300);
    QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_GT(grid.scrollPosition(), 0) << "one notch down scrolls down";
    expectNoHoles("after the wheel");
}

// Without a row height function, a built cell is measured at the item width.
TEST(LazyGridRowHeight, MeasuredFromACell)
{
    hb::testing::application();
    LazyGrid grid;
    grid.setCellFactory([](int) {
        auto *cell = new QWidget;
        cell->setFixedHeight(123);
        return cell;
    });
    grid.resize(800, 600);
    grid.setItems(idsUpTo(10));
    grid.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.rowHeight(0), 123);
    EXPECT_EQ(grid.cellRect(grid.columnGeometry().columns).top() - grid.cellRect(0).top(), 123 + 12);
}

// The row is as high as the tallest cell can be; a shorter cell keeps its own height, centred in its
// row, rather than stretching (a stretched card spreads its rows apart inside its outline). A cell
// that asks for no height fills the row.
TEST(LazyGridRowHeight, ShorterCellsKeepTheirHeightCentredInTheRow)
{
    hb::testing::application();
    struct Case {
        int asked;  // 0: the cell asks for no height
        int top;
        int height;
    };
    const Case cases[] = {{100, 100, 100}, {300, 0, 300}, {299, 0, 299}, {0, 0, 300}};
    LazyGrid grid;
    grid.setCellFactory([&cases](int index) {
        auto *cell = new QWidget;
        if (cases[index].asked > 0) {
            cell->setFixedHeight(cases[index].asked);
        }
        return cell;
    });
    grid.setRowHeightForWidth([](int) { return 300; });
    grid.setItemWidth(200);
    grid.resize(1280, 800);
    grid.setItems(idsUpTo(std::size(cases)));
    grid.show();
    QCoreApplication::processEvents();
    ASSERT_GE(grid.columnGeometry().columns, static_cast<int>(std::size(cases))) << "one row holds every case";
    for (int index = 0; index < static_cast<int>(std::size(cases)); ++index) {
        const QRect slot = grid.cellRect(index);
        QWidget *cell = grid.cellAt(index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->geometry(), QRect(slot.left(), slot.top() + cases[index].top, 200, cases[index].height))
            << "cell asking for " << cases[index].asked;
    }
}

// Each row is as tall as its row height function says for its items: here the tallest of its cells,
// whose heights vary by item. Rows start one spacing below the row above, the content ends one
// margin below the last row, and scrolling the whole list leaves no visible cell unbuilt; a new
// column count measures the rows again.
TEST_F(GridFixture, RowsTakeTheirOwnHeights)
{
    const auto heightOf = [](std::int64_t id) { return 60 + static_cast<int>((id * 37) % 5) * 45; };
    grid.setCellFactory([this, heightOf](int index) {
        auto *cell = new QLabel(QString::number(grid.items().at(index)));
        cell->setObjectName(QStringLiteral("cell"));
        cell->setFixedHeight(heightOf(grid.items().at(index)));
        return cell;
    });
    grid.setRowHeight([this, heightOf](int first, int end, int) {
        int tallest = 0;
        for (int index = first; index < end; ++index) {
            tallest = std::max(tallest, heightOf(grid.items().at(index)));
        }
        return tallest;
    });
    grid.setItemWidth(200);
    grid.setItems(idsUpTo(382));
    QCoreApplication::processEvents();

    for (const int width : {1280, 700}) {
        grid.resize(width, 800);
        QCoreApplication::processEvents();
        const int columns = grid.columnGeometry().columns;
        const int rows = (382 + columns - 1) / columns;
        int expectedTop = grid.cellRect(0).top();
        std::set<int> heights;
        for (int row = 0; row < rows; ++row) {
            int tallest = 0;
            for (int index = row * columns; index < std::min(382, (row + 1) * columns); ++index) {
                tallest = std::max(tallest, heightOf(index));
            }
            heights.insert(tallest);
            const QRect rect = grid.cellRect(row * columns);
            ASSERT_EQ(rect.top(), expectedTop) << "row " << row << " of " << columns << " columns";
            ASSERT_EQ(rect.height(), tallest) << "row " << row << " of " << columns << " columns";
            ASSERT_EQ(grid.rowHeight(row), tallest);
            expectedTop += tallest + 12;
        }
        ASSERT_GT(heights.size(), 1U) << "the rows should differ in height";
        EXPECT_EQ(grid.contentHeight(), expectedTop - 12 + 16);

        const int bottom = grid.verticalScrollBar()->maximum();
        for (int position = 0; position <= bottom; position += 97) {
            grid.setScrollPosition(position);
            expectNoHoles("scrolling rows of their own heights");
        }
        grid.setScrollPosition(bottom);
        expectNoHoles("at the bottom");
        EXPECT_LT(liveCells(), 382 / 3);
    }
}

// With estimates on, a new width measures only the rows near the view. Jumping into the middle and
// scrolling back up in 40-point steps, each row measured as it comes near corrects the estimate
// above the view, yet whatever is on screen moves by exactly the step, never by the correction,
// and no visible cell is missing; once every row has come near, every row has its own height.
TEST_F(GridFixture, EstimatedRowsAreMeasuredAsTheyComeNearWithoutMovingTheView)
{
    const auto heightOf = [](std::int64_t id) { return 60 + static_cast<int>(id % 97) * 2; };
    int measuredRows = 0;
    grid.setCellFactory([this, heightOf](int index) {
        auto *cell = new QLabel(QString::number(grid.items().at(index)));
        cell->setObjectName(QStringLiteral("cell"));
        cell->setFixedHeight(heightOf(grid.items().at(index)));
        return cell;
    });
    grid.setRowHeight([this, heightOf, &measuredRows](int first, int end, int) {
        ++measuredRows;
        int tallest = 0;
        for (int index = first; index < end; ++index) {
            tallest = std::max(tallest, heightOf(grid.items().at(index)));
        }
        return tallest;
    });
    grid.setEstimatesFarRows(true);
    grid.setItemWidth(200);
    grid.setItems(idsUpTo(382));
    QCoreApplication::processEvents();

    // A new width: a few rows measured, not the catalog.
    measuredRows = 0;
    grid.setItemWidth(190);
    const int columns = grid.columnGeometry().columns;
    const int rows = (382 + columns - 1) / columns;
    ASSERT_GT(rows, 40);
    EXPECT_GT(measuredRows, 0);
    EXPECT_LT(measuredRows, rows / 3);
    EXPECT_FALSE(grid.isRowMeasured(rows - 1));

    grid.setScrollPosition(grid.verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    expectNoHoles("in the middle");
    int corrections = 0;
    while (grid.scrollPosition() > 0) {
        // The topmost built cell on screen, and where it stands in the view.
        const QRect visible(0, grid.scrollPosition(), grid.viewport()->width(), grid.viewport()->height());
        QWidget *watched = nullptr;
        for (int index = 0; index < grid.itemCount() && watched == nullptr; ++index) {
            QWidget *cell = grid.cellAt(index);
            if (cell != nullptr && grid.cellRect(index).intersects(visible)) {
                watched = cell;
            }
        }
        ASSERT_NE(watched, nullptr);
        const int before = watched->mapTo(grid.viewport(), QPoint(0, 0)).y();
        const int position = grid.scrollPosition();
        const int step = std::min(40, position);
        grid.setScrollPosition(position - step);
        QCoreApplication::processEvents();
        // A correction above the view moves the scroll position with the content.
        corrections += grid.scrollPosition() != position - step ? 1 : 0;
        ASSERT_EQ(watched->mapTo(grid.viewport(), QPoint(0, 0)).y(), before + step)
            << "at scroll " << position << " the view moved by more than the step";
        expectNoHoles("scrolling up over estimated rows");
    }
    EXPECT_GT(corrections, 0) << "rows above the view should have been corrected on the way up";

    // Down to the end: every row has come near and has its own height.
    const int bottom = grid.verticalScrollBar()->maximum();
    for (int position = 0; position <= grid.verticalScrollBar()->maximum(); position += 200) {
        grid.setScrollPosition(position);
        QCoreApplication::processEvents();
        expectNoHoles("scrolling down");
    }
    grid.setScrollPosition(grid.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_NE(bottom, 0);
    int expectedTop = grid.cellRect(0).top();
    for (int row = 0; row < rows; ++row) {
        int tallest = 0;
        for (int index = row * columns; index < std::min(382, (row + 1) * columns); ++index) {
            tallest = std::max(tallest, heightOf(index));
        }
        ASSERT_TRUE(grid.isRowMeasured(row)) << row;
        ASSERT_EQ(grid.cellRect(row * columns).top(), expectedTop) << "row " << row;
        ASSERT_EQ(grid.rowHeight(row), tallest) << "row " << row;
        expectedTop += tallest + 12;
    }
    EXPECT_EQ(grid.contentHeight(), expectedTop - 12 + 16);
}

// The always-built column layout of the menu: panels side by side while columns fit, each centred
// in its row at its own height.
TEST(ColumnLayout, PanelsFlowIntoFixedColumns)
{
    hb::testing::application();
    struct Case {
        int width;
        int columns;
        int height;
    };
    // Three panels 428 wide, heights 40, 60, 50, 12 apart.
    const Case cases[] = {{1400, 3, 60},
                          {1280, 2, 60 + 12 + 50},
                          {868, 2, 60 + 12 + 50},
                          {867, 1, 40 + 60 + 50 + 24},
                          {300, 1, 40 + 60 + 50 + 24}};
    for (const Case &row : cases) {
        QWidget host;
        auto *layout = new hb::lazy_grid::ColumnLayout(428, 12, &host);
        QWidget *panels[3];
        const int heights[] = {40, 60, 50};
        for (int index = 0; index < 3; ++index) {
            panels[index] = new QWidget;
            panels[index]->setFixedHeight(heights[index]);
            layout->addWidget(panels[index]);
        }
        EXPECT_EQ(layout->heightForWidth(row.width), row.height) << row.width;
        layout->setGeometry(QRect(0, 0, row.width, row.height));
        EXPECT_EQ(layout->columnCount(), row.columns) << row.width;
        // Narrower than one column, the column takes the width there is.
        const int columnWidth = std::min(428, row.width);
        for (QWidget *panel : panels) {
            EXPECT_EQ(panel->width(), columnWidth) << row.width;
        }
        const int left = panels[0]->x();
        EXPECT_EQ(left, std::lround((row.width - (row.columns * columnWidth + (row.columns - 1) * 12)) / 2.0))
            << row.width;
        if (row.columns >= 2) {
            EXPECT_EQ(panels[1]->x(), left + 440);
            EXPECT_EQ(panels[0]->y(), 10) << "40 centred in a row of 60";
        }
    }
}

}  // namespace
