/*
 * Plain value types for points, sizes and rectangles, each compared member by member.
 */
#pragma once

namespace hb::graphics {

struct Point {
    double x = 0.0;
    double y = 0.0;
    friend constexpr bool operator==(const Point &, const Point &) = default;
};

struct Size {
    double width = 0.0;
    double height = 0.0;
    // Negated comparisons make a NaN side count as empty, as zero and negative sides do.
    constexpr bool isEmpty() const { return !(width > 0.0) || !(height > 0.0); }
    friend constexpr bool operator==(const Size &, const Size &) = default;
};

struct Rect {
    Point origin;
    Size size;
    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }
    constexpr bool isEmpty() const { return size.isEmpty(); }
    friend constexpr bool operator==(const Rect &, const Rect &) = default;
};

}  // namespace hb::graphics
