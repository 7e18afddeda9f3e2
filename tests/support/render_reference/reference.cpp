/*
 * Evaluates a layer tree into an image of premultiplied doubles, one pixel at a time. drawLayer
 * walks the tree depth first and places each sublayer at its frame origin. Each pixel gets a
 * coverage from how much of it the layer's rectangle overlaps in device pixels. The background
 * colour is composited first, then an axial or radial gradient whose colour comes from the sorted
 * stops. The gradient is composited source-over, or with the blend mode of its first background
 * filter.
 */
#include "render_reference/reference.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hb::render::testing {
namespace {

using graphics::BlendMode;
using graphics::GradientLayer;
using graphics::GradientLayerType;
using graphics::Layer;

// NaN becomes 0 and anything else is clamped to 0..1, so a bad channel never carries into the
// compositing.
double clamp01(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); }

struct Stop {
    double location;
    std::array<double, 4> colour;  // unpremultiplied
};

// Locations are used only when there is one for every colour and all are finite; otherwise the
// stops are spread evenly, so three colours sit at 0, 0.5 and 1, and a single colour sits at 0.
// The stable sort keeps stops with equal locations in the order given.
std::vector<Stop> sortedStops(const GradientLayer &layer)
{
    const auto &colours = layer.colors();
    const auto &locations = layer.locations();
    bool given = locations.has_value() && locations->size() == colours.size();
    if (given) {
        for (double location : *locations)
            given = given && std::isfinite(location);
    }
    std::vector<Stop> stops;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const double evenly = colours.size() == 1 ? 0.0 : double(i) / double(colours.size() - 1);
        stops.push_back({given ? (*locations)[i] : evenly,
                         {clamp01(colours[i].red()), clamp01(colours[i].green()), clamp01(colours[i].blue()),
                          clamp01(colours[i].alpha())}});
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop &a, const Stop &b) { return a.location < b.location; });
    return stops;
}

// Before the first stop the first colour is returned. k ends as the last stop at or below t, so
// where locations are equal the later stop wins, and an infinite t gives the last colour. Between
// two stops the unpremultiplied channels are interpolated linearly: with stops at 0 and 1 and t =
// 0.25, f is 0.25.
std::array<double, 4> colourAt(const std::vector<Stop> &stops, double t)
{
    if (t < stops.front().location)
        return stops.front().colour;
    std::size_t k = 0;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (stops[i].location <= t)
            k = i;
    }
    if (k + 1 == stops.size())
        return stops.back().colour;
    // A gap whose inverse overflows (below 1 / DBL_MAX) is a hard edge, as equal locations are.
    const double gap = stops[k + 1].location - stops[k].location;
    if (!std::isfinite(1.0 / gap))
        return stops[k + 1].colour;
    const double f = (t - stops[k].location) / gap;
    std::array<double, 4> colour{};
    for (std::size_t c = 0; c < 4; ++c)
        colour[c] = stops[k].colour[c] + f * (stops[k + 1].colour[c] - stops[k].colour[c]);
    return colour;
}

// Share of pixel [p, p + 1) between two edges; an edge may be infinite.
double share(int pixel, double lowEdge, double highEdge)
{
    // Example: pixel 3 with edges 2.5 and 3.25 gives low 3 and high 3.25, a share of 0.25; an edge
    // outside the pixel gives 0.
    const double low = std::max(lowEdge, double(pixel));
    const double high = std::min(highEdge, double(pixel) + 1.0);
    return std::clamp(high - low, 0.0, 1.0);
}

// u and v are fractions of the layer's bounds. In axial mode t is the projection onto start→end,
// so the start gives 0 and the end gives 1: with start (0,0), end (1,0) and u 0.25, t is 0.25. A
// zero length gives infinity, which is the last colour. Any other type is radial around the start
// point, with radii |e.x−s.x| and |e.y−s.y|. A zero radius gives a finite distance only exactly on
// the centre.
double gradientT(const GradientLayer &layer, double u, double v)
{
    const auto s = layer.startPoint();
    const auto e = layer.endPoint();
    const double infinity = std::numeric_limits<double>::infinity();
    if (layer.type() == GradientLayerType::axial) {
        const double dx = e.x - s.x;
        const double dy = e.y - s.y;
        const double lengthSquared = dx * dx + dy * dy;
        if (lengthSquared == 0.0)
            return infinity;
        return ((u - s.x) * dx + (v - s.y) * dy) / lengthSquared;
    }
    const auto distance = [&](double p, double centre, double radius) {
        if (radius == 0.0)
            return p == centre ? 0.0 : infinity;
        return (p - centre) / radius;
    };
    const double du = distance(u, s.x, std::abs(e.x - s.x));
    const double dv = distance(v, s.y, std::abs(e.y - s.y));
    return std::sqrt(du * du + dv * dv);
}

