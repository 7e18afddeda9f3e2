/*
 * Builds the offscreen gradient layer for a uiGradients entry from its colours, with a fixed frame
 * and a vertical axis.
 */
#include "browser/gradient_views/render_layer.h"

namespace hb {

std::shared_ptr<graphics::GradientLayer> renderLayer(UIGradient gradient)
{
    auto layer = graphics::GradientLayer::make();
    layer->setFrame({{0.0, 0.0}, {200.0, 200.0}});
    layer->setColors(gradient.data().colors);
    layer->setStartPoint({0.5, 0.0});
    layer->setEndPoint({0.5, 1.0});
    return layer;
}

}  // namespace hb
