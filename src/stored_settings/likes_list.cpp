#include "stored_settings/likes_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

namespace hb::app {

namespace {

// The whole number a JSON number token denotes, read from its text so that nothing is rounded on
// the way: no value when it has a fraction, lies outside 64 bits, or is written as a real ("3.0",
// "3e2") that no double holds exactly, since a decoder reading reals as doubles would change it.
// The token has already passed the JSON parser, so its grammar is valid.
std::optional<std::int64_t> wholeNumber(std::string_view token)
{
    std::size_t at = 0;
    const bool negative = token.front() == '-';
    if (negative) {
        ++at;
    }
    std::string digits;  // integer and fraction digits, without the point
    std::int64_t exponent = 0;
    bool writtenAsReal = false;
    for (; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at) {
        digits.push_back(token[at]);
    }
    if (at < token.size() && token[at] == '.') {
        writtenAsReal = true;
        for (++at; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at) {
            digits.push_back(token[at]);
            --exponent;
        }
    }
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        writtenAsReal = true;
        ++at;
        const bool negativeExponent = at < token.size() && token[at] == '-';
        if (at < token.size() && (token[at] == '-' || token[at] == '+')) {
            ++at;
        }
        std::int64_t written = 0;
        constexpr std::int64_t saturation = 1'000'000'000;  // far beyond any digit count we accept
        for (; at < token.size(); ++at) {
            written = std::min(saturation, written * 10 + (token[at] - '0'));
        }
        exponent += negativeExponent ? -written : written;
    }

    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos) {
        return std::int64_t{0};  // every zero, "-0.0e5" included
    }
    digits.erase(0, firstSignificant);
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (exponent < 0) {
        return std::nullopt;  // a fraction remains
    }
    if (static_cast<std::int64_t>(digits.size()) + exponent > 19) {
        return std::nullopt;  // 20 digits or more are beyond 64 bits
    }
    std::uint64_t magnitude = 0;  // at most 19 digits: fits in 64 unsigned bits
    for (const char digit : digits) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    for (std::int64_t zero = 0; zero < exponent; ++zero) {
        magnitude *= 10;
    }
    constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
    if (magnitude > largest + (negative ? 1 : 0)) {
        return std::nullopt;
    }
    if (writtenAsReal) {
        // Below 2^64, so the conversion back is defined; it gives the same number only when the
        // double holds it exactly.
        const double real = static_cast<double>(magnitude);
        if (real >= 18446744073709551616.0 || static_cast<std::uint64_t>(real) != magnitude) {
            return std::nullopt;
        }
    }
    if (negative) {
        return magnitude == largest + 1 ? std::numeric_limits<std::int64_t>::min()
                                        : -static_cast<std::int64_t>(magnitude);
    }
    return static_cast<std::int64_t>(magnitude);
}

// The number tokens of a text that the JSON parser has accepted as an array of numbers only: with
// no strings or literals in it, every run of number characters is one element.
std::vector<std::string_view> numberTokens(const QByteArray &text)
{
    std::vector<std::string_view> tokens;
    const std::string_view all(text.constData(), static_cast<std::size_t>(text.size()));
    const auto isNumberCharacter = [](char character) {
        return (character >= '0' && character <= '9') || character == '-' || character == '+' || character == '.' ||
               character == 'e' || character == 'E';
    };
    for (std::size_t at = 0; at < all.size();) {
        if (!isNumberCharacter(all[at])) {
            ++at;
            continue;
        }
        const std::size_t begin = at;
        while (at < all.size() && isNumberCharacter(all[at])) {
            ++at;
        }
        tokens.push_back(all.substr(begin, at - begin));
    }
    return tokens;
}

}  // namespace

QString likesListText(const LikesList &list)
{
    QJsonArray array;
    for (const std::int64_t element : list) {
        array.append(QJsonValue(qint64{element}));
    }
    const QByteArray encoded = QJsonDocument(array).toJson(QJsonDocument::Compact);
    if (encoded.isEmpty()) {
        return QStringLiteral("[]");
    }
    return QString::fromUtf8(encoded);
}

std::optional<LikesList> likesListFromText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array) {
        if (!element.isDouble()) {
            return std::nullopt;  // text, null, Booleans, arrays and objects are not integers
        }
    }
    // The parser's numbers are doubles or integers it has already rounded or clamped, so the
    // values come from the text itself.
    const std::vector<std::string_view> tokens = numberTokens(bytes);
    if (tokens.size() != static_cast<std::size_t>(array.size())) {
        return std::nullopt;
    }
    LikesList list;
    list.reserve(tokens.size());
    for (const std::string_view token : tokens) {
        const std::optional<std::int64_t> integer = wholeNumber(token);
        if (!integer) {
            return std::nullopt;
        }
        list.push_back(*integer);
    }
    return list;
}

}  // namespace hb::app
