#pragma once

#include "drawing/png/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// PNG files of rendered images: 8-bit RGBA (colour type 6), unpremultiplied, tagged sRGB.
//
// The renderer works in premultiplied alpha; PNG stores straight alpha. The conversion is chosen so
// that decoding a file and premultiplying it again with round-to-nearest,
//     premultiplied = round(straight * alpha / 255),
// gives back exactly the pixels that were drawn, for every (colour, alpha) pair with colour <= alpha.
namespace hb::png {

// A borrowed view of a premultiplied RGBA image, 8 bits per channel, in R, G, B, A byte order.
// Row y starts at pixels + y * stride; stride is in bytes and at least width * 4.
struct PremultipliedRgbaView {
    const std::uint8_t *pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};

// Encodes the image as a complete PNG file: IHDR, sRGB (perceptual intent), IDAT, IEND.
// Fails with invalidImage for an empty image (PNG has no 0-pixel images). A channel above its
// pixel's alpha (not a valid premultiplied value) is stored as 255.
// The output depends only on the pixels, never on timing or threads.
Result<std::vector<std::uint8_t>> encode(const PremultipliedRgbaView &image);

}  // namespace hb::png
