/*
 * Tests random gradient picking. uniformIndex takes the high 64 bits of a 128-bit product of the
 * random bits and the catalog size, and draws again when the low half falls below the threshold
 * that would bias the result. ShufflehuePicker::randomize draws entries, refusing any with the
 * previous pick's colours or any a filter refuses. After 1000 draws it scans the catalog for the
 * first entry that passes, and failing that returns the last draw; each pick is recorded as the
 * previous one. Filters carry identifiers and are removed by identifier. Shufflehue wraps one
 * picker for the whole process, and ScriptedBits gives exact control of every draw.
 */
#include "catalogs/uigradients/shufflehue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace hb {
namespace {

// unsigned __int128 is a compiler extension; __extension__ keeps strict warnings quiet about it.
__extension__ typedef unsigned __int128 UInt128;

constexpr std::uint64_t catalogSize = UIGradient::count;

// 64 random bits whose draw lands on `index` out of 382 and is never redrawn: one above the
// smallest value whose product reaches index × 2^64, so the low half is at least 382 (and the
// redraw threshold is 26).
std::uint64_t bitsForIndex(std::uint64_t index)
{
    // For index 0: (0 + 381) / 382 = 0, so the result is 1, and 1 × 382 has high half 0 and low
    // half 382.
    const UInt128 smallest = ((static_cast<UInt128>(index) << 64) + catalogSize - 1) / catalogSize;
    return static_cast<std::uint64_t>(smallest) + 1;
}

// A random source that plays a script, then repeats its last value; counts what it hands out.
struct ScriptedBits {
    std::vector<std::uint64_t> script;
    std::size_t drawn = 0;

