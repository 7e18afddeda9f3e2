/*
 * Reads a PNG from memory with libpng's simplified API: begin_read parses the header, then
 * finish_read decodes into a buffer sized for packed RGBA rows.
 */
#include "png_reader/png_reader.h"

#include <png.h>

namespace hb::png::testing {

Result<DecodedImage, DecodeError> decode(std::span<const std::uint8_t> bytes)
{
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&reader, bytes.data(), bytes.size()) == 0) {
        return DecodeError{reader.message};
    }
    reader.format = PNG_FORMAT_RGBA;
    DecodedImage image{static_cast<int>(reader.width), static_cast<int>(reader.height), {}};
    image.pixels.resize(PNG_IMAGE_SIZE(reader));
    // A row stride of 0 asks for packed rows, matching the buffer PNG_IMAGE_SIZE sized.
    if (png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        // finish_read frees what begin_read allocated, also when it fails.
        return DecodeError{reader.message};
    }
    return image;
}

}  // namespace hb::png::testing
