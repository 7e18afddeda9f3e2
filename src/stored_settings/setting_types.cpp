/*
 * Maps each of the three setting enumerations to and from its stored raw text through one table
 * per type. rawValue indexes the table by the case's underlying value, and fromRawValue scans the
 * table for an exact match and returns the AllCases entry at that index. The table, the AllCases
 * array and the enumeration's declaration must therefore list the cases in the same order, or a
 * stored text would read back as a different case.
 */
#include "stored_settings/setting_types.h"

#include <cassert>
#include <span>

namespace hb::app {

namespace {

constexpr std::array<const char16_t *, 2> gradientTypeRawTexts{u"webgradients", u"uigradients"};
constexpr std::array<const char16_t *, 3> themeRawTexts{u"system", u"light", u"dark"};
constexpr std::array<const char16_t *, 3> localeRawTexts{u"system", u"en", u"zh_CN"};

// The index of the first raw text equal to `text`, or the table's size when none is. Exact
// comparison: no case folding, no trimming.
std::size_t indexOfRawText(const QString &text, std::span<const char16_t *const> table)
{
    for (std::size_t index = 0; index < table.size(); ++index) {
        // QStringView of a char16_t literal compares UTF-16 code units exactly, so "Dark" or "
        // dark" match nothing.
        if (text == QStringView(table[index])) {
            return index;
        }
    }
    // The table's size doubles as the not-found mark that caseForRawText tests against N.
    return table.size();
}

template <typename T, std::size_t N>
std::optional<T> caseForRawText(const QString &text, const std::array<const char16_t *, N> &table)
{
    const std::size_t index = indexOfRawText(text, table);
    if (index == N) {
        return std::nullopt;
    }
    // For example, "light" is found at index 1 of themeRawTexts, and AllCases<Theme>::value[1] is
    // Theme::light.
    return AllCases<T>::value[index];
}

template <typename T, std::size_t N>
QString rawTextOf(T value, const std::array<const char16_t *, N> &table)
{
    // Relies on the cases being numbered from 0 with no gaps: Theme::dark is 2, which selects
    // u"dark".
    const auto index = static_cast<std::size_t>(value);
    assert(index < N && "not a case of the enumeration");
    return QString::fromUtf16(table[index]);
}

}  // namespace

QString rawValue(GradientType value) { return rawTextOf(value, gradientTypeRawTexts); }
QString rawValue(Theme value) { return rawTextOf(value, themeRawTexts); }
QString rawValue(LocaleConstants value) { return rawTextOf(value, localeRawTexts); }

template <>
std::optional<GradientType> fromRawValue<GradientType>(const QString &text)
{
    return caseForRawText<GradientType>(text, gradientTypeRawTexts);
}

template <>
std::optional<Theme> fromRawValue<Theme>(const QString &text)
{
    return caseForRawText<Theme>(text, themeRawTexts);
}

template <>
std::optional<LocaleConstants> fromRawValue<LocaleConstants>(const QString &text)
{
    return caseForRawText<LocaleConstants>(text, localeRawTexts);
}

}  // namespace hb::app
