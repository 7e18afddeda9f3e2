#include "toolkit/lazy_grid/grid_geometry.h"

#include <algorithm>
#include <cmath>

namespace hb::lazy_grid {

ColumnGeometry adaptiveColumns(double availableWidth, double itemWidth, double spacing)
{
    ColumnGeometry geometry;
    geometry.itemWidth = std::isfinite(itemWidth) ? std::max(1.0, itemWidth) : 1.0;
    geometry.spacing = std::isfinite(spacing) ? std::max(0.0, spacing) : 0.0;
    const double width = std::isfinite(availableWidth) ? std::max(0.0, availableWidth) : 0.0;
    // n columns need n * item + (n - 1) * spacing, so n = floor((width + spacing) / (item + spacing)).
    const double fitting = std::floor((width + geometry.spacing) / (geometry.itemWidth + geometry.spacing));
    geometry.columns = static_cast<int>(std::clamp(fitting, 1.0, 100000.0));
    // A single column that does not fit takes the width there is, so nothing of it is cut off: the
    // view does not scroll sideways.
    if (geometry.columns == 1 && geometry.itemWidth > width) {
        geometry.itemWidth = std::max(1.0, width);
    }
    geometry.leading = (width - geometry.totalWidth()) / 2.0;
    return geometry;
}

int rowCount(int itemCount, int columns)
{
    if (itemCount <= 0 || columns <= 0) {
        return 0;
    }
    return (itemCount + columns - 1) / columns;
}

RowRange rowsMeeting(double top, double bottom, double rowHeight, double spacing, int rowCount)
{
    if (rowCount <= 0 || !(bottom > top) || !(rowHeight > 0.0)) {
        return {};
    }
    const double pitch = rowHeight + std::max(0.0, spacing);
    const double first = std::floor(top / pitch);
    // A row starting exactly at `bottom` does not meet the band.
    const double last = std::ceil(bottom / pitch);
    RowRange range;
    range.first = static_cast<int>(std::clamp(first, 0.0, static_cast<double>(rowCount)));
    range.last = static_cast<int>(std::clamp(last, 0.0, static_cast<double>(rowCount)));
    return range;
}

RowRange rowsMeeting(double top, double bottom, std::span<const int> rowTops)
{
    if (rowTops.size() < 2 || !(bottom > top) || !(top < rowTops.back())) {
        return {};
    }
    const auto rows = static_cast<int>(rowTops.size() - 1);
    const auto starts = rowTops.first(static_cast<std::size_t>(rows));
    // The last row starting at or above `top` meets the band (or its gap does), as in the even case.
    const auto firstAfter =
        std::upper_bound(starts.begin(), starts.end(), top, [](double value, int rowTop) { return value < rowTop; });
    // A row starting exactly at `bottom` does not meet the band.
    const auto lastAfter =
        std::lower_bound(starts.begin(), starts.end(), bottom, [](int rowTop, double value) { return rowTop < value; });
    RowRange range;
    range.first = std::max(0, static_cast<int>(firstAfter - starts.begin()) - 1);
    range.last = static_cast<int>(lastAfter - starts.begin());
    if (range.last <= range.first) {
        return {};
    }
    return range;
}

}  // namespace hb::lazy_grid
