/*
 * Tests adaptiveColumns, which fits as many columns of exactly the item width as the available
 * width allows and centres the block. It also tests rowCount, and rowsMeeting, which finds the
 * half-open range of rows that a vertical band overlaps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/lazy_grid/grid_geometry.h"

namespace {

using hb::lazy_grid::adaptiveColumns;
using hb::lazy_grid::rowsMeeting;

struct ColumnCase {
    const char *name;
    double available;
    double itemWidth;
    double spacing;
    int columns;
    double leading;
};

TEST(GridGeometry, ColumnsOfExactlyTheItemWidthCentred)
{
    // leading is half of the width left over. Example: five 200s in 1248 take 5 × 200 + 4 × 12 =
    // 1048, leaving 200, so leading is 100. One 600 in 400 leaves −200, so leading is −100 and the
    // column overhangs both sides.
    const ColumnCase cases[] = {
        {"five 200s in a wide window", 1248, 200, 12, 5, 100},
        {"two 600s fit exactly", 1212, 600, 12, 2, 0},
        {"one point short of two 600s", 1211, 600, 12, 1, 305.5},
        {"narrower than one column overhangs centred", 400, 600, 12, 1, -100},
        {"menu columns of 428 in 1280", 1280, 428, 12, 2, 206},
        {"menu columns of 428 in 1308: three fit", 1308, 428, 12, 3, 0},
        {"no width still has a column", 0, 200, 12, 1, -100},
        {"negative width counts as none", -50, 200, 12, 1, -100},
        {"an item width of 0 counts as 1", 10, 0, 0, 10, 0},
        {"a width that is not a number counts as 1", 3, std::numeric_limits<double>::quiet_NaN(), 0, 3, 0},
    };
    for (const ColumnCase &row : cases) {
        const auto geometry = adaptiveColumns(row.available, row.itemWidth, row.spacing);
        EXPECT_EQ(geometry.columns, row.columns) << row.name;
        EXPECT_DOUBLE_EQ(geometry.leading, row.leading) << row.name;
        // Column x advances by the item width plus the spacing, and the block is symmetric.
        if (geometry.columns > 1) {
            EXPECT_DOUBLE_EQ(geometry.columnX(1) - geometry.columnX(0), geometry.itemWidth + geometry.spacing)
                << row.name;
        }
        // The check treats a non-finite or negative available width as 0, the same clamping the
        // rows above expect.
        const double available = std::isfinite(row.available) ? std::max(0.0, row.available) : 0.0;
        // The last column's right edge sits leading before the end, so the margins on both sides
        // are equal. Example: 100 + 4 × 212 + 200 = 1148 = 1248 − 100.
        EXPECT_DOUBLE_EQ(geometry.columnX(geometry.columns - 1) + geometry.itemWidth,
                         available - geometry.leading)
            << row.name;
    }
}

TEST(GridGeometry, RowCount)
{
    // Rows round up: 382 items in 5 columns fill 76 rows with 2 items left over, so the count is
    // 77; zero columns gives no rows.
    EXPECT_EQ(hb::lazy_grid::rowCount(0, 5), 0);
    EXPECT_EQ(hb::lazy_grid::rowCount(5, 5), 1);
    EXPECT_EQ(hb::lazy_grid::rowCount(6, 5), 2);
    EXPECT_EQ(hb::lazy_grid::rowCount(382, 5), 77);
    EXPECT_EQ(hb::lazy_grid::rowCount(3, 0), 0);
}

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
    // Example: the band 0 to 250 meets rows 0 (0–100), 1 (110–210) and 2 (220–320), so the range
    // is [0, 3). The band 5400 to 6000 starts in row 49 (5390–5490), and its end is clamped to the
    // 50 rows.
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
        const auto range = rowsMeeting(row.top, row.bottom, 100, 10, row.rows);
        // For rows that expect an empty range, only emptiness is checked, not the first and last
        // values.
        if (row.first == row.last) {
            EXPECT_TRUE(range.isEmpty()) << row.name;
            continue;
        }
        EXPECT_EQ(range.first, row.first) << row.name;
        EXPECT_EQ(range.last, row.last) << row.name;
    }
}

}  // namespace
