#pragma once

// Internal to the uiGradients module; not part of its public interface.

#include <string_view>

#include "drawing/graphics/color.h"

namespace hb {

// Turns a catalog colour text into a colour. Stateless.
class ColorParser {
public:
    // The text is UTF-8. In order:
    //  1. trim white space and line breaks at both ends;
    //  2. upper-case the whole text;
    //  3. drop one leading "#" (a second one stays);
    //  4. unless exactly six characters (UTF-16 code units) remain, return the system gray
    //     (grayscale, level 0.5, alpha 1) - three-digit forms such as "#fff" are not expanded;
    //  5. read the leading hexadecimal digits as a number, after skipping white space and one
    //     "0X"; no digit reads as 0, and everything from the first other character is ignored;
    //  6. return the opaque RGB colour of that number's low 24 bits, 0xRRGGBB.
    // So "#12ZZZZ" is 0x12 (blue 18/255) and "#ZZZZZZ" is black.
    static graphics::Color colorFromHex(std::string_view text);
};

}  // namespace hb
