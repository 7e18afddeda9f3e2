#pragma once

#include "drawing/png/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A strict reader for the PNG files the encoder writes, used by tests (and by fuzz harnesses) to
// read files back. It shares no code with the encoder, so a fault on one side cannot hide in the
// other; the tests also cross-check it with libpng.
namespace hb::png::testing {

enum class DecodeErrorKind {
    // The bytes are not a well-formed PNG: bad signature, CRC, chunk layout, size or compressed data.
    corruptData,
    // A well-formed PNG of a kind this reader does not read (not 8-bit RGBA, interlaced...).
    unsupportedFormat,
    // The image would need more memory than this reader allows itself.
    tooLarge,
};

struct DecodeError {
    DecodeErrorKind kind = DecodeErrorKind::corruptData;
    // One sentence, in English, for test failure messages.
    std::string message;
};

// A decoded image: straight (unpremultiplied) RGBA, 8 bits per channel, rows packed (stride width*4).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Decodes an 8-bit RGBA, non-interlaced PNG file with any filter types and IDAT split over any
// number of chunks. Every chunk's CRC, the chunk layout, the zlib checksum and the data length are
// checked; anything wrong gives corruptData, other PNG kinds unsupportedFormat, and images above
// 2^28 pixels (1 GiB decoded) tooLarge. Ancillary chunks are skipped.
Result<DecodedImage, DecodeError> decode(std::span<const std::uint8_t> bytes);

}  // namespace hb::png::testing
