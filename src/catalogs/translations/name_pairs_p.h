#pragma once

#include "catalogs/translations/chinese_names.h"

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
// by the compiler and a repeated key fails the build.
constexpr bool hasRepeatedEnglishKey(std::span<const NamePair> pairs)
{
    for (std::size_t first = 0; first < pairs.size(); ++first) {
        for (std::size_t second = first + 1; second < pairs.size(); ++second) {
            if (pairs[first].english == pairs[second].english) {
                return true;
            }
        }
    }
    return false;
}

// A dictionary holding every pair. A repeated English key is a programming error in the table, and
// silently keeping one of the two names would hide it, so the program stops with a message naming
// the key; this holds in release builds too. The module has no logging of its own (it knows no
// Qt): the message is the text of a std::logic_error that cannot leave this noexcept function, so
// std::terminate prints it and aborts.
UIGradientsChineseNames makeNameDictionary(std::span<const NamePair> pairs) noexcept;

}  // namespace hb::translations_detail
