/*
 * Formats a colour as an uppercase #RRGGBB or #RRGGBBAA string, reading red, green and blue from
 * either model, so a gray level repeats in all three pairs.
 */
#include "drawing/hex_color/hex_color.h"

#include <cmath>

namespace hb::hex_color {
namespace {

bool isUnitComponent(double component)
{
    // Written so that a NaN, which compares false with everything, falls outside.
    return component >= 0.0 && component <= 1.0;
}

double clampedAlpha(double alpha)
{
    if (std::isnan(alpha)) {
        // A NaN alpha becomes fully transparent, 00.
        return 0.0;
    }
    return alpha < 0.0 ? 0.0 : (alpha > 1.0 ? 1.0 : alpha);
}

void appendByte(std::string &text, double unitComponent)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // lround rounds halves away from zero: 0.5 x 255 = 127.5 becomes 128.
    const auto value = static_cast<unsigned>(std::lround(unitComponent * 255.0));
    text += digits[(value >> 4) & 0xFU];
    text += digits[value & 0xFU];
}

}  // namespace

std::string formatHexColor(const graphics::Color &color, bool includeAlpha)
{
    const double red = color.red();
    const double green = color.green();
    const double blue = color.blue();
    if (!isUnitComponent(red) || !isUnitComponent(green) || !isUnitComponent(blue)) {
        // A red, green or blue outside 0 to 1, or NaN, gives an empty string instead of a clamped
        // value; only alpha is clamped.
        return {};
    }
    std::string text;
    // Room for the # and four two-digit bytes.
    text.reserve(9);
    text += '#';
    appendByte(text, red);
    appendByte(text, green);
    appendByte(text, blue);
    if (includeAlpha) {
        appendByte(text, clampedAlpha(color.alpha()));
    }
    return text;
}

}  // namespace hb::hex_color
