#pragma once

#include "catalogs/uigradients/ui_gradient.h"
#include "catalogs/webgradients/gradients.h"
#include "drawing/graphics/color.h"
#include "drawing/graphics/layer.h"

#include <memory>
#include <string>
#include <vector>

namespace hb::browser {

// The colour codes of a gradient as one UTF-8 text, the way a card shows them under its preview and
// copies them to the clipboard:
//
//     linear: #FF9A9E → #FAD0C4 → #FAD0C4
//
// One line per gradient layer: the layer's type word, ": ", then its colours in order, each as a
// hex code ("#RRGGBB", or "#RRGGBBAA" when the colour is not fully opaque) joined by " → ". Lines
// are joined by a line feed, with none after the last. A colour with red, green or blue outside
// 0...1 has no code, so its place between two arrows stays empty. Built anew on every call.

// One line per gradient layer of the entry's tree (see gradientLayers); a layer's background colour
// is never listed.
std::string colorText(Gradients entry);

// Always one line, "linear: " and the entry's colours in catalog order: the uiGradients view draws
// every entry as an axial gradient.
std::string colorText(UIGradient entry);

// The text of any layer tree by the webgradients rule; colorText(entry) is this of entry.layer().
std::string colorText(const graphics::Layer &root);

// The layers whose colours the webgradients text lists, from a freshly built tree: the root alone
// when it is itself a gradient layer (its sublayers, if any, are not looked at); otherwise the
// root's direct sublayers that are gradient layers, in sublayer order. Each pointer shares ownership
// of its own layer only, not of the root above it. A null root gives an empty list.
std::vector<std::shared_ptr<graphics::GradientLayer>> gradientLayers(Gradients entry);
std::vector<std::shared_ptr<graphics::GradientLayer>> gradientLayers(const std::shared_ptr<graphics::Layer> &root);

// "linear" for an axial gradient, "radial" and "conic" for the other two types.
std::string layerTypeWord(graphics::GradientLayerType type);

// The layer's colours, in order.
std::vector<graphics::Color> layerColors(const graphics::GradientLayer &layer);

}  // namespace hb::browser
