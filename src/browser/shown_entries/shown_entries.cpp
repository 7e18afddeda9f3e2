/*
 * Applies the shared filter to each catalog's full list of cases, so the screens pass only the
 * filter flag and the liked raw values.
 */
#include "browser/shown_entries/shown_entries.h"

namespace hb::browser {

std::vector<Gradients> shownWebGradients(bool onlyShowLikes, std::span<const std::int64_t> likes)
{
    return shownEntries<Gradients>(Gradients::allCases(), onlyShowLikes, likes);
}

std::vector<UIGradient> shownUIGradients(bool onlyShowLikes, std::span<const std::int64_t> likes)
{
    return shownEntries<UIGradient>(UIGradient::allCases(), onlyShowLikes, likes);
}

}  // namespace hb::browser
