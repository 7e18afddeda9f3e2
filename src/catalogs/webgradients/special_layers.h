#pragma once

// The entries whose trees the collection's stylesheet cannot express as one linear gradient: the
// radial entry and the layered ones. Internal to the module.

#include "catalogs/webgradients/gradients.h"

#include <memory>

namespace hb::gradients_detail {

// A new tree for a radial or layered entry. Asserts when given a plain linear entry, whose tree
// comes from its catalog row.
std::shared_ptr<graphics::Layer> specialLayer(Gradients entry);

}  // namespace hb::gradients_detail
