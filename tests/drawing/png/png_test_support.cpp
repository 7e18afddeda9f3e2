/*
 * Builds premultiplied RGBA test images, a smooth gradient and seeded noise, on top of
 * blankImage's buffer with its optional row padding. It also compares a decoded image with the
 * drawn one. The decoder returns straight values in packed rows, so each decoded pixel is
 * premultiplied again with premultiplyChannel and compared byte for byte with the drawn pixel at
 * its stride. The first difference is returned as text.
 */
#include "png_test_support.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

namespace hb::png::testing {

TestImage gradientImage(int width, int height, Opacity opacity, int paddingBytes)
{
    TestImage image = blankImage(width, height, paddingBytes);
    const double from[3] = {0.98, 0.44, 0.12};
    const double to[3] = {0.10, 0.35, 0.93};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples at pixel centres, averaging the horizontal and vertical fractions, so t
            // stays strictly between 0 and 1. For example, on a 2x1 image pixel (0,0) gets 0.25 *
            // 0.5 + 0.5 * 0.5 = 0.375.
            const double t = (x + 0.5) / width * 0.5 + (y + 0.5) / height * 0.5;
            // Measures x from the right edge, so alpha runs along the other diagonal. It stays
            // between 0.15 and 1.
            const double alpha = opacity == Opacity::opaque
                                     ? 1.0
                                     : 0.15 + 0.85 * ((width - x - 0.5) / width * 0.5 + (y + 0.5) / height * 0.5);
            std::uint8_t *out = image.pixel(x, y);
            for (int channel = 0; channel < 3; ++channel) {
                const double straight = from[channel] + (to[channel] - from[channel]) * t;
                // Premultiplies before the only rounding, so each channel is at most the rounded
                // alpha.
                out[channel] = static_cast<std::uint8_t>(std::lround(straight * alpha * 255.0));
            }
            out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0));
        }
    }
    return image;
}

TestImage noiseImage(int width, int height, std::uint32_t seed)
{
    TestImage image = blankImage(width, height);
    // A fixed seed gives the same image on every run with the same standard library.
    std::mt19937 random(seed);
    std::uniform_int_distribution<unsigned> byte(0, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t *out = image.pixel(x, y);
            // Alpha is drawn first so the colour channels can be bounded by it.
            const unsigned alpha = byte(random);
            for (int channel = 0; channel < 3; ++channel) {
                // The remainder modulo alpha + 1 keeps each channel at most alpha, so alpha 0
                // forces all channels to 0.
                out[channel] = static_cast<std::uint8_t>(byte(random) % (alpha + 1));
            }
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return image;
}

std::string compareWithDrawn(const TestImage &drawn, const DecodedImage &decoded)
{
    // Sizes are checked first, so the pixel loop below never indexes past the decoded buffer.
    if (decoded.width != drawn.width || decoded.height != drawn.height) {
        std::ostringstream out;
        out << "size " << decoded.width << "x" << decoded.height << ", drawn " << drawn.width << "x" << drawn.height;
        return out.str();
    }
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            const std::uint8_t *expected = drawn.pixel(x, y);
            // Decoded rows are packed at width * 4 bytes, unlike the drawn rows, which use stride.
            const std::uint8_t *straight =
                decoded.pixels.data() +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn.width) + static_cast<std::size_t>(x)) * 4;
            const unsigned alpha = straight[3];
            // Alpha is compared as stored. For example, straight 255 under alpha 128 gives (65280
            // + 255) / 510 = 128.
            const std::uint8_t again[4] = {premultiplyChannel(straight[0], alpha),
                                           premultiplyChannel(straight[1], alpha),
                                           premultiplyChannel(straight[2], alpha), straight[3]};
            if (!std::equal(again, again + 4, expected)) {
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << "): drawn " << +expected[0] << "," << +expected[1] << ","
                    << +expected[2] << "," << +expected[3] << " read back " << +again[0] << "," << +again[1] << ","
                    << +again[2] << "," << +again[3] << " (stored " << +straight[0] << "," << +straight[1] << ","
                    << +straight[2] << "," << +straight[3] << ")";
                return out.str();
            }
        }
    }
    // Empty text means every pixel matched.
    return {};
}

}  // namespace hb::png::testing
