#pragma once

#include "catalogs/translations/chinese_names.h"

#include <span>
#include <string_view>

namespace hb::translations_detail {

struct NamePair {
    std::string_view english;
    std::string_view chinese;
};

// The uiGradients pairs in catalog order: pair k belongs to the entry with raw value k.
std::span<const NamePair> uiGradientsNamePairs();

// A dictionary holding every pair. A repeated English key is a programming error in the table, and
// silently keeping one of the two names would hide it, so the program stops with a message naming
// the key; this holds in release builds too.
UIGradientsChineseNames makeNameDictionary(std::span<const NamePair> pairs);

}  // namespace hb::translations_detail
