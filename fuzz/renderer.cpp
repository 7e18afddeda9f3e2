// The renderer given any layer tree: geometry with NaN, infinities, huge and tiny values; any
// colours, locations, gradient types and blend filters; small images at odd scales. Every pixel
// must be a valid premultiplied value, and the bytes must not depend on the thread count, on every
// instruction-set path this processor has.

#include "drawing/render/renderer.h"
#include "drawing/graphics/blend_filter.h"
#include "drawing/graphics/layer.h"
#include "drawing/render/image.h"
#include "fuzz_support.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

namespace {

using namespace hb;

// Mostly the values that break arithmetic, sometimes any bit pattern, sometimes an ordinary number.
double consumeNumber(FuzzedDataProvider &input)
{
    // Values that break arithmetic: both signed zeros, 5e-324 (the smallest positive subnormal),
    // numbers near overflow, the largest finite doubles, both infinities and a quiet NaN.
    constexpr std::array<double, 16> telling{
        0.0,
        -0.0,
        0.5,
        1.0,
        -1.0,
        2.0,
        1e-300,
        5e-324,
        1e308,
        -1e308,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        1e50,
    };
    // Four sources are picked by one consumed integer. Once FuzzedDataProvider runs out of bytes
    // it yields the low end of each range, so the rest of a short input becomes table picks of
    // 0.0.
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return input.PickValueInArray(telling);
    case 1: {
        double value = 0.0;
        // Any 64-bit pattern is copied into the double with memcpy rather than a pointer cast,
        // which avoids undefined behaviour. This reaches NaN payloads, subnormals and infinities
        // that the table lacks.
        const std::uint64_t bits = input.ConsumeIntegral<std::uint64_t>();
        static_assert(sizeof bits == sizeof value);
        __builtin_memcpy(&value, &bits, sizeof value);
        return value;
    }
    case 2:
        // Around unit space, where gradient points and locations are ordinary, with some room
        // outside it on both sides.
        return input.ConsumeFloatingPointInRange(-4.0, 4.0);
    default:
        return input.ConsumeFloatingPointInRange(0.0, 64.0);
    }
}

graphics::Color consumeColor(FuzzedDataProvider &input)
{
    // Components come unchecked from consumeNumber, so colours with NaN, negative or huge channels
    // reach the renderer.
    if (input.ConsumeBool())
        return graphics::Color::grayscale(consumeNumber(input), consumeNumber(input));
    return graphics::Color::rgb(consumeNumber(input), consumeNumber(input), consumeNumber(input), consumeNumber(input));
}

graphics::Rect consumeRect(FuzzedDataProvider &input)
{
    // Origin and size share the same number source, so negative, infinite and NaN widths and
    // heights all occur.
    return {{consumeNumber(input), consumeNumber(input)}, {consumeNumber(input), consumeNumber(input)}};
}

