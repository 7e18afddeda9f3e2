#include "drawing/png/unpremultiply_p.h"

#include <array>
#include <cstring>

namespace hb::png::detail {
namespace {

// straightTable[a][c] for every alpha and channel value; 64 KiB, built at compile time. A table
// beats a division per channel, and translucent pixels are the slow path anyway.
using StraightTable = std::array<std::array<std::uint8_t, 256>, 256>;

constexpr StraightTable makeStraightTable()
{
    StraightTable table{};
    for (unsigned alpha = 1; alpha < 256; ++alpha) {
        for (unsigned channel = 0; channel < 256; ++channel) {
            const unsigned straight = (channel * 255u + alpha / 2u) / alpha;
            table[alpha][channel] = static_cast<std::uint8_t>(straight > 255u ? 255u : straight);
        }
    }
    return table;
}

constexpr StraightTable straightTable = makeStraightTable();

bool isOpaqueRow(const std::uint8_t *pixels, std::size_t pixelCount)
{
    // Branch-free AND over the whole row so the compiler can vectorise it; gradients are mostly
    // opaque and then the row is a plain copy.
    std::uint8_t all = 0xFF;
    for (std::size_t i = 0; i < pixelCount; ++i) {
        all &= pixels[i * 4 + 3];
    }
    return all == 0xFF;
}

}  // namespace

void unpremultiplyRow(const std::uint8_t *premultiplied, std::uint8_t *straight, std::size_t pixelCount)
{
    if (isOpaqueRow(premultiplied, pixelCount)) {
        std::memcpy(straight, premultiplied, pixelCount * 4);
        return;
    }
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const std::uint8_t *in = premultiplied + i * 4;
        std::uint8_t *out = straight + i * 4;
        const std::uint8_t alpha = in[3];
        const auto &row = straightTable[alpha];
        out[0] = row[in[0]];
        out[1] = row[in[1]];
        out[2] = row[in[2]];
        out[3] = alpha;
    }
}

}  // namespace hb::png::detail
