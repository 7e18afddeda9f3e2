#pragma once

#include "drawing/png/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// How the tests read PNG files back: with the system's libpng, which shares no code with our
// encoder, so a fault in the encoder cannot hide in the reader.
namespace hb::png::testing {

struct DecodeError {
    // libpng's own words, for test failure messages.
    std::string message;
};

// A decoded image: straight (unpremultiplied) RGBA, 8 bits per channel, rows packed (stride width*4).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The image in a PNG file as 8-bit RGBA, or libpng's reason when it cannot read it.
Result<DecodedImage, DecodeError> decode(std::span<const std::uint8_t> bytes);

}  // namespace hb::png::testing
