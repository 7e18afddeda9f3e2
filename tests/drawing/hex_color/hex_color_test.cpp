/*
 * Checks that formatHexColor turns a Color into a "#RRGGBB" or "#RRGGBBAA" code, or into empty
 * text. A table of named cases goes through one parameterized test. It covers rounding to the
 * nearest byte, upper-case digits, grayscale input, the alpha pair written only on request,
 * out-of-range or non-finite red, green and blue giving no code, and alpha clamped. A second test
 * checks that every byte value 0 to 255 comes back unchanged in each of the four positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "drawing/hex_color/hex_color.h"

namespace {

using hb::graphics::Color;
using hb::hex_color::formatHexColor;

constexpr double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// One row of the table: a label printed on failure, the colour, whether the alpha pair is asked
// for, and the exact text expected, with "" meaning no code.
struct Case {
    const char *what;
    Color color;
    bool includeAlpha;
    std::string expected;
};

// GoogleTest calls PrintTo to show a parameter, so a failing case is named by its label rather
// than by a dump of its bytes.
void PrintTo(const Case &value, std::ostream *out) { *out << value.what; }

class FormatHexColor : public testing::TestWithParam<Case> {};

// Each Case from the instantiation below runs through this body once.
TEST_P(FormatHexColor, WritesTheCode)
{
    const Case &given = GetParam();
    EXPECT_EQ(formatHexColor(given.color, given.includeAlpha), given.expected) << given.what;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FormatHexColor,
    testing::Values(Case{"opaque catalog colour", Color::rgb(255 / 255.0, 154 / 255.0, 158 / 255.0), false, "#FF9A9E"},
                    Case{"digits are upper case", Color::rgb(0xAB / 255.0, 0xCD / 255.0, 0xEF / 255.0), false,
                         "#ABCDEF"},
                    Case{"0 and 1 give 00 and FF", Color::rgb(0.0, 1.0, 0.0), false, "#00FF00"},
                    Case{"a half rounds up to 80", Color::rgb(0.5, 0.5, 0.5), false, "#808080"},
                    Case{"a leading zero is kept", Color::rgb(1 / 255.0, 15 / 255.0, 16 / 255.0), false, "#010F10"},
                    Case{"grayscale is written by its level", Color::grayscale(0.5), false, "#808080"},
                    Case{"grayscale alpha", Color::grayscale(1.0, 0.5), true, "#FFFFFF80"},
                    Case{"alpha pair only when asked", Color::rgb(1.0, 1.0, 1.0, 0.5), false, "#FFFFFF"},
                    Case{"alpha 0.999 rounds to FF", Color::rgb(0.0, 0.0, 0.0, 0.999), true, "#000000FF"},
                    Case{"alpha 0.3 is the half 76.5", Color::rgb(1.0, 1.0, 1.0, 0.3), true, "#FFFFFF4D"},
                    Case{"alpha 0.01", Color::rgb(1.0, 1.0, 1.0, 0.01), true, "#FFFFFF03"},
                    Case{"alpha 1 asked for", Color::rgb(1.0, 1.0, 1.0, 1.0), true, "#FFFFFFFF"},
                    Case{"alpha 0", Color::rgb(1.0, 0.0, 0.0, 0.0), true, "#FF000000"},
                    // Red, green and blue outside 0...1, or not finite, have no code.
                    Case{"red above 1", Color::rgb(1.2, 0.0, 0.0), false, ""},
                    Case{"red a hair above 1", Color::rgb(std::nextafter(1.0, 2.0), 0.0, 0.0), false, ""},
                    Case{"green below 0", Color::rgb(0.0, -0.01, 0.0), false, ""},
                    Case{"blue below 0 with alpha", Color::rgb(0.0, 0.0, -1e-9, 0.5), true, ""},
                    Case{"red NaN", Color::rgb(notANumber, 0.0, 0.0), false, ""},
                    Case{"blue infinite", Color::rgb(0.0, 0.0, infinity), false, ""},
                    Case{"green minus infinity", Color::rgb(0.0, -infinity, 0.0), true, ""},
                    Case{"grayscale above 1", Color::grayscale(1.5), false, ""},
                    // Alpha is clamped, so the pair is always two digits; NaN counts as transparent.
                    Case{"alpha above 1", Color::rgb(0.0, 0.0, 0.0, 1.5), true, "#000000FF"},
                    Case{"alpha below 0", Color::rgb(0.0, 0.0, 0.0, -0.3), true, "#00000000"},
                    Case{"alpha infinite", Color::rgb(0.0, 0.0, 0.0, infinity), true, "#000000FF"},
                    Case{"alpha minus infinity", Color::rgb(0.0, 0.0, 0.0, -infinity), true, "#00000000"},
                    Case{"alpha NaN", Color::rgb(0.0, 0.0, 0.0, notANumber), true, "#00000000"},
                    Case{"out-of-range alpha without the pair", Color::rgb(1.0, 1.0, 1.0, 7.0), false, "#FFFFFF"}));

// Every byte value a catalog colour can hold comes back as itself, in every position.
TEST(FormatHexColorBytes, EveryByteRoundTrips)
{
    // A byte written as value / 255.0 must come back as the same byte. For example, value 10 with
    // green 255 - 10 = 245 expects "#0AF50A0A".
    for (int value = 0; value <= 255; ++value) {
        const double component = value / 255.0;
        char expected[16];
        // Green runs opposite to the other channels, so a mix-up between positions gives a
        // different code.
        std::snprintf(expected, sizeof expected, "#%02X%02X%02X%02X", value, 255 - value, value, value);
        EXPECT_EQ(formatHexColor(Color::rgb(component, (255 - value) / 255.0, component, component), true), expected);
    }
}

}  // namespace
