#pragma once

#include "catalogs/uigradients/ui_gradient.h"
#include "catalogs/webgradients/gradients.h"

#include <cstdint>

namespace hb {

// An entry's identity in lists: its raw value, 1 to 180 for webgradients and 0 to 381 for
// uiGradients, the same number that names it in likes lists, toast containers and events.
constexpr std::int64_t id(Gradients gradient) { return gradient.rawValue(); }

constexpr std::int64_t id(UIGradient gradient) { return gradient.rawValue(); }

}  // namespace hb
