#pragma once

#include "drawing/png/png.h"
#include "png_reader/png_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hb::png::testing {

// A premultiplied RGBA image owned by a test, with optional padding at the end of each row.
struct TestImage {
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    std::vector<std::uint8_t> pixels;

    PremultipliedRgbaView view() const { return {pixels.data(), width, height, stride}; }
    std::uint8_t *pixel(int x, int y) { return pixels.data() + y * stride + x * 4; }
    const std::uint8_t *pixel(int x, int y) const { return pixels.data() + y * stride + x * 4; }
};

// Row padding is filled with a byte no encoder should copy into a file.
inline TestImage blankImage(int width, int height, int paddingBytes = 0)
{
    TestImage image{width, height, std::ptrdiff_t{width} * 4 + paddingBytes, {}};
    image.pixels.assign(static_cast<std::size_t>(image.stride) * static_cast<std::size_t>(height), 0xAB);
    return image;
}

// Premultiplies a straight value the way a reader does: round(straight * alpha / 255). The exact
// product is never halfway between two integers (2 * s * a is even, 255 is odd), so the direction
// of tie-breaking cannot matter.
inline std::uint8_t premultiplyChannel(unsigned straight, unsigned alpha)
{
    return static_cast<std::uint8_t>((2 * straight * alpha + 255) / 510);
}

// A diagonal gradient between two straight colours, alpha changing along the other diagonal when
// translucent, premultiplied with exact rounding as the renderer does.
enum class Opacity { opaque, translucent };
TestImage gradientImage(int width, int height, Opacity opacity, int paddingBytes = 0);

// Seeded pseudo-random valid premultiplied pixels (every channel at most its alpha).
TestImage noiseImage(int width, int height, std::uint32_t seed);

// Compares a decoded (straight) image, premultiplied again, with the drawn pixels; returns a
// description of the first difference, or the empty text when they are equal.
std::string compareWithDrawn(const TestImage &drawn, const DecodedImage &decoded);

}  // namespace hb::png::testing
