/*
 * Builds the gradient layers of the webgradients trees. The overloads taking catalog integers
 * convert each colour through catalogColor, copy the locations into a vector and forward to the
 * Color overloads with no filter. Those make a new gradient layer, set its points, colours and
 * locations, and attach the filter only when one is given. The radial form first switches the
 * layer type to radial and then takes the same steps.
 */
#include "catalogs/webgradients/gradient_layers.h"

#include "catalogs/webgradients/gradients_table.h"

#include <utility>

namespace hb {
namespace {

// Converts the catalog integers in order, one Color for each. An empty span gives an empty vector.
std::vector<graphics::Color> catalogColors(std::span<const std::uint32_t> colors)
{
    std::vector<graphics::Color> converted;
    converted.reserve(colors.size());
    for (const std::uint32_t color : colors)
        converted.push_back(gradients_detail::catalogColor(color));
    return converted;
}

void applyFilter(graphics::Layer &layer, std::optional<graphics::BlendFilter> filter)
{
    // Without a filter the list stays as a new layer has it (empty), meaning source-over.
    if (filter)
        layer.setBackgroundFilters({*filter});
}

}  // namespace

graphics::Color gradients_detail::catalogColor(std::uint32_t rgb, double alpha)
{
    // Each channel is the byte at its shift divided by 255. For 0x16D9E3, red 0x16 = 22 gives
    // about 0.086, green 0xD9 = 217 gives about 0.851 and blue 0xE3 = 227 gives about 0.890. The
    // 0xFF mask drops any bits above 23.
    const auto channel = [rgb](unsigned shift) { return static_cast<double>((rgb >> shift) & 0xFFu) / 255.0; };
    return graphics::Color::rgb(channel(16), channel(8), channel(0), alpha);
}

std::shared_ptr<graphics::GradientLayer> linearGradientLayer(Direction direction, std::span<const std::uint32_t> colors,
                                                             std::span<const double> locations)
{
    return linearGradientLayer(direction, catalogColors(colors),
                               std::vector<double>(locations.begin(), locations.end()), std::nullopt);
}

std::shared_ptr<graphics::GradientLayer> linearGradientLayer(Direction direction, std::vector<graphics::Color> colors,
                                                             std::vector<double> locations,
                                                             std::optional<graphics::BlendFilter> filter)
{
    auto layer = graphics::GradientLayer::make();
    // A side gives edge midpoints. An angle gives two opposite points on the circle of radius 0.5
    // about the centre.
    layer->setStartPoint(direction.startPoint());
    layer->setEndPoint(direction.endPoint());
    layer->setColors(std::move(colors));
    layer->setLocations(std::move(locations));
    applyFilter(*layer, filter);
    return layer;
}

std::shared_ptr<graphics::GradientLayer> radialGradientLayer(std::span<const std::uint32_t> colors,
                                                             std::span<const double> locations, graphics::Point start,
                                                             graphics::Point end)
{
    return radialGradientLayer(catalogColors(colors), std::vector<double>(locations.begin(), locations.end()),
                               std::nullopt, start, end);
}

std::shared_ptr<graphics::GradientLayer> radialGradientLayer(std::vector<graphics::Color> colors,
                                                             std::vector<double> locations,
                                                             std::optional<graphics::BlendFilter> filter,
                                                             graphics::Point start, graphics::Point end)
{
    auto layer = graphics::GradientLayer::make();
    // The type is set first. For a radial layer the two points are the centre and the point that
    // sets the radii, not the ends of an axis.
    layer->setType(graphics::GradientLayerType::radial);
    layer->setStartPoint(start);
    layer->setEndPoint(end);
    layer->setColors(std::move(colors));
    layer->setLocations(std::move(locations));
    applyFilter(*layer, filter);
    return layer;
}

}  // namespace hb
