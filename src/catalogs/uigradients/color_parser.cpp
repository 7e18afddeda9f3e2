#include "catalogs/uigradients/color_parser_p.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace hb {
namespace {

// The texts are measured and scanned the way the platform's strings are: as Unicode text whose
// length counts UTF-16 code units. A byte that is not valid UTF-8 stands for one replacement
// character, which is neither white space nor a digit.
constexpr char32_t replacementCharacter = 0xFFFD;

std::vector<char32_t> decodeUtf8(std::string_view text)
{
    std::vector<char32_t> codePoints;
    codePoints.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1Fu;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0Fu;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07u;
            minimum = 0x10000;
        }
        bool valid = length != 0 && index + length <= text.size();
        for (std::size_t offset = 1; valid && offset < length; ++offset) {
            const auto continuation = static_cast<unsigned char>(text[index + offset]);
            valid = (continuation & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (continuation & 0x3Fu);
        }
        valid = valid && codePoint >= minimum && codePoint <= 0x10FFFF &&
                !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
        if (valid) {
            codePoints.push_back(codePoint);
            index += length;
        } else {
            codePoints.push_back(replacementCharacter);
            index += 1;
        }
    }
    return codePoints;
}

// The platform's white-space-and-newline set: general categories Zs, Zl and Zp, plus the
// controls U+0009 to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Characters whose full upper-case form differs from a one-for-one mapping in a way the parser
// can observe: it has another length in UTF-16 units, or it contains ASCII letters (the ligature
// U+FB00 "ff" becomes "FF", two hexadecimal digits). From the Unicode character database's
// unconditional special casing. Every other non-ASCII character maps to one character of the
// same UTF-16 length that is neither ASCII nor white space, so it is left as it is.
struct UppercaseExpansion {
    char32_t from;
    std::array<char32_t, 3> to;  // unused trailing slots are 0
};

