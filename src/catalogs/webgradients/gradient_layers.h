#pragma once

#include "catalogs/webgradients/direction.h"
#include "drawing/graphics/blend_filter.h"
#include "drawing/graphics/color.h"
#include "drawing/graphics/geometry.h"
#include "drawing/graphics/layer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace hb {

// Builders of the gradient layers that make up the webgradients trees. Each call returns a new,
// unsized layer. Colours and locations are taken as given: nothing is sorted, clamped or checked
// against each other, and an empty list gives a layer with an empty list.
//
// Catalog colours are integers 0xRRGGBB (red in bits 16-23, green 8-15, blue 0-7); higher bits are
// ignored. Each becomes the opaque RGB colour (R/255, G/255, B/255, 1).

// An axial gradient along the direction's points.
std::shared_ptr<graphics::GradientLayer> linearGradientLayer(Direction direction, std::span<const std::uint32_t> colors,
                                                             std::span<const double> locations);

// An axial gradient along the direction's points; a filter, when given, becomes the layer's only
// background filter (without one the layer has none).
std::shared_ptr<graphics::GradientLayer> linearGradientLayer(Direction direction, std::vector<graphics::Color> colors,
                                                             std::vector<double> locations,
                                                             std::optional<graphics::BlendFilter> filter);

// A radial gradient centred at `start`; `end` sets its radii (the radial rule is stated in
// drawing/render/renderer.h).
std::shared_ptr<graphics::GradientLayer> radialGradientLayer(std::span<const std::uint32_t> colors,
                                                             std::span<const double> locations, graphics::Point start,
                                                             graphics::Point end);

std::shared_ptr<graphics::GradientLayer> radialGradientLayer(std::vector<graphics::Color> colors,
                                                             std::vector<double> locations,
                                                             std::optional<graphics::BlendFilter> filter,
                                                             graphics::Point start, graphics::Point end);

}  // namespace hb
