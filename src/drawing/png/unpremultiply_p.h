#pragma once

#include <cstddef>
#include <cstdint>

namespace hb::png::detail {

// Converts one row of premultiplied RGBA to straight RGBA.
//
// Each colour channel c of a pixel with alpha a (0 < a < 255) becomes round(c * 255 / a), the
// nearest straight value. Premultiplying that again with round(s * a / 255) gives back c exactly:
// s * a / 255 lies within a / 510 < 1/2 of c, so rounding lands on c (a = 255 is the identity).
// Alpha 0 becomes 0, 0, 0, 0 whatever the colour channels hold; a channel above its alpha (not a
// valid premultiplied value) saturates to 255.
void unpremultiplyRow(const std::uint8_t *premultiplied, std::uint8_t *straight, std::size_t pixelCount);

}  // namespace hb::png::detail