// A non-finite bound or offset skips this layer and also all of its sublayers, because the return
// comes before the sublayer loop.
void drawLayer(const Layer &layer, double offsetX, double offsetY, double scale, ExactImage &image)
{
    const auto &b = layer.bounds();
    for (double value : {b.origin.x, b.origin.y, b.size.width, b.size.height, offsetX, offsetY}) {
        if (!std::isfinite(value))
            return;
    }
    // Bounds in points; each edge in device pixels is scaled on its own.
    const double x = b.origin.x + offsetX;
    const double y = b.origin.y + offsetY;
    const double width = b.size.width;
    const double height = b.size.height;
    // A layer with no area paints nothing itself, but its sublayers are still drawn.
    if (width > 0.0 && height > 0.0) {
        const auto *gradient = layer.asGradientLayer();
        // Conic gradients and gradients without colours paint only the background.
        bool drawsGradient = gradient && !gradient->colors().empty() && gradient->type() != GradientLayerType::conic;
        if (drawsGradient) {
            // Points that are not finite, or so far apart that the squared length overflows, give
            // no gradient.
            const auto s = gradient->startPoint();
            const auto e = gradient->endPoint();
            const double dx = e.x - s.x;
            const double dy = e.y - s.y;
            drawsGradient = std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(e.x) && std::isfinite(e.y) &&
                            std::isfinite(dx * dx + dy * dy);
        }
        const auto stops = drawsGradient ? sortedStops(*gradient) : std::vector<Stop>{};
        for (int row = 0; row < image.height; ++row) {
            for (int column = 0; column < image.width; ++column) {
                // Coverage is the horizontal share times the vertical share, so a pixel that a
                // layer edge halves gets 0.5.
                const double coverage =
                    share(column, x * scale, (x + width) * scale) * share(row, y * scale, (y + height) * scale);
                if (coverage <= 0.0)
                    continue;
                Exact &pixel = image.at(column, row);
                // The background and the gradient are composited one after the other into the same
                // pixel, so the gradient lies over the background.
                if (const auto &background = layer.backgroundColor()) {
                    pixel = compositeSourceOver(
                        pixel, {clamp01(background->red()), clamp01(background->green()), clamp01(background->blue())},
                        clamp01(background->alpha()) * coverage);
                }
                if (!drawsGradient)
                    continue;
                // The pixel centre is mapped back to points and taken as a fraction of the bounds:
                // at scale 2, column 0, x 0 and width 10, u is 0.025.
                const double u = ((column + 0.5) / scale - x) / width;
                const double v = ((row + 0.5) / scale - y) / height;
                const auto colour = colourAt(stops, gradientT(*gradient, u, v));
                const std::array<double, 3> rgb{colour[0], colour[1], colour[2]};
                if (gradient->backgroundFilters().empty()) {
                    pixel = compositeSourceOver(pixel, rgb, colour[3] * coverage);
                } else {
                    // Only the first filter's mode is used.
                    pixel =
                        compositeBlend(gradient->backgroundFilters().front().mode, pixel, rgb, colour[3] * coverage);
                }
            }
        }
    }
    // The offset makes the sublayer's bounds origin land at its frame origin. For example, a frame
    // at 10 with bounds at 4 draws content point 4 at parent point 10.
    for (const auto &sublayer : layer.sublayers()) {
        drawLayer(*sublayer, offsetX + sublayer->frame().origin.x - sublayer->bounds().origin.x,
                  offsetY + sublayer->frame().origin.y - sublayer->bounds().origin.y, scale, image);
    }
}

}  // namespace

// cb and cs are unpremultiplied channels. A mode not listed falls through to cs, plain source
// colour. For colorBurn with cb 0.5 and cs 0.8 the result is 1 − min(1, 0.625) = 0.375.
double blendChannel(BlendMode mode, double cb, double cs)
{
    switch (mode) {
    case BlendMode::multiply:
        return cb * cs;
    case BlendMode::screen:
        return cb + cs - cb * cs;
    case BlendMode::overlay:
        // HardLight(Cs, Cb): the backdrop decides.
        return cb <= 0.5 ? cs * 2.0 * cb : cs + (2.0 * cb - 1.0) - cs * (2.0 * cb - 1.0);
    case BlendMode::lighten:
        return std::max(cb, cs);
    case BlendMode::softLight: {
        if (cs <= 0.5)
            return cb - (1.0 - 2.0 * cs) * cb * (1.0 - cb);
        // For softLight, D(cb) is a cubic up to 0.25 and the square root above it.
        const double d = cb <= 0.25 ? ((16.0 * cb - 12.0) * cb + 4.0) * cb : std::sqrt(cb);
        return cb + (2.0 * cs - 1.0) * (d - cb);
    }
    case BlendMode::colorBurn:
        if (cb == 1.0)
            return 1.0;
        if (cs == 0.0)
            return 0.0;
        return 1.0 - std::min(1.0, (1.0 - cb) / cs);
    }
    return cs;
}

// The source is premultiplied by alpha here, and the backdrop is already premultiplied: a red
// source at 0.5 over a transparent backdrop gives (0.5, 0, 0, 0.5).
Exact compositeSourceOver(const Exact &backdrop, const std::array<double, 3> &source, double alpha)
{
    Exact result{};
    for (std::size_t c = 0; c < 3; ++c)
        result[c] = source[c] * alpha + backdrop[c] * (1.0 - alpha);
    result[3] = alpha + backdrop[3] * (1.0 - alpha);
    return result;
}

Exact compositeBlend(BlendMode mode, const Exact &backdrop, const std::array<double, 3> &source, double alpha)
{
    const double ab = backdrop[3];
    Exact result{};
    for (std::size_t c = 0; c < 3; ++c) {
        // The backdrop is unpremultiplied for B. Over a transparent backdrop cb is 0, but its
        // weight ab is also 0, so the source shows unchanged.
        const double cb = ab > 0.0 ? clamp01(backdrop[c] / ab) : 0.0;
        const double mixed = (1.0 - ab) * source[c] + ab * blendChannel(mode, cb, source[c]);
        result[c] = alpha * mixed + (1.0 - alpha) * backdrop[c];
    }
    result[3] = alpha + ab * (1.0 - alpha);
    return result;
}

// The backdrop is taken by value and returned drawn on. The root starts at offset 0, so only its
// bounds origin shifts it and its frame does not.
ExactImage evaluate(const Layer &root, double scale, ExactImage image)
{
    drawLayer(root, 0.0, 0.0, scale, image);
    return image;
}

}  // namespace hb::render::testing
