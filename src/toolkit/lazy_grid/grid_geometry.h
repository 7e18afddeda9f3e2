#pragma once

// The arithmetic of an adaptive grid whose columns all have one fixed width: how many columns fit,
// where they stand, and which rows a band of the content crosses. No widgets, so it is tested on
// its own and shared by the lazy grid and the plain column layout.
#include <span>

namespace hb::lazy_grid {

struct ColumnGeometry {
    int columns = 1;
    double itemWidth = 1.0;
    double spacing = 0.0;
    // Offset of the first column from the left edge of the available width.
    double leading = 0.0;

    [[nodiscard]] double columnX(int column) const { return leading + column * (itemWidth + spacing); }
    [[nodiscard]] double totalWidth() const { return columns * itemWidth + (columns - 1) * spacing; }
};

// As many columns of exactly `itemWidth` as fit `availableWidth` with `spacing` between them, and
// never fewer than one; the block of columns is centred. When not even one column fits, the one
// column is as wide as the available width (1 at least). An item width below 1 (or not a number)
// counts as 1, a negative spacing or width as 0.
[[nodiscard]] ColumnGeometry adaptiveColumns(double availableWidth, double itemWidth, double spacing);

// Rows needed for `itemCount` items in `columns` columns (0 for no items).
[[nodiscard]] int rowCount(int itemCount, int columns);

// Rows [first, last) of height `rowHeight`, `spacing` apart and starting at 0, that meet the band
// [top, bottom). A band in a gap may include the row above it: callers only use this to decide
// what to build, where one row too many is harmless and one too few is a hole on screen.
struct RowRange {
    int first = 0;
    int last = 0;

    [[nodiscard]] bool isEmpty() const { return last <= first; }
    [[nodiscard]] bool contains(int row) const { return row >= first && row < last; }
};
[[nodiscard]] RowRange rowsMeeting(double top, double bottom, double rowHeight, double spacing, int rowCount);
// The same for rows of their own heights, given by where each starts: `rowTops` holds one more
// entry than there are rows, row r covering [rowTops[r], rowTops[r + 1]) with the gap below it, so
// the last entry is where a row after the last would start. Tops must not decrease. Binary search:
// a band costs log(rows), whatever the catalog.
[[nodiscard]] RowRange rowsMeeting(double top, double bottom, std::span<const int> rowTops);

}  // namespace hb::lazy_grid
