#include "browser/color_text/color_text.h"

#include "drawing/hex_color/hex_color.h"

#include <span>
#include <string_view>

namespace hb::browser {
namespace {

constexpr std::string_view typeSeparator = ": ";
constexpr std::string_view colorSeparator = " \u2192 ";  // space, rightwards arrow, space
constexpr char lineSeparator = '\n';

// The alpha pair is written exactly when the colour is not fully opaque.
std::string colorListText(std::span<const graphics::Color> colors)
{
    std::string text;
    bool first = true;
    for (const graphics::Color &color : colors) {
        if (!first) {
            text += colorSeparator;
        }
        first = false;
        text += hex_color::formatHexColor(color, color.alpha() < 1.0);
    }
    return text;
}

std::string layerLine(const graphics::GradientLayer &layer)
{
    std::string line = layerTypeWord(layer.type());
    line += typeSeparator;
    line += colorListText(layerColors(layer));
    return line;
}

// The one rule for which layers of a tree are listed. Calls visit(holder, layer) for each, in order;
// holder owns the layer (for the root it is rootHolder, which may be empty).
template <typename Visit>
void forEachListedLayer(const graphics::Layer &root, const std::shared_ptr<graphics::Layer> &rootHolder, Visit visit)
{
    if (const graphics::GradientLayer *gradientRoot = root.asGradientLayer()) {
        visit(rootHolder, *gradientRoot);
        return;
    }
    for (const std::shared_ptr<graphics::Layer> &sublayer : root.sublayers()) {
        if (sublayer == nullptr) {
            continue;
        }
        if (const graphics::GradientLayer *gradient = sublayer->asGradientLayer()) {
            visit(sublayer, *gradient);
        }
    }
}

}  // namespace

std::string colorText(Gradients entry) { return colorText(*entry.layer()); }

std::string colorText(UIGradient entry)
{
    const UIGradient::Data data = entry.data();
    std::string text = layerTypeWord(graphics::GradientLayerType::axial);
    text += typeSeparator;
    text += colorListText(data.colors);
    return text;
}

std::string colorText(const graphics::Layer &root)
{
    std::string text;
    bool first = true;
    forEachListedLayer(root, nullptr,
                       [&](const std::shared_ptr<graphics::Layer> &, const graphics::GradientLayer &layer) {
                           if (!first) {
                               text += lineSeparator;
                           }
                           first = false;
                           text += layerLine(layer);
                       });
    return text;
}

std::vector<std::shared_ptr<graphics::GradientLayer>> gradientLayers(Gradients entry)
{
    return gradientLayers(entry.layer());
}

std::vector<std::shared_ptr<graphics::GradientLayer>> gradientLayers(const std::shared_ptr<graphics::Layer> &root)
{
    std::vector<std::shared_ptr<graphics::GradientLayer>> layers;
    if (root == nullptr) {
        return layers;
    }
    forEachListedLayer(*root, root,
                       [&layers](const std::shared_ptr<graphics::Layer> &holder, const graphics::GradientLayer &) {
                           // Shares ownership with the layer's own holder, so the pointer stays valid while it is held.
                           layers.emplace_back(holder, holder->asGradientLayer());
                       });
    return layers;
}

std::string layerTypeWord(graphics::GradientLayerType type)
{
    switch (type) {
    case graphics::GradientLayerType::axial:
        return "linear";
    case graphics::GradientLayerType::radial:
        return "radial";
    case graphics::GradientLayerType::conic:
        return "conic";
    }
    return {};
}

std::vector<graphics::Color> layerColors(const graphics::GradientLayer &layer) { return layer.colors(); }

}  // namespace hb::browser