    RandomBits source()
    {
        return [this] {
            // Past the end of the script the last value repeats. An empty script throws, since
            // size() − 1 wraps and at(0) is out of range.
            const std::uint64_t bits = script.at(std::min(drawn, script.size() - 1));
            // Every call counts, redraws included, so tests can check how many draws a pick took.
            ++drawn;
            return bits;
        };
    }
};

ScriptedBits drawing(std::initializer_list<std::int64_t> rawValues)
{
    ScriptedBits bits;
    for (const std::int64_t rawValue : rawValues)
        bits.script.push_back(bitsForIndex(static_cast<std::uint64_t>(rawValue)));
    return bits;
}

// Only for raw values known to exist; the optional is read without a check.
UIGradient entry(std::int64_t rawValue) { return *UIGradient::fromRawValue(rawValue); }

// Makes `rawValue` the picker's previous pick through the public operations alone.
void pickFirst(ShufflehuePicker &picker, std::int64_t rawValue)
{
    // A filter that accepts just this entry forces the pick. Removing it afterwards leaves no
    // filters, only the recorded previous pick, and one draw used.
    auto only =
        std::make_shared<const UIGradientFilter>("only", [rawValue](UIGradient g) { return g.rawValue() == rawValue; });
    picker.addFilter(only);
    ASSERT_EQ(picker.randomize().rawValue(), rawValue);
    picker.removeFilter(*only);
    ASSERT_TRUE(picker.filters().empty());
}

TEST(ShufflehueIndex, DrawsAgainOnlyWhereTheProductWouldBias)
{
    // 2^64 mod 382 = 26: a low half below 26 belongs to a range that would give some indices one
    // extra value, so it is drawn again.
    EXPECT_EQ(static_cast<std::uint64_t>((static_cast<UInt128>(1) << 64) % catalogSize), 26u)
        << "the redraw threshold for the catalog's size";
    struct Row {
        const char *name;
        std::vector<std::uint64_t> script;
        std::uint64_t index;
        std::size_t draws;
    };
    // Worked numbers: 0 × 382 has low half 0, so it is drawn again, and 1 gives index 0. (2^64 −
    // 1) × 382 has high half 381. 2^63 × 382 is exactly 191 × 2^64, low half 0, so it is drawn
    // again, and 2^63 + 1 gives 191 with low half 382.
    const Row rows[] = {
        {"zero bits give a low half of 0, below 26: drawn again", {0, 1}, 0, 2},
        {"one gives a low half of 382, kept", {1}, 0, 1},
        {"all ones give the last index", {~std::uint64_t{0}}, 381, 1},
        {"exactly half the range lands on a whole product, low half 0: drawn again",
         {std::uint64_t{1} << 63, (std::uint64_t{1} << 63) + 1},
         191,
         2},
        {"the lowest value of an index keeps it", {bitsForIndex(200)}, 200, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedBits bits{row.script};
        EXPECT_EQ(uniformIndex(catalogSize, bits.source()), row.index);
        EXPECT_EQ(bits.drawn, row.draws);
    }
}

TEST(ShufflehueRandomize, ReachesEveryEntryEvenly)
{
    // Fixed seed: the outcome is the same on every run, and a failure names it.
    constexpr std::uint64_t seed = 20261212;
    // A seeded engine makes the sequence the same on every run: 38,200 picks, 100 per entry on
    // average.
    ShufflehuePicker picker{[engine = std::mt19937_64(seed)]() mutable { return engine(); }};
    constexpr int perEntry = 100;
    std::vector<int> counts(catalogSize, 0);
    std::optional<UIGradient> previous;
    for (std::uint64_t i = 0; i < catalogSize * perEntry; ++i) {
        const UIGradient picked = picker.randomize();
        ++counts[static_cast<std::size_t>(picked.rawValue())];
        ASSERT_EQ(picker.previousGradient(), picked);
        if (previous) {
            // Colours are compared, not raw values, because twin entries share a colour list under
            // different names.
            ASSERT_NE(picked.data().colors, previous->data().colors) << "seed " << seed << ", pick " << i;
        }
        previous = picked;
    }
    double chiSquare = 0.0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_GT(counts[i], 0) << "raw value " << i << " never drawn, seed " << seed;
        // Each entry adds (observed − 100)² / 100 to the chi-square sum.
        const double deviation = counts[i] - perEntry;
        chiSquare += deviation * deviation / perEntry;
    }
    // 381 degrees of freedom: mean 381, standard deviation about 27.6; 480 is beyond the 99.9th
    // percentile. A biased index (say, plain modulo over 16 bits) or a picker stuck on part of the
    // catalog lands far above it.
    EXPECT_LT(chiSquare, 480.0) << "seed " << seed;
    EXPECT_GT(chiSquare, 290.0) << "suspiciously even for random draws, seed " << seed;
}

TEST(ShufflehueRandomize, NeverRepeatsTheColoursOfThePreviousPick)
{
    // Each pair shares its colour list under two names. After one of them, the twin and the entry
    // itself are drawn and refused, and the third draw is taken.
    const std::pair<std::int64_t, std::int64_t> twins[] = {{9, 19}, {11, 20}, {33, 342}, {154, 343}, {215, 344}};
    for (const auto &[first, second] : twins) {
        for (const auto &[previous, twin] : {std::pair{first, second}, std::pair{second, first}}) {
            SCOPED_TRACE(testing::Message() << "after " << previous);
            // The script: previous (used by pickFirst), then its twin (refused for its colours),
            // previous again (refused), then 100 (taken).
            ScriptedBits bits = drawing({previous, twin, previous, 100});
            ShufflehuePicker scripted(bits.source());
            pickFirst(scripted, previous);
            ASSERT_EQ(bits.drawn, 1u);
            EXPECT_EQ(scripted.randomize().rawValue(), 100);
            EXPECT_EQ(bits.drawn, 4u);
            EXPECT_EQ(scripted.previousGradient(), entry(100));
        }
    }
}

TEST(ShufflehueRandomize, FilterAcceptingOneEntry)
{
    std::uint64_t lastBits = 0;
    std::size_t draws = 0;
    ShufflehuePicker picker([engine = std::mt19937_64(7), &lastBits, &draws]() mutable {
        ++draws;
        return lastBits = engine();
    });
    // A plain predicate is wrapped into a filter with an identifier of its own.
    picker.addFilter([](UIGradient g) { return g.rawValue() == 5; });

    EXPECT_EQ(picker.randomize().rawValue(), 5);

    // Now the repeat rule refuses 5 and the filter everything else: the draws run out, the scan
    // finds nothing, and the last draw is returned and recorded.
    draws = 0;
    const UIGradient fallback = picker.randomize();
    // The draw limit is 1000, and the scan that follows finds nothing.
    EXPECT_EQ(draws, 1000u);
    // The fallback is the high half of the last 64 bits times 382, with no redraw check.
    const auto lastIndex = static_cast<std::int64_t>((static_cast<UInt128>(lastBits) * catalogSize) >> 64);
    EXPECT_EQ(fallback.rawValue(), lastIndex);
    EXPECT_EQ(picker.previousGradient(), fallback);
}

TEST(ShufflehueRandomize, AsksAFilterOnlyAboutCandidatesTheRepeatRuleLetThrough)
{
    std::map<std::int64_t, int> asked;
    // Each filter made here records how often each raw value was asked about.
    const auto counting = [&asked](std::set<std::int64_t> refused) {
        return [&asked, refused](UIGradient g) {
            ++asked[g.rawValue()];
            return !refused.contains(g.rawValue());
        };
    };

    // Drawn: 40 (taken), then 40 again (repeat), 41 (refused), 42 (taken).
    ScriptedBits bits = drawing({40, 40, 41, 42});
    ShufflehuePicker picker(bits.source());
    picker.addFilter(counting({41}));
    EXPECT_EQ(picker.randomize().rawValue(), 40);
    EXPECT_EQ(picker.randomize().rawValue(), 42);
    EXPECT_EQ(asked, (std::map<std::int64_t, int>{{40, 2}, {41, 1}, {42, 2}}))
        << "twice about each pick, once about the refused one, never about the repeat";

    // Every draw lands on 7, which the filter refuses; the scan then asks 0 to 4 once and takes 5.
    asked.clear();
    ScriptedBits sevens = drawing({7});
    ShufflehuePicker scanning(sevens.source());
    std::set<std::int64_t> refused;
    // Every entry but 5 is refused, so the scan stops at the first one that passes.
    for (std::int64_t i = 0; i < 382; ++i) {
        if (i != 5)
            refused.insert(i);
    }
    scanning.addFilter(counting(refused));
    EXPECT_EQ(scanning.randomize().rawValue(), 5);
    EXPECT_EQ(sevens.drawn, 1000u);
    // 7 is asked 1000 times, once per draw; the scan stops at 5 before it reaches 7 again.
    EXPECT_EQ(asked, (std::map<std::int64_t, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {7, 1000}}));
    EXPECT_EQ(scanning.previousGradient(), entry(5));
}

