#pragma once

#include "platform/png/png.h"

namespace hb::png::detail {

// libdeflate level used by encode(); chosen by the measurements in bench/png (see its README).
inline constexpr int defaultCompressionLevel = 6;

// Largest IDAT chunk written; the compressed stream continues in further IDAT chunks.
inline constexpr std::size_t idatChunkLength = std::size_t{1} << 20;

// encode() at a given libdeflate level (1 to 12), for measuring levels against each other.
Result<std::vector<std::uint8_t>> encodeAtLevel(const PremultipliedRgbaView& image, int compressionLevel);

}  // namespace hb::png::detail
