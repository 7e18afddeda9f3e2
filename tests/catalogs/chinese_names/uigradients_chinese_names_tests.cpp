/*
 * Tests the Chinese names for uiGradients entries. The English-to-Chinese pairs come in catalog
 * order from translations_detail::uiGradientsNamePairs, and makeNameDictionary turns them into a
 * map; it stops the program when an English key repeats. uiGradientsChineseNames returns one
 * dictionary shared by the whole process, and uiGradientsChineseName looks up an exact English
 * name and returns an empty optional for anything else. The tests walk the pairs against
 * UIGradient::allCases, run the text_figures.h checks over every Chinese name, and compare the
 * table with the webgradients one.
 */
#include "catalogs/chinese_names/chinese_names.h"
#include "catalogs/chinese_names/name_pairs_p.h"
#include "catalogs/uigradients/ui_gradient.h"
#include "catalogs/webgradients/gradients.h"
#include "text_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <latch>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace hb {
namespace {

// First in the file on purpose: CTest runs every test in a process of its own, so here the
// dictionary does not exist yet and all threads race to build it.
TEST(UIGradientsChineseNames, ConcurrentFirstUseSeesOneDictionary)
{
    constexpr std::size_t threadCount = 8;
    std::array<const UIGradientsChineseNames *, threadCount> seen{};
    std::array<std::size_t, threadCount> sizes{};
    // Every thread blocks at the latch until all eight arrive, so their first calls begin
    // together.
    std::latch start(threadCount);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[i] = &uiGradientsChineseNames();
            // The size is read right after the call; 382 in every thread shows none saw a partly
            // filled map.
            sizes[i] = seen[i]->size();
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < threadCount; ++i) {
        EXPECT_EQ(seen[i], seen[0]) << "thread " << i;
        EXPECT_EQ(sizes[i], 382u) << "thread " << i << " saw a dictionary still being filled";
    }
    EXPECT_EQ(&uiGradientsChineseNames(), seen[0]);
}

TEST(UIGradientsChineseNames, TellingRows)
{
    struct Row {
        std::int64_t rawValue;
        std::string_view english;
        std::string_view chinese;
    };
    const Row rows[] = {
        {0, "Omolon", "奥莫隆"},
        {2, "Purple", "紫色"},
        {4, "Radioactive Heat", "放射性热"},
        {24, "Copper", "铜"},
        {133, "Crazy Orange I", "疯狂的橙色I"},
        {227, "80's Purple", "80年代紫色"},
        {380, "Dusty Grass", "灰尘草"},
        {381, "Visual Blue", "视觉蓝色"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.english);
        // ASSERT here ends the whole test, not just the row, when a raw value has no entry.
        const std::optional<UIGradient> entry = UIGradient::fromRawValue(row.rawValue);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->data().name, row.english);
        // The lookup goes by the English name text, not by the entry.
        EXPECT_EQ(uiGradientsChineseName(row.english), row.chinese);
    }
}

// Pair k must belong to entry k: a shifted row would still give every key a value, only the
// wrong one, so the order is checked against the catalog and not just the key set.
TEST(UIGradientsChineseNames, KeysAreExactlyTheCatalogNamesInCatalogOrder)
{
    const std::span<const translations_detail::NamePair> pairs = translations_detail::uiGradientsNamePairs();
    const std::vector<UIGradient> &entries = UIGradient::allCases();
    // Equal counts first, so the indexed loop below cannot run past either list.
    ASSERT_EQ(pairs.size(), entries.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        EXPECT_EQ(pairs[k].english, entries[k].data().name) << "pair " << k;
    }

    const UIGradientsChineseNames &dictionary = uiGradientsChineseNames();
    EXPECT_EQ(dictionary.size(), 382u);
    std::set<std::string> catalogNames;
    // Both directions are checked: each catalog name is a key, and below, each key is a catalog
    // name.
    for (const UIGradient entry : entries) {
        const std::string name = entry.data().name;
        catalogNames.insert(name);
        EXPECT_TRUE(dictionary.contains(name)) << name;
    }
    for (const auto &[english, chinese] : dictionary) {
        EXPECT_TRUE(catalogNames.contains(std::string(english))) << english << " names no entry";
    }
}