constexpr std::array<UppercaseExpansion, 104> uppercaseExpansions{{
    {0x00DF, {0x0053, 0x0053}}, {0x0131, {0x0049}}, {0x0149, {0x02BC, 0x004E}},
    {0x017F, {0x0053}}, {0x01F0, {0x004A, 0x030C}}, {0x0390, {0x0399, 0x0308, 0x0301}},
    {0x03B0, {0x03A5, 0x0308, 0x0301}}, {0x0587, {0x0535, 0x0552}}, {0x1E96, {0x0048, 0x0331}},
    {0x1E97, {0x0054, 0x0308}}, {0x1E98, {0x0057, 0x030A}}, {0x1E99, {0x0059, 0x030A}},
    {0x1E9A, {0x0041, 0x02BE}}, {0x1F50, {0x03A5, 0x0313}}, {0x1F52, {0x03A5, 0x0313, 0x0300}},
    {0x1F54, {0x03A5, 0x0313, 0x0301}}, {0x1F56, {0x03A5, 0x0313, 0x0342}},
    {0x1F80, {0x1F08, 0x0399}}, {0x1F81, {0x1F09, 0x0399}}, {0x1F82, {0x1F0A, 0x0399}},
    {0x1F83, {0x1F0B, 0x0399}}, {0x1F84, {0x1F0C, 0x0399}}, {0x1F85, {0x1F0D, 0x0399}},
    {0x1F86, {0x1F0E, 0x0399}}, {0x1F87, {0x1F0F, 0x0399}}, {0x1F88, {0x1F08, 0x0399}},
    {0x1F89, {0x1F09, 0x0399}}, {0x1F8A, {0x1F0A, 0x0399}}, {0x1F8B, {0x1F0B, 0x0399}},
    {0x1F8C, {0x1F0C, 0x0399}}, {0x1F8D, {0x1F0D, 0x0399}}, {0x1F8E, {0x1F0E, 0x0399}},
    {0x1F8F, {0x1F0F, 0x0399}}, {0x1F90, {0x1F28, 0x0399}}, {0x1F91, {0x1F29, 0x0399}},
    {0x1F92, {0x1F2A, 0x0399}}, {0x1F93, {0x1F2B, 0x0399}}, {0x1F94, {0x1F2C, 0x0399}},
    {0x1F95, {0x1F2D, 0x0399}}, {0x1F96, {0x1F2E, 0x0399}}, {0x1F97, {0x1F2F, 0x0399}},
    {0x1F98, {0x1F28, 0x0399}}, {0x1F99, {0x1F29, 0x0399}}, {0x1F9A, {0x1F2A, 0x0399}},
    {0x1F9B, {0x1F2B, 0x0399}}, {0x1F9C, {0x1F2C, 0x0399}}, {0x1F9D, {0x1F2D, 0x0399}},
    {0x1F9E, {0x1F2E, 0x0399}}, {0x1F9F, {0x1F2F, 0x0399}}, {0x1FA0, {0x1F68, 0x0399}},
    {0x1FA1, {0x1F69, 0x0399}}, {0x1FA2, {0x1F6A, 0x0399}}, {0x1FA3, {0x1F6B, 0x0399}},
    {0x1FA4, {0x1F6C, 0x0399}}, {0x1FA5, {0x1F6D, 0x0399}}, {0x1FA6, {0x1F6E, 0x0399}},
    {0x1FA7, {0x1F6F, 0x0399}}, {0x1FA8, {0x1F68, 0x0399}}, {0x1FA9, {0x1F69, 0x0399}},
    {0x1FAA, {0x1F6A, 0x0399}}, {0x1FAB, {0x1F6B, 0x0399}}, {0x1FAC, {0x1F6C, 0x0399}},
    {0x1FAD, {0x1F6D, 0x0399}}, {0x1FAE, {0x1F6E, 0x0399}}, {0x1FAF, {0x1F6F, 0x0399}},
    {0x1FB2, {0x1FBA, 0x0399}}, {0x1FB3, {0x0391, 0x0399}}, {0x1FB4, {0x0386, 0x0399}},
    {0x1FB6, {0x0391, 0x0342}}, {0x1FB7, {0x0391, 0x0342, 0x0399}}, {0x1FBC, {0x0391, 0x0399}},
    {0x1FC2, {0x1FCA, 0x0399}}, {0x1FC3, {0x0397, 0x0399}}, {0x1FC4, {0x0389, 0x0399}},
    {0x1FC6, {0x0397, 0x0342}}, {0x1FC7, {0x0397, 0x0342, 0x0399}}, {0x1FCC, {0x0397, 0x0399}},
    {0x1FD2, {0x0399, 0x0308, 0x0300}}, {0x1FD3, {0x0399, 0x0308, 0x0301}},
    {0x1FD6, {0x0399, 0x0342}}, {0x1FD7, {0x0399, 0x0308, 0x0342}},
    {0x1FE2, {0x03A5, 0x0308, 0x0300}}, {0x1FE3, {0x03A5, 0x0308, 0x0301}},
    {0x1FE4, {0x03A1, 0x0313}}, {0x1FE6, {0x03A5, 0x0342}}, {0x1FE7, {0x03A5, 0x0308, 0x0342}},
    {0x1FF2, {0x1FFA, 0x0399}}, {0x1FF3, {0x03A9, 0x0399}}, {0x1FF4, {0x038F, 0x0399}},
    {0x1FF6, {0x03A9, 0x0342}}, {0x1FF7, {0x03A9, 0x0342, 0x0399}}, {0x1FFC, {0x03A9, 0x0399}},
    {0xFB00, {0x0046, 0x0046}}, {0xFB01, {0x0046, 0x0049}}, {0xFB02, {0x0046, 0x004C}},
    {0xFB03, {0x0046, 0x0046, 0x0049}}, {0xFB04, {0x0046, 0x0046, 0x004C}},
    {0xFB05, {0x0053, 0x0054}}, {0xFB06, {0x0053, 0x0054}}, {0xFB13, {0x0544, 0x0546}},
    {0xFB14, {0x0544, 0x0535}}, {0xFB15, {0x0544, 0x053B}}, {0xFB16, {0x054E, 0x0546}},
    {0xFB17, {0x0544, 0x053D}},
}};

