#pragma once

#include "catalogs/chinese_names/chinese_names.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace hb::translations_detail {

struct NamePair {
    std::string_view english;
    std::string_view chinese;
};

// The uiGradients pairs in catalog order: pair k belongs to the entry with raw value k.
std::span<const NamePair> uiGradientsNamePairs();

// Whether two pairs share an English key. Usable at compile time, so the committed table is checked
// by the compiler and a repeated key fails the build. The keys are sorted first: comparing every
// pair with every other takes more steps than clang allows a constant expression.
template <std::size_t N>
constexpr bool hasRepeatedEnglishKey(const NamePair (&pairs)[N])
{
    std::array<std::string_view, N> keys{};
    for (std::size_t i = 0; i < N; ++i)
        keys[i] = pairs[i].english;
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// A dictionary holding every pair. A repeated English key is a programming error in the table, and
// silently keeping one of the two names would hide it, so the program stops with a message naming
// the key; this holds in release builds too. The module has no logging of its own (it knows no
// Qt): the message is the text of a std::logic_error that cannot leave this noexcept function, so
// std::terminate prints it and aborts.
UIGradientsChineseNames makeNameDictionary(std::span<const NamePair> pairs) noexcept;

}  // namespace hb::translations_detail