TEST(ShufflehueRandomize, FilterRefusingEverythingEndsAfterTheDrawsAndOneScan)
{
    int asked = 0;
    std::uint64_t lastBits = 0;
    std::size_t draws = 0;
    ShufflehuePicker picker([engine = std::mt19937_64(11), &lastBits, &draws]() mutable {
        ++draws;
        return lastBits = engine();
    });
    picker.addFilter([&asked](UIGradient) {
        ++asked;
        return false;
    });
    const UIGradient picked = picker.randomize();
    EXPECT_EQ(draws, 1000u);
    // With no previous pick the repeat rule refuses nothing, so the filter is asked on each of the
    // 1000 draws and then on all 382 entries in the scan.
    EXPECT_EQ(asked, 1000 + 382);
    EXPECT_EQ(picked.rawValue(), static_cast<std::int64_t>((static_cast<UInt128>(lastBits) * catalogSize) >> 64));
    EXPECT_EQ(picker.previousGradient(), picked);
}

TEST(ShufflehueFilters, PassesUntilTheFirstRefusal)
{
    int laterAsked = 0;
    const auto refuse = std::make_shared<const UIGradientFilter>("refuse", [](UIGradient) { return false; });
    const auto accept = std::make_shared<const UIGradientFilter>("accept", [](UIGradient) { return true; });
    const auto later = std::make_shared<const UIGradientFilter>("later", [&laterAsked](UIGradient) {
        ++laterAsked;
        return true;
    });
    // An empty filter list accepts everything.
    EXPECT_TRUE(passesFilters(UIGradient::omolon, {}));
    EXPECT_TRUE(passesFilters(UIGradient::omolon, {accept, later}));
    EXPECT_EQ(laterAsked, 1);
    EXPECT_FALSE(passesFilters(UIGradient::omolon, {accept, refuse, later}));
    EXPECT_EQ(laterAsked, 1) << "no filter is asked after a refusal";
}

