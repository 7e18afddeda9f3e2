/*
 * Checks the Gradients catalog type through its public members only: conversion from a raw value,
 * the shared ordered list of all 180 entries, a sample of entries with their index, raw value and
 * name, the rule every name follows, and hashing. The catalog's order ties these together, so
 * position, raw value and name of each entry must agree in every test.
 */
#include "catalogs/webgradients/gradients.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <unordered_set>

namespace hb {
namespace {

TEST(Gradients, ConstructionFromRawValue)
{
    // Each row pairs a raw value with the entry it must yield, or nullopt when there is none; the
    // why text is only printed in the failure trace.
    const struct {
        long long rawValue;
        std::optional<Gradients> expected;
        const char *why;
    } cases[] = {
        {1, Gradients::warmFlame, "first entry"},
        {20, Gradients::newLife, ""},
        {39, Gradients::deepBlue, ""},
        {180, Gradients::perfectBlue, "last entry"},
        {0, std::nullopt, "raw values start at 1, not 0"},
        {-1, std::nullopt, ""},
        {181, std::nullopt, "one past the last"},
        {257, std::nullopt, "would wrap to 1 if narrowed to the 8-bit case type"},
        {4294967297LL, std::nullopt, "would wrap to 1 if narrowed to 32 bits"},
        {LLONG_MIN, std::nullopt, ""},
        {LLONG_MAX, std::nullopt, ""},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(::testing::Message() << "raw value " << testCase.rawValue << " " << testCase.why);
        EXPECT_EQ(Gradients::fromRawValue(testCase.rawValue), testCase.expected);
    }
}

TEST(Gradients, AllCasesAreTheCatalogInOrderAndOneSharedList)
{
    // Taken by reference so that the address comparison below checks the list itself rather than a
    // copy.
    const auto &all = Gradients::allCases();
    ASSERT_EQ(all.size(), 180u);
    EXPECT_EQ(all.front(), Gradients::warmFlame);
    EXPECT_EQ(all.back(), Gradients::perfectBlue);
    // Equal addresses show that allCases hands back one shared list on every call instead of
    // building a new one.
    EXPECT_EQ(&all, &Gradients::allCases());
    // Index is zero-based and raw value one-based, so position 0 is raw value 1 and position 179
    // is raw value 180; the round trip through fromRawValue must give back the same entry.
    for (std::size_t position = 0; position < all.size(); ++position) {
        EXPECT_EQ(all[position].index(), position);
        EXPECT_EQ(all[position].rawValue(), static_cast<int>(position) + 1);
        EXPECT_EQ(Gradients::fromRawValue(all[position].rawValue()), all[position]);
    }
}

TEST(Gradients, TellingRows)
{
    const struct {
        Gradients entry;
        std::size_t index;
        const char *name;
    } rows[] = {
        {Gradients::warmFlame, 0, "Warm Flame"},       {Gradients::nightFade, 1, "Night Fade"},
        {Gradients::springWarmth, 2, "Spring Warmth"}, {Gradients::juicyPeach, 3, "Juicy Peach"},
        {Gradients::youngPassion, 4, "Young Passion"}, {Gradients::newLife, 19, "NewLife"},
        {Gradients::deepBlue, 38, "Deep Blue"},        {Gradients::coupDeGrace, 39, "Coup De Grace"},
        {Gradients::perfectBlue, 179, "Perfect Blue"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.entry.index(), row.index);
        EXPECT_EQ(row.entry.rawValue(), static_cast<int>(row.index) + 1);
        EXPECT_EQ(row.entry.name(), row.name);
    }
}

// A name is its identifier cut into capitalised words, so every word is one capital followed by
// lower-case letters, joined by single spaces; only "NewLife" keeps two words run together.
TEST(Gradients, NamesFollowTheNamingRuleAndAreUnique)
{
    const std::regex capitalisedWords("[A-Z][a-z]*( [A-Z][a-z]*)*");
    std::set<std::string_view> names;
    for (const Gradients entry : Gradients::allCases()) {
        const std::string name(entry.name());
        SCOPED_TRACE(name);
        // The pattern rejects "NewLife": after "N" and "ew" it needs a space or the end, but finds
        // "L", so this one name is checked by its exact text instead.
        if (entry == Gradients::newLife) {
            EXPECT_EQ(name, "NewLife");
        } else {
            EXPECT_TRUE(std::regex_match(name, capitalisedWords));
        }
        // The length bounds of 4 and 17 characters hold for every name, NewLife included.
        EXPECT_GE(name.size(), 4u);
        EXPECT_LE(name.size(), 17u);
        // The second member of insert's result is false when the name is already in the set.
        EXPECT_TRUE(names.insert(entry.name()).second) << "repeated name";
    }
}

TEST(Gradients, HashesAsItsRawValue)
{
    std::unordered_set<Gradients> seen;
    for (const Gradients entry : Gradients::allCases()) {
        // The hash of each entry must equal std::hash<int> of its raw value, and the set
        // afterwards shows that the 180 entries stay distinct.
        EXPECT_EQ(std::hash<Gradients>{}(entry), std::hash<int>{}(entry.rawValue())) << entry.name();
        seen.insert(entry);
    }
    EXPECT_EQ(seen.size(), 180u);
    // An entry reached through fromRawValue(39) must hash exactly like the constant deepBlue.
    EXPECT_EQ(std::hash<Gradients>{}(Gradients::deepBlue), std::hash<Gradients>{}(*Gradients::fromRawValue(39)));
}

}  // namespace
}  // namespace hb