std::shared_ptr<graphics::Layer> consumeLayer(FuzzedDataProvider &input, int depth)
{
    std::shared_ptr<graphics::Layer> layer;
    if (input.ConsumeBool()) {
        auto gradient = graphics::GradientLayer::make();
        constexpr std::array types{graphics::GradientLayerType::axial, graphics::GradientLayerType::radial,
                                   graphics::GradientLayerType::conic};
        gradient->setType(input.PickValueInArray(types));
        // Zero to six colours, so the empty and one-colour cases are covered.
        std::vector<graphics::Color> colors(input.ConsumeIntegralInRange<std::size_t>(0, 6));
        for (auto &color : colors)
            color = consumeColor(input);
        gradient->setColors(std::move(colors));
        if (input.ConsumeBool()) {
            // The count of locations is drawn independently of the count of colours, so the two
            // often differ.
            std::vector<double> locations(input.ConsumeIntegralInRange<std::size_t>(0, 7));
            for (double &location : locations)
                location = consumeNumber(input);
            gradient->setLocations(std::move(locations));
        }
        if (input.ConsumeBool())
            gradient->setStartPoint({consumeNumber(input), consumeNumber(input)});
        if (input.ConsumeBool())
            gradient->setEndPoint({consumeNumber(input), consumeNumber(input)});
        layer = gradient;
    } else {
        layer = graphics::Layer::make();
    }

    // Exactly one of the frame or the bounds is set, which exercises both ways of sizing a layer.
    if (input.ConsumeBool())
        layer->setFrame(consumeRect(input));
    else
        layer->setBounds(consumeRect(input));
    if (input.ConsumeBool())
        layer->setBackgroundColor(consumeColor(input));
    if (input.ConsumeBool()) {
        // The last name is one makeBlendFilter may refuse. A refused name is skipped, so the
        // filter list can end up empty.
        constexpr std::array<std::string_view, 7> names{
            "CIMultiplyBlendMode", "CIScreenBlendMode",    "CILightenBlendMode", "CISoftLightBlendMode",
            "CIOverlayBlendMode",  "CIColorBurnBlendMode", "CINoSuchBlendMode"};
        std::vector<graphics::BlendFilter> filters;
        for (std::size_t i = input.ConsumeIntegralInRange<std::size_t>(1, 2); i > 0; --i) {
            if (const auto filter = graphics::makeBlendFilter(input.PickValueInArray(names)))
                filters.push_back(*filter);
        }
        layer->setBackgroundFilters(std::move(filters));
    }
    // Recursion stops below depth 3 with at most three sublayers each, so a tree holds at most 1 +
    // 3 + 9 + 27 = 40 layers.
    if (depth < 3) {
        for (std::size_t i = input.ConsumeIntegralInRange<std::size_t>(0, 3); i > 0; --i)
            layer->addSublayer(consumeLayer(input, depth + 1));
    }
    return layer;
}

void checkPremultiplied(const render::Image &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const render::Pixel pixel = image.pixel(x, y);
            // In premultiplied form no colour channel may exceed alpha. For example, alpha 128
            // allows red up to 128.
            FUZZ_CHECK(pixel.red <= pixel.alpha && pixel.green <= pixel.alpha && pixel.blue <= pixel.alpha);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const graphics::Size imageSize{input.ConsumeFloatingPointInRange(0.0, 200.0),
                                   input.ConsumeFloatingPointInRange(0.0, 200.0)};
    // Zero, negative and infinite scales are included so that refusal paths get exercised as well
    // as drawing.
    constexpr std::array scales{1.0, 2.0, 3.0, 0.5, 1.5, 0.0, -1.0, std::numeric_limits<double>::infinity()};
    const double scale =
        input.ConsumeBool() ? input.PickValueInArray(scales) : input.ConsumeFloatingPointInRange(0.01, 4.0);
    constexpr std::array backdrops{render::Backdrop::transparent, render::Backdrop::opaqueBlack};
    const render::Backdrop backdrop = input.PickValueInArray(backdrops);
    const auto root = consumeLayer(input, 0);

    // When no pixel size exists the run still continues, so that refusal is checked at every
    // instruction set.
    const auto pixels = render::pixelSizeFor(imageSize, scale);
    // Keep each run small enough for many runs a second; the odd geometry is what finds faults.
    if (pixels && std::int64_t{pixels->width} * pixels->height > 300 * 300)
        return 0;

    for (const render::InstructionSet set : render::supportedInstructionSets()) {
        render::Image alone;
        render::Image shared;
        // The same tree is drawn with one thread and with four into separate images. The results
        // must agree on success and, below, byte for byte.
        const bool drawn = render::render(*root, imageSize, scale, alone, {1, set, backdrop});
        FUZZ_CHECK(drawn == render::render(*root, imageSize, scale, shared, {4, set, backdrop}));
        // Drawing must succeed exactly when pixelSizeFor found a size.
        FUZZ_CHECK(drawn == pixels.has_value());
        if (!drawn)
            continue;
        FUZZ_CHECK(alone == shared);
        checkPremultiplied(alone);
        // On an opaque black backdrop every pixel must come out fully opaque, whatever the layers
        // contain.
        if (backdrop == render::Backdrop::opaqueBlack) {
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x)
                    FUZZ_CHECK(alone.pixel(x, y).alpha == 255);
        }
    }
    return 0;
}
