#include "catalogs/uigradients/color_parser_p.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace hb {
namespace {

std::optional<std::uint64_t> hexDigitValue(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (unit >= u'A' && unit <= u'F') {
        return unit - u'A' + 10;
    }
    if (unit >= u'a' && unit <= u'f') {
        return unit - u'a' + 10;
    }
    return std::nullopt;
}

// A scanner's hexadecimal read: skip white space, accept one "0x"/"0X", then take digits up to the
// first other character. Whether it found any is of no interest to the parser; the value simply
// stays 0.
std::uint64_t scanHexadecimal(QStringView text)
{
    qsizetype position = 0;
    while (position < text.size() && text[position].isSpace()) {
        ++position;
    }
    if (text.size() - position >= 2 && text[position] == u'0' &&
        (text[position + 1] == u'X' || text[position + 1] == u'x')) {
        position += 2;
    }
    std::uint64_t value = 0;
    for (; position < text.size(); ++position) {
        const auto digit = hexDigitValue(text[position]);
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
    // Qt's UTF-8 decoding (a bad byte becomes a replacement character, neither space nor digit),
    // its white space (QChar::isSpace) and its full upper-casing, under which "ß" becomes "SS" and
    // the ligature "ﬀ" the digits "FF"; sizes count UTF-16 code units.
    const QString upper = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toUpper();
    QStringView digits(upper);
    if (digits.startsWith(u'#')) {
        digits = digits.sliced(1);
    }
    if (digits.size() != 6) {
        return graphics::Color::systemGray();
    }

    const std::uint64_t value = scanHexadecimal(digits);
    return graphics::Color::rgb(static_cast<double>((value >> 16) & 0xFF) / 255.0,
                                static_cast<double>((value >> 8) & 0xFF) / 255.0,
                                static_cast<double>(value & 0xFF) / 255.0, 1.0);
}

}  // namespace hb
