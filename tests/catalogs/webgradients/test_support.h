#pragma once

#include "drawing/graphics/color.h"
#include "drawing/graphics/geometry.h"
#include "drawing/graphics/layer.h"

#include <cstdint>
#include <functional>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

namespace hb::graphics {

// Readable failure messages for the graphics values the catalog tests compare.
inline void PrintTo(const Color &color, std::ostream *out)
{
    *out << (color.model() == Color::Model::rgb ? "rgb(" : "gray(") << color.red() << ", " << color.green() << ", "
         << color.blue() << ", a=" << color.alpha() << ")";
}

inline void PrintTo(const Point &point, std::ostream *out) { *out << "(" << point.x << ", " << point.y << ")"; }

}  // namespace hb::graphics

namespace hb::catalog_test {

// A colour 0xRRGGBB as the collection writes it, converted by hand (R/255, G/255, B/255); opaque
// unless an alpha is given.
inline graphics::Color opaque(std::uint32_t rgb, double alpha = 1.0)
{
    return graphics::Color::rgb(static_cast<double>(rgb >> 16 & 0xFF) / 255.0,
                                static_cast<double>(rgb >> 8 & 0xFF) / 255.0, static_cast<double>(rgb & 0xFF) / 255.0,
                                alpha);
}
inline graphics::Color white(double alpha) { return graphics::Color::rgb(1, 1, 1, alpha); }
inline graphics::Color black(double alpha) { return graphics::Color::rgb(0, 0, 0, alpha); }

// Visits the root and every layer below it, depth first, in drawing order.
inline void forEachLayer(const graphics::Layer &root,
                         const std::function<void(const graphics::Layer &, int depth)> &visit, int depth = 0)
{
    visit(root, depth);
    for (const auto &sublayer : root.sublayers())
        forEachLayer(*sublayer, visit, depth + 1);
}

// Every property of a tree that drawing or the colour text reads, as one text: two trees with the
// same text draw the same.
inline std::string describeTree(const graphics::Layer &root)
{
    std::ostringstream out;
    out << std::setprecision(17);
    forEachLayer(root, [&out](const graphics::Layer &layer, int depth) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
        out << "bounds " << layer.bounds().width() << "x" << layer.bounds().height() << " frame "
            << layer.frame().width() << "x" << layer.frame().height();
        if (layer.backgroundColor()) {
            graphics::PrintTo(*layer.backgroundColor(), &out);
        }
        for (const auto &filter : layer.backgroundFilters())
            out << " filter " << filter.name();
        if (const auto *gradient = layer.asGradientLayer()) {
            out << " gradient " << static_cast<int>(gradient->type()) << " ";
            graphics::PrintTo(gradient->startPoint(), &out);
            graphics::PrintTo(gradient->endPoint(), &out);
            for (const auto &color : gradient->colors())
                graphics::PrintTo(color, &out);
            if (gradient->locations()) {
                out << " at";
                for (const double location : *gradient->locations())
                    out << " " << location;
            }
        }
        out << "\n";
    });
    return out.str();
}

}  // namespace hb::catalog_test
