#pragma once

#include "catalogs/uigradients/ui_gradient.h"
#include "drawing/graphics/layer.h"

#include <memory>

namespace hb {

// A new gradient layer of the entry, owned by the caller: axial, 200 × 200 points at the origin,
// the entry's colours evenly spaced (locations absent) from the middle of the top edge to the
// middle of the bottom edge, the direction in which GradientView draws. Whoever renders it sets its
// frame to the size wanted first.
std::shared_ptr<graphics::GradientLayer> renderLayer(UIGradient gradient);

}  // namespace hb
