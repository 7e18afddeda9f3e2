#pragma once

#include "drawing/png/png.h"

namespace hb::png::detail {

// zlib level used by encode(); chosen by the measurements in bench/png (see its README).
inline constexpr int defaultCompressionLevel = 8;

// Largest IDAT chunk written; the compressed stream continues in further IDAT chunks.
inline constexpr std::size_t idatChunkLength = std::size_t{1} << 20;

// The filtered scanlines are compressed in strips of whole rows of about this many bytes, each on
// whichever thread is free. The strip layout depends on the image width alone, never on the number
// of threads, so the file is the same however many threads make it.
inline constexpr std::size_t targetStripBytes = std::size_t{256} << 10;

enum class Threads { allCores, callerOnly };

struct EncoderSettings {
    int compressionLevel = defaultCompressionLevel;  // zlib level, 1 to 9
    Threads threads = Threads::allCores;
};

// encode() with other settings, for tests and for measuring.
Result<std::vector<std::uint8_t>> encodeWith(const PremultipliedRgbaView &image, const EncoderSettings &settings);

}  // namespace hb::png::detail
