/*
 * Tests ColorParser::colorFromHex and uigradients::isLightColor. The parameterized suites cover
 * the hex forms the catalog uses, trimming of white space, the length rule and the digit scanning,
 * each with a worked colour. Any text the parser refuses yields Color::systemGray, a two-component
 * grayscale colour. The last test checks the light test's weighted sum.
 */
#include "catalogs/uigradients/color_parser_p.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "catalogs/uigradients/light_test_p.h"

namespace hb {
namespace {

using graphics::Color;

// Turns 0-255 bytes into the 0-1 components of an opaque RGB colour.
Color rgbBytes(unsigned red, unsigned green, unsigned blue)
{
    return Color::rgb(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

struct ParseCase {
    std::string_view label;
    std::string text;
    Color expected;
};

// Lets googletest print a case by its label rather than as raw bytes.
void PrintTo(const ParseCase &parseCase, std::ostream *stream) { *stream << parseCase.label; }

class ColorFromHex : public testing::TestWithParam<ParseCase> {};

// googletest test names allow only letters, digits and underscores, so every other character
// becomes '_', for example "upper case" → "upper_case". Two labels that differ only in such
// characters would give the same name.
std::string caseName(const testing::TestParamInfo<ParseCase> &info)
{
    std::string name;
    for (char character : info.param.label) {
        const bool letterOrDigit = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
                                   (character >= '0' && character <= '9');
        name += letterOrDigit ? character : '_';
    }
    return name;
}

TEST_P(ColorFromHex, GivesTheExpectedColour)
{
    const ParseCase &parseCase = GetParam();
    const Color parsed = ColorParser::colorFromHex(parseCase.text);
    // The comparison tells colour models apart, as the white case shows, so the message prints the
    // model as well as the components.
    EXPECT_EQ(parsed, parseCase.expected)
        << "text \"" << parseCase.text << "\" gave model "
        << (parsed.model() == Color::Model::rgb ? "rgb" : "grayscale") << " (" << parsed.red() << ", " << parsed.green()
        << ", " << parsed.blue() << ", " << parsed.alpha() << ")";
}

// Exactly six digits are accepted, so three-digit shorthand falls back to gray.
INSTANTIATE_TEST_SUITE_P(CatalogForms, ColorFromHex,
                         testing::Values(ParseCase{"upper case", "#F15F79", rgbBytes(0xF1, 0x5F, 0x79)},
                                         ParseCase{"lower case reads the same", "#f15f79", rgbBytes(0xF1, 0x5F, 0x79)},
                                         ParseCase{"mixed case within one text", "#ec2F4B", rgbBytes(0xEC, 0x2F, 0x4B)},
                                         ParseCase{"without hash", "43ADD0", rgbBytes(0x43, 0xAD, 0xD0)},
                                         ParseCase{"three digits are not expanded", "#fff", Color::systemGray()},
                                         ParseCase{"black", "#000000", rgbBytes(0, 0, 0)},
                                         ParseCase{"white is rgb, not the grayscale white", "#FFFFFF",
                                                   rgbBytes(255, 255, 255)}),
                         caseName);

// White space is trimmed from both ends, including no-break, ideographic, line-separator and
// next-line characters. The zero-width space is not trimmed, so that text fails.
INSTANTIATE_TEST_SUITE_P(
    Trimming, ColorFromHex,
    testing::Values(ParseCase{"space before, line feed after", " #2F80ED\n", rgbBytes(0x2F, 0x80, 0xED)},
                    ParseCase{"tabs and carriage return", "\t#2F80ED\r\n\t", rgbBytes(0x2F, 0x80, 0xED)},
                    ParseCase{"no-break and ideographic spaces", "\u00A0#2F80ED\u3000", rgbBytes(0x2F, 0x80, 0xED)},
                    ParseCase{"line separator and next line", "\u2028#2F80ED\u0085", rgbBytes(0x2F, 0x80, 0xED)},
                    ParseCase{"white space only", " \n\t ", Color::systemGray()},
                    ParseCase{"empty", "", Color::systemGray()},
                    ParseCase{"zero-width space is not white space", "\u200B#2F80ED", Color::systemGray()}),
    caseName);

// Worked numbers: "##2F80ED" keeps one hash, so seven characters remain and the text fails.
// "#1234" plus an emoji is six UTF-16 units; scanning stops at the emoji, giving 0x1234. "ß"
// upper-cases to "SS", so "SS1234" has no leading digit and reads as black. "ﬀ" becomes "FF", so
// "FF0000" is red.
INSTANTIATE_TEST_SUITE_P(
    Length, ColorFromHex,
    testing::Values(ParseCase{"only one hash is dropped", "##2F80ED", Color::systemGray()},
                    ParseCase{"five digits", "#2F80E", Color::systemGray()},
                    ParseCase{"seven digits", "#2F80ED1", Color::systemGray()},
                    ParseCase{"hash alone", "#", Color::systemGray()},
                    // The length is the platform's UTF-16 length: an emoji counts twice, so four digits and
                    // one emoji make six.
                    ParseCase{"character outside the basic plane counts as two", "#1234\U0001F600",
                              rgbBytes(0x00, 0x12, 0x34)},
                    ParseCase{"accented letter counts as one", "#12345\u00E9", rgbBytes(0x01, 0x23, 0x45)},
                    // Upper-casing happens before the length check and may lengthen the text.
                    ParseCase{"sharp s upper-cases to two letters", "#\u00DF1234", rgbBytes(0, 0, 0)},
                    ParseCase{"ff ligature upper-cases to two hex digits", "#\uFB000000", rgbBytes(0xFF, 0x00, 0x00)},
                    ParseCase{"a byte that is not UTF-8 counts as one character",
                              "#\xFF"
                              "12345",
                              rgbBytes(0, 0, 0)}),
    caseName);

// The digits are read as one number and split into red, green and blue bytes. "12ZZZZ" reads 0x12,
// which is blue 18. "# 1234A" passes the length check with its space, then the space is skipped
// and 0x1234A gives 0x01, 0x23, 0x4A.
INSTANTIATE_TEST_SUITE_P(
    Scanning, ColorFromHex,
    testing::Values(ParseCase{"digits up to the first other character", "#12ZZZZ", rgbBytes(0, 0, 18)},
                    ParseCase{"no leading digit reads as black", "#ZZZZZZ", rgbBytes(0, 0, 0)},
                    ParseCase{"white space inside stops the digits", "#12 345", rgbBytes(0, 0, 0x12)},
                    ParseCase{"white space after the hash is skipped", "# 1234A", rgbBytes(0x01, 0x23, 0x4A)},
                    ParseCase{"line feed after the hash is skipped", "#\n1234A", rgbBytes(0x01, 0x23, 0x4A)},
                    ParseCase{"0X prefix", "0X12AB", rgbBytes(0x00, 0x12, 0xAB)},
                    ParseCase{"0x prefix is upper-cased first", "#0x12ab", rgbBytes(0x00, 0x12, 0xAB)},
                    ParseCase{"0X without digits", "0XZZZZ", rgbBytes(0, 0, 0)},
                    ParseCase{"X without the zero is not a prefix", "X12345", rgbBytes(0, 0, 0)},
                    ParseCase{"sign is not a digit", "-12345", rgbBytes(0, 0, 0)}),
    caseName);

// The fallback is one gray level of 0.5 plus alpha, in the grayscale model.
TEST(ColorFromHexFallback, IsTheGrayscaleSystemGray)
{
    const Color gray = ColorParser::colorFromHex("#fff");
    EXPECT_EQ(gray.model(), Color::Model::grayscale);
    EXPECT_EQ(gray.numberOfComponents(), 2u);
    EXPECT_EQ(gray.component(0), 0.5);
    EXPECT_EQ(gray.alpha(), 1.0);
}

struct LightCase {
    std::string_view label;
    Color color;
    bool light;
};

// Light means 0.299·red + 0.587·green + 0.114·blue is at least one half. For 128/255 that is about
// 0.502. Green alone gives 0.587, while red and blue together give only 0.413. Grayscale colours
// are never light, whatever their level.
TEST(IsLightColor, FollowsTheWeightedSumOfRedGreenBlue)
{
    const LightCase cases[] = {
        {"RGB gray 128/255 is just above one half", rgbBytes(0x80, 0x80, 0x80), true},
        {"RGB gray 127/255 is just below", rgbBytes(0x7F, 0x7F, 0x7F), false},
        {"exactly one half counts as light", Color::rgb(0.5, 0.5, 0.5), true},
        {"green weighs 587", rgbBytes(0, 255, 0), true},
        {"red weighs 299", rgbBytes(255, 0, 0), false},
        {"blue weighs 114", rgbBytes(0, 0, 255), false},
        {"red and blue together stay below", rgbBytes(255, 0, 255), false},
        {"alpha plays no part", Color::rgb(1.0, 1.0, 1.0, 0.0), true},
        {"the parser's gray fallback has two components", Color::systemGray(), false},
        {"even grayscale white is never light", Color::grayscale(1.0), false},
    };
    for (const LightCase &lightCase : cases) {
        EXPECT_EQ(uigradients::isLightColor(lightCase.color), lightCase.light) << lightCase.label;
    }
}

}  // namespace
}  // namespace hb
