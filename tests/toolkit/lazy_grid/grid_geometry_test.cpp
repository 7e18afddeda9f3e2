/*
 * Tests the grid's layout arithmetic with no widgets. adaptiveColumns is checked for column count,
 * centring margin and column width. rowCount is checked as a ceiling division. rowsMeeting is
 * checked for the half-open range of rows that meet a vertical band, given either an even row
 * pitch or a list of row tops. The two rowsMeeting forms are then cross-checked on the same bands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "toolkit/lazy_grid/grid_geometry.h"

namespace {

using hb::lazy_grid::adaptiveColumns;
using hb::lazy_grid::rowsMeeting;

// Expected values: columns, leading (the space before the first column) and the width each column
// gets.
struct ColumnCase {
    const char *name;
    double available;
    double itemWidth;
    double spacing;
    int columns;
    double leading;
    double columnWidth;
};

TEST(GridGeometry, ColumnsOfExactlyTheItemWidthCentred)
{
    // Worked cases: five 200s with 12 spacing take 1048 of 1248, leaving 100 on each side. 1211
    // misses two 600s by one point, so one column is centred at (1211 − 600) / 2 = 305.5. Two 428s
    // take 868 of 1280, leaving 206 each side. A zero width still gets a one-point column, giving
    // leading (0 − 1) / 2 = −0.5.
    const ColumnCase cases[] = {
        {"five 200s in a wide window", 1248, 200, 12, 5, 100, 200},
        {"two 600s fit exactly", 1212, 600, 12, 2, 0, 600},
        {"one point short of two 600s", 1211, 600, 12, 1, 305.5, 600},
        {"one 600 fits exactly", 600, 600, 12, 1, 0, 600},
        // Regression: the column kept 600 and overhung both edges, cutting off the card's buttons.
        {"narrower than one column: the column takes the width", 400, 600, 12, 1, 0, 400},
        {"menu columns of 428 in 1280", 1280, 428, 12, 2, 206, 428},
        {"menu columns of 428 in 1308: three fit", 1308, 428, 12, 3, 0, 428},
        {"no width still has a column one point wide", 0, 200, 12, 1, -0.5, 1},
        {"negative width counts as none", -50, 200, 12, 1, -0.5, 1},
        {"an item width of 0 counts as 1", 10, 0, 0, 10, 0, 1},
        {"a width that is not a number counts as 1", 3, std::numeric_limits<double>::quiet_NaN(), 0, 3, 0, 1},
    };
    for (const ColumnCase &row : cases) {
        const auto geometry = adaptiveColumns(row.available, row.itemWidth, row.spacing);
        EXPECT_EQ(geometry.columns, row.columns) << row.name;
        EXPECT_DOUBLE_EQ(geometry.leading, row.leading) << row.name;
        EXPECT_DOUBLE_EQ(geometry.itemWidth, row.columnWidth) << row.name;
        // Column x advances by the item width plus the spacing, and the block is symmetric.
        if (geometry.columns > 1) {
            EXPECT_DOUBLE_EQ(geometry.columnX(1) - geometry.columnX(0), geometry.itemWidth + geometry.spacing)
                << row.name;
        }
        // The same clamp the expected values assume: non-finite or negative widths count as 0.
        const double available = std::isfinite(row.available) ? std::max(0.0, row.available) : 0.0;
        // The block is symmetric: the last column's right edge stops exactly leading short of the
        // available width.
        EXPECT_DOUBLE_EQ(geometry.columnX(geometry.columns - 1) + geometry.itemWidth, available - geometry.leading)
            << row.name;
    }
}

TEST(GridGeometry, RowCount)
{
    // rowCount is the ceiling of items over columns, so 382 items in 5 columns gives 77 rows; zero
    // columns gives zero rows.
    EXPECT_EQ(hb::lazy_grid::rowCount(0, 5), 0);
    EXPECT_EQ(hb::lazy_grid::rowCount(5, 5), 1);
    EXPECT_EQ(hb::lazy_grid::rowCount(6, 5), 2);
    EXPECT_EQ(hb::lazy_grid::rowCount(382, 5), 77);
    EXPECT_EQ(hb::lazy_grid::rowCount(3, 0), 0);
}

// first and last are a half-open row range; when they are equal, only emptiness is expected.
struct RowCase {
    const char *name;
    double top;
    double bottom;
    int rows;
    int first;
    int last;
};

// Rows of 100 points, 10 apart: row r covers [110 r, 110 r + 100).
TEST(GridGeometry, RowsMeetingABand)
{
    // With rows at 110r, a band from 150 to 330 starts inside row 1 (110–210) and stops where row
    // 3 begins, giving [1, 3). A band from 5400 meets row 49 (5390–5490), and the end is clamped
    // to the 50 rows.
    const RowCase cases[] = {
        {"the first screen", 0, 250, 50, 0, 3},
        {"a band starting inside a row", 150, 330, 50, 1, 3},
        {"a band ending where a row starts leaves it out", 0, 220, 50, 0, 2},
        {"a band above the content", -500, -10, 50, 0, 0},
        {"a band reaching above the content", -300, 50, 50, 0, 1},
        {"a band below the last row", 10000, 11000, 50, 50, 50},
        {"a band past the end is clamped", 5400, 6000, 50, 49, 50},
        {"an empty band", 300, 300, 50, 0, 0},
        {"no rows", 0, 1000, 0, 0, 0},
    };
    for (const RowCase &row : cases) {
        // Row height 100 and spacing 10 give the pitch of 110 used by the cases.
        const auto range = rowsMeeting(row.top, row.bottom, 100, 10, row.rows);
        // An empty range's bounds are not compared, only its emptiness.
        if (row.first == row.last) {
            EXPECT_TRUE(range.isEmpty()) << row.name;
            continue;
        }
        EXPECT_EQ(range.first, row.first) << row.name;
        EXPECT_EQ(range.last, row.last) << row.name;
    }
}

// Rows of their own heights (100, 300, 50, 200), 10 apart: tops 0, 110, 420, 480, and 690 past the
// last. The same bands over evenly tall rows give what the even form gives.
TEST(GridGeometry, RowsOfTheirOwnHeightsMeetingABand)
{
    const std::vector<int> tops = {0, 110, 420, 480, 690};
    // The band from 412 to 418 lies in the gap from 410 to 420, below row 1, and counts as meeting
    // row 1.
    const RowCase cases[] = {
        {"the first row only", 0, 100, 4, 0, 1},
        {"a band inside the tall row", 200, 300, 4, 1, 2},
        {"a band in the gap below the tall row takes the row above", 412, 418, 4, 1, 2},
        {"a band ending where a row starts leaves it out", 150, 420, 4, 1, 2},
        {"a band over every row", -50, 2000, 4, 0, 4},
        {"a band above the content", -500, -10, 4, 0, 0},
        {"a band below the last row", 700, 900, 4, 0, 0},
        {"an empty band", 300, 300, 4, 0, 0},
    };
    for (const RowCase &row : cases) {
        const auto range = rowsMeeting(row.top, row.bottom, tops);
        if (row.first == row.last) {
            EXPECT_TRUE(range.isEmpty()) << row.name;
            continue;
        }
        EXPECT_EQ(range.first, row.first) << row.name;
        EXPECT_EQ(range.last, row.last) << row.name;
    }
    EXPECT_TRUE(rowsMeeting(0, 100, std::span<const int>()).isEmpty()) << "no rows";

    // 51 tops for 50 rows: the last entry is where a row past the end would start, as in the tops
    // above.
    std::vector<int> even;
    for (int row = 0; row <= 50; ++row) {
        even.push_back(110 * row);
    }
    // These bands reach above the content, start at the top, start inside rows and run past the
    // end, so both forms are compared across their clamping cases.
    for (const double top : {-300.0, 0.0, 150.0, 205.0, 5400.0}) {
        const auto fromTops = rowsMeeting(top, top + 333, even);
        const auto fromPitch = rowsMeeting(top, top + 333, 100, 10, 50);
        EXPECT_EQ(fromTops.first, fromPitch.first) << "band at " << top;
        EXPECT_EQ(fromTops.last, fromPitch.last) << "band at " << top;
    }
}

}  // namespace
