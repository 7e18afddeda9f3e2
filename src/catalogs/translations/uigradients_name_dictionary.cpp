#include "catalogs/translations/chinese_names.h"
#include "catalogs/translations/name_pairs_p.h"

#include <cstdio>
#include <cstdlib>

namespace hb {

namespace translations_detail {

UIGradientsChineseNames makeNameDictionary(std::span<const NamePair> pairs)
{
    UIGradientsChineseNames dictionary;
    dictionary.reserve(pairs.size());
    for (const NamePair& pair : pairs) {
        const bool inserted = dictionary.emplace(pair.english, pair.chinese).second;
        if (!inserted) {
            // Not an assert: NDEBUG would let a broken table through and show the wrong name.
            std::fprintf(stderr, "Chinese name table: repeated English key \"%.*s\"\n",
                         static_cast<int>(pair.english.size()), pair.english.data());
            std::abort();
        }
    }
    return dictionary;
}

}  // namespace translations_detail

const UIGradientsChineseNames& uiGradientsChineseNames()
{
    // A function-local static is initialised exactly once; threads that arrive during the build
    // block until it is done, so every caller sees the same finished dictionary.
    static const UIGradientsChineseNames dictionary =
        translations_detail::makeNameDictionary(translations_detail::uiGradientsNamePairs());
    return dictionary;
}

std::optional<std::string_view> uiGradientsChineseName(std::string_view englishName)
{
    const UIGradientsChineseNames& dictionary = uiGradientsChineseNames();
    const auto found = dictionary.find(englishName);
    if (found == dictionary.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace hb
