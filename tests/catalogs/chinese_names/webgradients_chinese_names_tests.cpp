/*
 * Tests the Chinese names of webgradients entries through chineseName: a few sample rows, checks
 * run over every entry in the catalog, and the count of names that keep Latin letters.
 */
#include "catalogs/chinese_names/chinese_names.h"
#include "catalogs/webgradients/gradients.h"
#include "text_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

namespace hb {
namespace {

TEST(WebgradientsChineseNames, TellingRows)
{
    struct Row {
        Gradients gradient;
        std::string_view chinese;
    };
    const Row rows[] = {
        {Gradients::warmFlame, "温暖的火焰"}, {Gradients::nightFade, "夜色渐消"},
        {Gradients::dustyGrass, "灰尘草色"},  {Gradients::deepBlue, "深蓝色"},
        {Gradients::perfectBlue, "完美蓝色"}, {Gradients::spikyNaga, "尖刺的Naga"},
    };
    for (const Row &row : rows) {
        // On failure the English name tells which row it was.
        EXPECT_EQ(chineseName(row.gradient), row.chinese) << row.gradient.name();
    }
}

// Checked over every entry, so a row missing, pasted twice or shifted against the catalog shows.
TEST(WebgradientsChineseNames, EveryEntryHasAChineseNameUnlikeItsEnglishOne)
{
    std::set<std::string_view> seen;
    for (const Gradients gradient : Gradients::allCases()) {
        const std::string_view chinese = chineseName(gradient);
        SCOPED_TRACE(gradient.name());
        // A name equal to its English one would mean the row was never translated.
        EXPECT_NE(chinese, gradient.name());
        EXPECT_TRUE(test::isWellFormedUtf8(chinese));
        EXPECT_TRUE(test::hasNonAsciiCharacter(chinese)) << "an English word slipped into the table";
        // Each Chinese name is two to eight code points long.
        EXPECT_GE(test::codePointCount(chinese), 2u);
        EXPECT_LE(test::codePointCount(chinese), 8u);
        // English names are unique, so a repeated Chinese name means a row was duplicated.
        EXPECT_TRUE(seen.insert(chinese).second) << "repeated Chinese name " << chinese;
    }
}

TEST(WebgradientsChineseNames, ExactlyTwoKeepLatinLettersNagaAmongThem)
{
    std::vector<std::size_t> withLatinLetters;
    for (const Gradients gradient : Gradients::allCases()) {
        // Only letters count here, not digits, so a name that keeps just digits is not counted.
        if (test::hasLatinLetter(chineseName(gradient))) {
            withLatinLetters.push_back(gradient.index());
        }
    }
    // ASSERT so the search below runs only over a list of the expected size.
    ASSERT_EQ(withLatinLetters.size(), 2u);
    EXPECT_NE(std::find(withLatinLetters.begin(), withLatinLetters.end(), Gradients(Gradients::spikyNaga).index()),
              withLatinLetters.end());
}

}  // namespace
}  // namespace hb
