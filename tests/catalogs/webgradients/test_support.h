#pragma once

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/layer.h"

#include <cstdint>
#include <functional>
#include <ostream>

namespace hb::graphics {

// Readable failure messages for the graphics values the catalog tests compare.
inline void PrintTo(const Color& color, std::ostream* out)
{
    *out << (color.model() == Color::Model::rgb ? "rgb(" : "gray(") << color.red() << ", " << color.green()
         << ", " << color.blue() << ", a=" << color.alpha() << ")";
}

inline void PrintTo(const Point& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

}  // namespace hb::graphics

namespace hb::catalog_test {

// An opaque colour written as the collection writes it, converted by hand: 0xRRGGBB -> /255.
inline graphics::Color opaque(std::uint32_t rgb, double alpha = 1.0)
{
    return graphics::Color::rgb(static_cast<double>(rgb >> 16 & 0xFF) / 255.0,
                                static_cast<double>(rgb >> 8 & 0xFF) / 255.0,
                                static_cast<double>(rgb & 0xFF) / 255.0, alpha);
}
inline graphics::Color white(double alpha) { return graphics::Color::rgb(1, 1, 1, alpha); }
inline graphics::Color black(double alpha) { return graphics::Color::rgb(0, 0, 0, alpha); }

// Visits the root and every layer below it, depth first, in drawing order.
inline void forEachLayer(const graphics::Layer& root, const std::function<void(const graphics::Layer&, int depth)>& visit,
                         int depth = 0)
{
    visit(root, depth);
    for (const auto& sublayer : root.sublayers()) forEachLayer(*sublayer, visit, depth + 1);
}

}  // namespace hb::catalog_test
