#pragma once

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "catalogs/uigradients/ui_gradient.h"
#include "catalogs/webgradients/gradients.h"

namespace hb::browser {

// The entries a catalog screen shows, in catalog order.
//
// With the filter off, every entry of `catalog`. With it on, each entry whose raw value occurs in
// `likes`, still in catalog order (the likes list is newest first, the grid is not). An integer
// that is no raw value of the catalog matches nothing, and one listed several times shows its
// entry once, because the catalog is walked once and each entry is asked whether it is liked.
template <typename Entry, typename Catalog>
[[nodiscard]] std::vector<Entry> shownEntries(const Catalog &catalog, bool onlyShowLikes,
                                              std::span<const std::int64_t> likes)
{
    std::vector<Entry> shown;
    if (!onlyShowLikes) {
        shown.assign(std::begin(catalog), std::end(catalog));
        return shown;
    }
    const std::unordered_set<std::int64_t> liked(likes.begin(), likes.end());
    for (const Entry &entry : catalog) {
        if (liked.contains(static_cast<std::int64_t>(entry.rawValue()))) {
            shown.push_back(entry);
        }
    }
    return shown;
}

// The two catalogs' screens.
[[nodiscard]] std::vector<Gradients> shownWebGradients(bool onlyShowLikes, std::span<const std::int64_t> likes);
[[nodiscard]] std::vector<UIGradient> shownUIGradients(bool onlyShowLikes, std::span<const std::int64_t> likes);

}  // namespace hb::browser
