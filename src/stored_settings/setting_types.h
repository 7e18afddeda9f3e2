#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

// The small value types the stored settings hold. Each is a payload-free enumeration kept in the
// store by its raw text; raw text lookup is exact (case-sensitive, no trimming), so "Dark",
// " dark" and "" are no value. Cases are numbered from 0 in table order. Equality and hashing go
// by the case, which is the same as going by the raw text (each case has its own raw text).
namespace hb::app {

// Which catalog the browser shows.
enum class GradientType { webgradients, uigradients };

// The colour-scheme setting.
enum class Theme { system, light, dark };

// The interface-language setting.
enum class LocaleConstants { system, en, zh_CN };

QString rawValue(GradientType value);
QString rawValue(Theme value);
QString rawValue(LocaleConstants value);

// The case whose raw text equals `text`, or no value. Defined for the three types above.
template <typename T>
std::optional<T> fromRawValue(const QString &text);

template <>
std::optional<GradientType> fromRawValue<GradientType>(const QString &text);
template <>
std::optional<Theme> fromRawValue<Theme>(const QString &text);
template <>
std::optional<LocaleConstants> fromRawValue<LocaleConstants>(const QString &text);

// Every case in table order.
template <typename T>
struct AllCases;

template <>
struct AllCases<GradientType> {
    static constexpr std::array<GradientType, 2> value{GradientType::webgradients, GradientType::uigradients};
};
template <>
struct AllCases<Theme> {
    static constexpr std::array<Theme, 3> value{Theme::system, Theme::light, Theme::dark};
};
template <>
struct AllCases<LocaleConstants> {
    static constexpr std::array<LocaleConstants, 3> value{LocaleConstants::system, LocaleConstants::en,
                                                          LocaleConstants::zh_CN};
};

template <typename T>
constexpr const auto &allCases()
{
    return AllCases<T>::value;
}

// Hashing by raw text, for QHash / QSet.
inline size_t qHash(GradientType value, size_t seed = 0) { return ::qHash(rawValue(value), seed); }
inline size_t qHash(Theme value, size_t seed = 0) { return ::qHash(rawValue(value), seed); }
inline size_t qHash(LocaleConstants value, size_t seed = 0) { return ::qHash(rawValue(value), seed); }

}  // namespace hb::app

// Hashing by raw text, for std::unordered_map / std::unordered_set.
template <>
struct std::hash<hb::app::GradientType> {
    size_t operator()(hb::app::GradientType value) const { return hb::app::qHash(value); }
};
template <>
struct std::hash<hb::app::Theme> {
    size_t operator()(hb::app::Theme value) const { return hb::app::qHash(value); }
};
template <>
struct std::hash<hb::app::LocaleConstants> {
    size_t operator()(hb::app::LocaleConstants value) const { return hb::app::qHash(value); }
};