// Matches a version-4 UUID in upper case: 36 characters, hyphens at 8, 13, 18 and 23, hex digits
// elsewhere, and '4' at 14.
bool isUpperCaseUUID(const std::string &text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (hyphen != (c == '-'))
            return false;
        // The cast keeps isdigit away from negative char values, which it does not accept.
        if (!hyphen && !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')))
            return false;
    }
    return text[14] == '4';
}

TEST(ShufflehueFilters, IdentifiersCopiesAndRemoval)
{
    ShufflehuePicker picker;
    const auto predicate = [](UIGradient) { return true; };
    picker.addFilter(predicate);
    // filters() returns a list by value, so kept does not change when the picker's list does.
    const UIGradientFilterList kept = picker.filters();
    picker.addFilter(predicate);
    ASSERT_EQ(picker.filters().size(), 2u);
    EXPECT_EQ(kept.size(), 1u) << "a copy does not see later additions";
    const std::string first = picker.filters()[0]->identifier();
    const std::string second = picker.filters()[1]->identifier();
    EXPECT_NE(first, second);
    EXPECT_TRUE(isUpperCaseUUID(first)) << first;
    EXPECT_TRUE(isUpperCaseUUID(second)) << second;

    // Equality is by identifier alone: a separately made filter removes the listed one.
    picker.removeFilter(UIGradientFilter(first, [](UIGradient) { return false; }));
    ASSERT_EQ(picker.filters().size(), 1u);
    EXPECT_EQ(picker.filters()[0]->identifier(), second);

    // An identifier that is not listed removes nothing.
    picker.removeFilter(UIGradientFilter("no such filter", predicate));
    EXPECT_EQ(picker.filters().size(), 1u);

    const auto a = std::make_shared<const UIGradientFilter>("shared", predicate);
    const auto b = std::make_shared<const UIGradientFilter>("shared", predicate);
    picker.addFilter(a);
    picker.addFilter(b);
    // Only the first filter with the identifier is removed.
    picker.removeFilter(UIGradientFilter("shared", predicate));
    const UIGradientFilterList left = picker.filters();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1], b) << "only the first of two filters with one identifier goes";
}

TEST(ShufflehueModule, OnePickerForTheProcess)
{
    EXPECT_EQ(&Shufflehue::picker(), &Shufflehue::picker());
    Shufflehue::addFilter([](UIGradient g) { return g.rawValue() == 3; });
    ASSERT_EQ(Shufflehue::filters().size(), 1u);
    EXPECT_EQ(Shufflehue::randomize().rawValue(), 3);
    EXPECT_EQ(Shufflehue::picker().previousGradient(), entry(3));
    // Removing the filter leaves the shared picker without filters again.
    Shufflehue::removeFilter(*Shufflehue::filters().front());
    EXPECT_TRUE(Shufflehue::filters().empty());
    // The previous pick was 3, so the repeat rule now refuses it.
    EXPECT_NE(Shufflehue::randomize().rawValue(), 3);
}

}  // namespace
}  // namespace hb
