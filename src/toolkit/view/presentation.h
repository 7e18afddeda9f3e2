#pragma once

#include "drawing/graphics/layer.h"

#include <functional>
#include <memory>

namespace hb::view {

// How far a running animation has got, from 0 at its start to 1 at its end.
using AnimationProgress = std::function<double(const graphics::Layer::RunningAnimation &running)>;

// A new tree equal to `model` in every property, except that the "colors" of gradient layers show
// what their animations present at the given progress. Animations are not copied.
std::shared_ptr<graphics::Layer> presentationTree(const graphics::Layer &model, const AnimationProgress &progress);

}  // namespace hb::view
