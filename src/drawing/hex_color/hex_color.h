#pragma once

#include "drawing/graphics/color.h"

#include <string>

namespace hb::hex_color {

// The colour's code as people read and paste it: "#" and two upper-case hexadecimal digits each for
// red, green and blue, then two for alpha when `includeAlpha` is set ("#FF9A9E", "#FFFFFF80").
// A grayscale colour is written by its red, green and blue, all equal to its gray level.
//
// Each component c becomes the integer nearest to c x 255, halves going away from zero, so 0.5
// gives "80" and an alpha of 0.999 gives "FF".
//
// Out-of-range components:
// - red, green or blue below 0, above 1 or not a number (NaN, or an infinity) gives the empty text:
//   an extended-range colour has no code in this form, and a wrong code would be worse than none.
// - alpha is clamped to 0...1 before rounding, so the alpha pair is always two digits: above 1 and
//   +infinity give "FF", below 0 and -infinity "00". A NaN alpha counts as 0 (fully transparent),
//   giving "00".
std::string formatHexColor(const graphics::Color &color, bool includeAlpha);

}  // namespace hb::hex_color
