#pragma once

// The compiled-in catalog rows. Internal to the module (and its tests): the rest of the app asks
// `Gradients` for names and layers.

#include "catalogs/webgradients/direction.h"
#include "catalogs/webgradients/gradients_cases.h"
#include "drawing/graphics/color.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace hb::gradients_detail {

enum class EntryKind : std::uint8_t {
    linear,  // one axial gradient from the row's direction, colours and locations
    radial,  // one radial gradient, built in special_layers.cpp
    layered,  // several blended layers, built in special_layers.cpp
};

// The longest colour list in the collection has nine stops.
inline constexpr std::size_t maximumStops = 9;

struct CatalogRow {
    std::string_view name;
    EntryKind kind = EntryKind::layered;
    // Meaningful for linear rows only.
    Direction direction = Direction::top();
    std::array<std::uint32_t, maximumStops> colorStorage{};
    std::array<double, maximumStops> locationStorage{};
    std::size_t stopCount = 0;

    std::span<const std::uint32_t> colors() const { return {colorStorage.data(), stopCount}; }
    std::span<const double> locations() const { return {locationStorage.data(), stopCount}; }
};

// Evaluated at compile time only, so a row with a location missing or a stop too many stops the
// build instead of drawing a wrong gradient.
consteval CatalogRow linearRow(std::string_view name, Direction direction, std::initializer_list<std::uint32_t> colors,
                               std::initializer_list<double> locations)
{
    if (colors.size() != locations.size())
        throw "a catalog row needs one location per colour";
    if (colors.size() == 0 || colors.size() > maximumStops)
        throw "a catalog row has 1 to 9 stops";
    CatalogRow row{name, EntryKind::linear, direction, {}, {}, colors.size()};
    std::size_t position = 0;
    for (const std::uint32_t color : colors)
        row.colorStorage[position++] = color;
    position = 0;
    for (const double location : locations)
        row.locationStorage[position++] = location;
    return row;
}

consteval CatalogRow radialRow(std::string_view name) { return {name, EntryKind::radial}; }
consteval CatalogRow layeredRow(std::string_view name) { return {name, EntryKind::layered}; }

// The RGB colour of a catalog colour 0xRRGGBB (higher bits ignored): (R/255, G/255, B/255, alpha).
// Catalog colours are opaque; the overlays of layered entries give an alpha below 1.
graphics::Color catalogColor(std::uint32_t rgb, double alpha = 1.0);

extern const std::array<CatalogRow, gradientsCaseCount> catalogRows;

}  // namespace hb::gradients_detail
