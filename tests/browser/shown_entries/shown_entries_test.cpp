#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "browser/shown_entries/shown_entries.h"

namespace {

using hb::browser::shownUIGradients;
using hb::browser::shownWebGradients;

template <typename Entry>
std::vector<std::int64_t> rawValues(const std::vector<Entry> &entries)
{
    std::vector<std::int64_t> values;
    for (const Entry &entry : entries) {
        values.push_back(static_cast<std::int64_t>(entry.rawValue()));
    }
    return values;
}

struct Case {
    std::string name;
    bool onlyShowLikes;
    std::vector<std::int64_t> likes;
    std::vector<std::int64_t> webgradients;  // raw values shown, in order
    std::vector<std::int64_t> uigradients;
};

// Each catalog reads its own list; the same list is put to both here to show where their raw value
// ranges part (webgradients 1 to 180, uiGradients 0 to 381).
const std::vector<Case> cases = {
    {"no likes", true, {}, {}, {}},
    {"newest first comes out in catalog order", true, {9, 2, 5}, {2, 5, 9}, {2, 5, 9}},
    {"listed twice, shown once", true, {7, 7, 3, 7}, {3, 7}, {3, 7}},
    {"0 is no webgradients entry but the first uiGradients one", true, {0}, {}, {0}},
    {"181 is past the webgradients catalog", true, {181, 180}, {180}, {180, 181}},
    {"382 is past the uiGradients catalog", true, {382, 381}, {}, {381}},
    {"negative and huge values match nothing", true, {-1, INT64_MIN, INT64_MAX, 4294967297}, {}, {}},
    // Raw values that would alias after a cast to 16 or 32 bits must not match their low bits.
    {"no aliasing through narrow integers", true, {65536 + 5, 4294967296 + 6}, {}, {}},
};

TEST(ShownEntries, LikesFilterTable)
{
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rawValues(shownWebGradients(row.onlyShowLikes, row.likes)), row.webgradients);
        EXPECT_EQ(rawValues(shownUIGradients(row.onlyShowLikes, row.likes)), row.uigradients);
    }
}

// With the filter off the likes play no part: every entry, in catalog order.
TEST(ShownEntries, FilterOffShowsTheWholeCatalogInOrder)
{
    const std::vector<std::int64_t> likes = {3, 3, 999};
    const std::vector<std::int64_t> web = rawValues(shownWebGradients(false, likes));
    const std::vector<std::int64_t> ui = rawValues(shownUIGradients(false, likes));
    ASSERT_EQ(web.size(), 180U);
    ASSERT_EQ(ui.size(), 382U);
    for (std::size_t index = 0; index < web.size(); ++index) {
        EXPECT_EQ(web[index], static_cast<std::int64_t>(index) + 1);
    }
    for (std::size_t index = 0; index < ui.size(); ++index) {
        EXPECT_EQ(ui[index], static_cast<std::int64_t>(index));
    }
}

// Every entry liked, in reverse and with repeats, gives back the whole catalog once each.
TEST(ShownEntries, EverythingLikedIsTheWholeCatalogOnce)
{
    std::vector<std::int64_t> likes;
    for (std::int64_t value = 381; value >= 0; --value) {
        likes.push_back(value);
        likes.push_back(value);
    }
    EXPECT_EQ(shownUIGradients(true, likes).size(), 382U);
    EXPECT_EQ(shownWebGradients(true, likes).size(), 180U);
}

}  // namespace
