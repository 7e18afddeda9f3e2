#include "catalogs/chinese_names/chinese_names.h"
#include "catalogs/chinese_names/name_pairs_p.h"

#include <stdexcept>
#include <string>

namespace hb {

namespace translations_detail {

namespace {

[[noreturn]] void stopOnRepeatedKey(std::string_view english)
{
    throw std::logic_error("Chinese name table: repeated English key \"" + std::string(english) + "\"");
}

}  // namespace

UIGradientsChineseNames makeNameDictionary(std::span<const NamePair> pairs) noexcept
{
    UIGradientsChineseNames dictionary;
    dictionary.reserve(pairs.size());
    for (const NamePair &pair : pairs) {
        const bool inserted = dictionary.emplace(pair.english, pair.chinese).second;
        if (!inserted) {
            // Not an assert: NDEBUG would let a broken table through and show the wrong name.
            stopOnRepeatedKey(pair.english);
        }
    }
    return dictionary;
}

}  // namespace translations_detail

const UIGradientsChineseNames &uiGradientsChineseNames()
{
    // A function-local static is initialised exactly once; threads that arrive during the build
    // block until it is done, so every caller sees the same finished dictionary.
    static const UIGradientsChineseNames dictionary =
        translations_detail::makeNameDictionary(translations_detail::uiGradientsNamePairs());
    return dictionary;
}

std::optional<std::string_view> uiGradientsChineseName(std::string_view englishName)
{
    const UIGradientsChineseNames &dictionary = uiGradientsChineseNames();
    const auto found = dictionary.find(englishName);
    if (found == dictionary.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace hb
