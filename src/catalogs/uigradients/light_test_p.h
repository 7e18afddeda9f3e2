#pragma once

// Internal to the uiGradients module; not part of its public interface.

#include "drawing/graphics/color.h"

namespace hb::uigradients {

// A colour is light when it has at least three components (red, green, blue) and
// (red * 299 + green * 587 + blue * 114) / 1000 >= 0.5. A grayscale colour has two components and
// is never light, whatever its level: the test reads components, not the colour's look.
bool isLightColor(const graphics::Color &color);

}  // namespace hb::uigradients
