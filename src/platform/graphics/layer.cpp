/*
 * Keeps a layer's frame and bounds sizes in step and holds its sublayers as shared pointers in a
 * list.
 */
#include "layer.h"

#include <algorithm>
#include <cassert>

namespace hb::graphics {

// The frame's size goes into the bounds but the bounds' origin is kept; setBounds does the
// reverse, so after either call the two sizes match.
void Layer::setFrame(const Rect& frame)
{
    frame_ = frame;
    bounds_.size = frame.size;
}

void Layer::setBounds(const Rect& bounds)
{
    bounds_ = bounds;
    frame_.size = bounds.size;
}

void Layer::addSublayer(std::shared_ptr<Layer> layer)
{
    assert(layer && "addSublayer needs a layer");
    assert(layer.get() != this && "a layer cannot be its own sublayer");
    sublayers_.push_back(std::move(layer));
}

// Matches the old layer by address and puts the replacement at its position; returns false with
// the list unchanged when it is absent, and only the first match is replaced.
bool Layer::replaceSublayer(const Layer& old, std::shared_ptr<Layer> replacement)
{
    assert(replacement && "replaceSublayer needs a replacement layer");
    const auto position = std::find_if(sublayers_.begin(), sublayers_.end(),
                                       [&old](const auto& sublayer) { return sublayer.get() == &old; });
    if (position == sublayers_.end()) return false;
    *position = std::move(replacement);
    return true;
}

}  // namespace hb::graphics
