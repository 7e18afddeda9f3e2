/*
 * Works out the layout numbers of a grid of fixed-size items: how many columns fit a width and
 * where they start, how many rows a count of items fills, and which rows meet a vertical band. The
 * functions share no state; a caller passes the columns from adaptiveColumns to rowCount and that
 * count to rowsMeeting.
 */
#include "platform/lazy_grid/grid_geometry.h"

#include <algorithm>
#include <cmath>

namespace hb::lazy_grid {

ColumnGeometry adaptiveColumns(double availableWidth, double itemWidth, double spacing)
{
    ColumnGeometry geometry;
    // Non-finite or out-of-range inputs are pinned: an item is at least 1 wide, and spacing and
    // width are at least 0.
    geometry.itemWidth = std::isfinite(itemWidth) ? std::max(1.0, itemWidth) : 1.0;
    geometry.spacing = std::isfinite(spacing) ? std::max(0.0, spacing) : 0.0;
    const double width = std::isfinite(availableWidth) ? std::max(0.0, availableWidth) : 0.0;
    // n columns need n * item + (n - 1) * spacing, so n = floor((width + spacing) / (item + spacing)).
    const double fitting = std::floor((width + geometry.spacing) / (geometry.itemWidth + geometry.spacing));
    // At least one column, even when one item is wider than the width; `leading` then goes
    // negative. Example: width 500, item 100, spacing 20 gives floor(520 / 120) = 4.
    geometry.columns = static_cast<int>(std::clamp(fitting, 1.0, 100000.0));
    geometry.leading = (width - geometry.totalWidth()) / 2.0;
    return geometry;
}

int rowCount(int itemCount, int columns)
{
    if (itemCount <= 0 || columns <= 0) {
        return 0;
    }
    // Ceiling division: 10 items in 4 columns give 13 / 4 = 3 rows.
    return (itemCount + columns - 1) / columns;
}

RowRange rowsMeeting(double top, double bottom, double rowHeight, double spacing, int rowCount)
{
    if (rowCount <= 0 || !(bottom > top) || !(rowHeight > 0.0)) {
        return {};
    }
    const double pitch = rowHeight + std::max(0.0, spacing);
    // Yields the half-open range [first, last). Example: height 100 and spacing 20 give pitch 120;
    // top 130 and bottom 360 give rows 1 to 3, so rows 1 and 2.
    const double first = std::floor(top / pitch);
    // A row starting exactly at `bottom` does not meet the band.
    const double last = std::ceil(bottom / pitch);
    RowRange range;
    range.first = static_cast<int>(std::clamp(first, 0.0, static_cast<double>(rowCount)));
    range.last = static_cast<int>(std::clamp(last, 0.0, static_cast<double>(rowCount)));
    return range;
}

}  // namespace hb::lazy_grid
