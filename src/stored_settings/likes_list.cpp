#include "stored_settings/likes_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QVariant>

#include <cmath>

namespace hb::app {

namespace {

// An element as the original JSON decoder reads an integer: any JSON number whose value is a
// whole number that fits in 64 bits, however it is written ("3", "3.0", "3e0").
std::optional<std::int64_t> integerElement(const QJsonValue& element)
{
    if (!element.isDouble()) {
        return std::nullopt;  // text, null, Booleans, arrays and objects are not integers
    }
    // The parser keeps integer tokens that fit in 64 bits exactly; the rest arrive as reals.
    const QVariant exact = element.toVariant();
    if (exact.metaType().id() == QMetaType::LongLong) {
        return std::int64_t{exact.toLongLong()};
    }
    const double real = element.toDouble();
    constexpr double limit = 9223372036854775808.0;  // 2^63, itself out of range
    if (!std::isfinite(real) || std::trunc(real) != real || real < -limit || real >= limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(real);
}

}  // namespace

QString likesListText(const LikesList& list)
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

std::optional<LikesList> likesListFromText(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    const QJsonArray array = document.array();
    LikesList list;
    list.reserve(static_cast<std::size_t>(array.size()));
    for (const QJsonValue& element : array) {
        const std::optional<std::int64_t> integer = integerElement(element);
        if (!integer) {
            return std::nullopt;
        }
        list.push_back(*integer);
    }
    return list;
}

}  // namespace hb::app
