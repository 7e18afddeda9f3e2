// The test-support PNG reader, given any bytes: it never reads out of bounds, and a file it accepts
// holds pixels that the encoder writes and the reader reads back to the same premultiplied values.

#include "fuzz_support.h"
#include "drawing/png/png.h"
#include "png_decoder/png_decoder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

std::uint8_t premultiplied(std::uint8_t channel, std::uint8_t alpha)
{
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

std::vector<std::uint8_t> premultiply(const std::vector<std::uint8_t>& straight)
{
    std::vector<std::uint8_t> out(straight.size());
    for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
        const std::uint8_t alpha = straight[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            out[i + c] = premultiplied(straight[i + c], alpha);
        out[i + 3] = alpha;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto decoded = hb::png::testing::decode(std::span<const std::uint8_t>(data, size));
    if (!decoded)
        return 0;
    const auto& image = decoded.value();
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    FUZZ_CHECK(image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);

    // Re-encoding very large pictures only slows the search down; their decoding was the point.
    if (image.pixels.size() > (std::size_t{1} << 22))
        return 0;
    const auto drawn = premultiply(image.pixels);
    const hb::png::PremultipliedRgbaView view{drawn.data(), image.width, image.height, static_cast<std::ptrdiff_t>(image.width) * 4};
    const auto file = hb::png::encode(view);
    FUZZ_CHECK(file.hasValue());
    const auto& bytes = file.value();
    const auto again = hb::png::testing::decode(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    FUZZ_CHECK(again.hasValue());
    FUZZ_CHECK(again.value().width == image.width && again.value().height == image.height);
    FUZZ_CHECK(premultiply(again.value().pixels) == drawn);
    return 0;
}