TEST(UIGradientsChineseNames, FiguresOverTheWholeTable)
{
    // Counts pairs left in English; mixed collects the indices of translated names that still hold
    // a Latin letter or digit.
    std::size_t identical = 0;
    std::vector<std::size_t> mixed;
    std::set<std::string_view> seen;
    const std::span<const translations_detail::NamePair> pairs = translations_detail::uiGradientsNamePairs();
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto [english, chinese] = pairs[k];
        SCOPED_TRACE(english);
        EXPECT_TRUE(test::isWellFormedUtf8(chinese));
        EXPECT_GE(test::codePointCount(chinese), 1u);
        EXPECT_LE(test::codePointCount(chinese), 18u);
        // insert reports false when the name is already in the set, that is, for a repeated
        // Chinese name.
        EXPECT_TRUE(seen.insert(chinese).second) << "repeated Chinese name " << chinese;
        if (chinese == english) {
            ++identical;
        } else if (test::hasLatinLetterOrDigit(chinese)) {
            // A mixed name must still hold at least one non-ASCII character, or it would be an
            // untranslated English one.
            EXPECT_TRUE(test::hasNonAsciiCharacter(chinese)) << "a translated name is still all Latin";
            mixed.push_back(k);
        } else {
            EXPECT_TRUE(test::hasNonAsciiCharacter(chinese));
        }
    }
    // The totals are fixed: 22 untranslated names and 4 mixed ones, two of them at pair indices
    // 133 and 227.
    EXPECT_EQ(identical, 22u);
    EXPECT_EQ(mixed.size(), 4u);
    EXPECT_NE(std::find(mixed.begin(), mixed.end(), 133u), mixed.end());
    EXPECT_NE(std::find(mixed.begin(), mixed.end(), 227u), mixed.end());
}

TEST(UIGradientsChineseNames, EachCatalogUsesItsOwnTableForDustyGrass)
{
    const Gradients webEntry = Gradients::dustyGrass;
    const UIGradient uiEntry = UIGradient::dustyGrass;
    ASSERT_EQ(webEntry.name(), "Dusty Grass");
    ASSERT_EQ(uiEntry.data().name, "Dusty Grass");
    // The same English name maps to different Chinese in the two catalogs, so each lookup must use
    // its own catalog's table.
    EXPECT_EQ(chineseName(webEntry), "灰尘草色");
    EXPECT_EQ(uiGradientsChineseName(uiEntry.data().name), "灰尘草");
}

TEST(UIGradientsChineseNames, TextsThatAreNoCatalogNameFindNothing)
{
    struct Row {
        std::string_view text;
        std::string_view why;
    };
    const Row rows[] = {
        {"Warm Flame", "a webgradients name only"},
        {"", "empty text"},
        {"purple", "letter case counts"},
        {"Purple ", "no trimming"},
        {" Purple", "no trimming"},
        {"Black Rose", "the accent counts"},
        {"紫色", "a Chinese name is no key"},
    };
    for (const Row &row : rows) {
        // Matching is exact: no case folding, no trimming, and a Chinese name is never a key.
        EXPECT_FALSE(uiGradientsChineseName(row.text).has_value()) << row.why;
    }
}

TEST(UIGradientsChineseNames, NonAsciiKeyIsFoundByItsEntrysName)
{
    const std::string name = UIGradient(UIGradient::blackRos).data().name;
    ASSERT_EQ(name, "Black Ros\xC3\xA9");  // precomposed e with acute accent
    // The key is matched with its accent bytes as the catalog stores them.
    EXPECT_EQ(uiGradientsChineseName(name), "黑色桃红酒");
}

TEST(UIGradientsChineseNamesDeathTest, RepeatedKeyStopsTheProgram)
{
    // The threadsafe style runs the death statement in a fresh run of the test binary, as
    // googletest advises when other tests have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const translations_detail::NamePair pairs[] = {
        {"Omolon", "奥莫隆"},
        {"Purple", "紫色"},
        {"Omolon", "另一个名字"},
    };
    // The expected message is a regular expression matched against the dying process's error
    // output.
    EXPECT_DEATH(translations_detail::makeNameDictionary(pairs), "repeated English key \"Omolon\"");
}

// Keys that differ only in case or by a trailing space are different keys, so none of them counts
// as a repeat.
TEST(UIGradientsChineseNames, DistinctKeysAllKept)
{
    const translations_detail::NamePair pairs[] = {
        {"Purple", "紫色"},
        {"purple", "小写紫"},
        {"Purple ", "带空格"},
    };
    const UIGradientsChineseNames dictionary = translations_detail::makeNameDictionary(pairs);
    EXPECT_EQ(dictionary.size(), 3u);
    EXPECT_EQ(dictionary.at("purple"), "小写紫");
}

}  // namespace
}  // namespace hb