static_assert(std::is_sorted(uppercaseExpansions.begin(), uppercaseExpansions.end(),
                             [](const UppercaseExpansion& left, const UppercaseExpansion& right) {
                                 return left.from < right.from;
                             }),
              "the expansion table is searched by binary search");

std::vector<char32_t> uppercased(const std::vector<char32_t>& text)
{
    std::vector<char32_t> result;
    result.reserve(text.size());
    for (char32_t c : text) {
        if (c >= U'a' && c <= U'z') {
            result.push_back(c - (U'a' - U'A'));
            continue;
        }
        const auto found = std::lower_bound(
            uppercaseExpansions.begin(), uppercaseExpansions.end(), c,
            [](const UppercaseExpansion& entry, char32_t value) { return entry.from < value; });
        if (found != uppercaseExpansions.end() && found->from == c) {
            for (char32_t expanded : found->to) {
                if (expanded != 0) {
                    result.push_back(expanded);
                }
            }
        } else {
            result.push_back(c);
        }
    }
    return result;
}

std::size_t utf16Length(std::vector<char32_t>::const_iterator begin,
                        std::vector<char32_t>::const_iterator end)
{
    std::size_t length = 0;
    for (auto it = begin; it != end; ++it) {
        length += *it > 0xFFFF ? 2u : 1u;
    }
    return length;
}

std::optional<std::uint64_t> hexDigitValue(char32_t c)
{
    if (c >= U'0' && c <= U'9') {
        return c - U'0';
    }
    if (c >= U'A' && c <= U'F') {
        return c - U'A' + 10;
    }
    if (c >= U'a' && c <= U'f') {
        return c - U'a' + 10;
    }
    return std::nullopt;
}

// The platform scanner's hexadecimal read: skip white space, accept one "0x"/"0X", then take
// digits up to the first other character. Whether it found any is of no interest to the parser;
// the value simply stays 0.
std::uint64_t scanHexadecimal(std::vector<char32_t>::const_iterator begin,
                              std::vector<char32_t>::const_iterator end)
{
    auto position = std::find_if_not(begin, end, isWhitespaceOrNewline);
    if (std::distance(position, end) >= 2 && position[0] == U'0' &&
        (position[1] == U'X' || position[1] == U'x')) {
        position += 2;
    }
    std::uint64_t value = 0;
    for (; position != end; ++position) {
        const auto digit = hexDigitValue(*position);
        if (!digit) {
            break;
        }
        // At most six digits get here, so this cannot overflow.
        value = (value << 4) | *digit;
    }
    return value;
}

}  // namespace

graphics::Color ColorParser::colorFromHex(std::string_view text)
{
    const std::vector<char32_t> decoded = decodeUtf8(text);
    auto first = std::find_if_not(decoded.begin(), decoded.end(), isWhitespaceOrNewline);
    auto last = std::find_if_not(decoded.rbegin(), std::make_reverse_iterator(first),
                                 isWhitespaceOrNewline)
                    .base();
    const std::vector<char32_t> upper = uppercased(std::vector<char32_t>(first, last));

    auto digits = upper.begin();
    if (digits != upper.end() && *digits == U'#') {
        ++digits;
    }
    if (utf16Length(digits, upper.end()) != 6) {
        return graphics::Color::systemGray();
    }

    const std::uint64_t value = scanHexadecimal(digits, upper.end());
    return graphics::Color::rgb(static_cast<double>((value >> 16) & 0xFF) / 255.0,
                                static_cast<double>((value >> 8) & 0xFF) / 255.0,
                                static_cast<double>(value & 0xFF) / 255.0, 1.0);
}

}  // namespace hb
