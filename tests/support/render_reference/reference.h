#pragma once

// A plain double-precision evaluation of the drawing rules, one pixel at a time, written without
// looking at the renderer's shortcuts: no fast paths, no vectors, a straightforward stop search.

#include "drawing/graphics/layer.h"

#include <array>
#include <vector>

namespace hb::render::testing {

// Premultiplied red, green, blue, alpha in 0..1.
using Exact = std::array<double, 4>;

struct ExactImage {
    int width = 0;
    int height = 0;
    std::vector<Exact> pixels;
    Exact &at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    const Exact &at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The W3C blend function B(Cb, Cs) for one channel.
double blendChannel(graphics::BlendMode mode, double backdrop, double source);

// Composites an unpremultiplied source colour of alpha `alpha` onto a premultiplied backdrop.
Exact compositeSourceOver(const Exact &backdrop, const std::array<double, 3> &source, double alpha);
Exact compositeBlend(graphics::BlendMode mode, const Exact &backdrop, const std::array<double, 3> &source,
                     double alpha);

// Draws `root` over `backdrop` (every pixel the same size as the image).
ExactImage evaluate(const graphics::Layer &root, double scale, ExactImage backdrop);

}  // namespace hb::render::testing
