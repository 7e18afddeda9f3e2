/*
 * Tests the fixed catalogue of 382 gradient cases: converting between cases and raw indices, the
 * shared list of all cases, equality and hashing, and the name and colour data each case yields.
 * Most tests walk UIGradient::allCases() and compare what data() returns against literal
 * expectations or against the raw colour texts in the private catalogEntries table, parsed with
 * ColorParser::colorFromHex. The helpers parsed and textsOf reach into the private headers so a
 * test can line up parsed colours with the stored texts. The counts and index sets here pin the
 * catalogue's exact content, so adding, removing or reordering an entry means updating them.
 */
#include "catalogs/uigradients/ui_gradient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "catalogs/uigradients/color_parser_p.h"
#include "catalogs/uigradients/ui_gradient_table_p.h"

namespace hb {
namespace {

using graphics::Color;
using uigradients::catalogEntries;

// Parses each text with the same ColorParser the catalogue uses, so expectations follow its rules
// (for example, texts without "#") rather than a second parser's.
std::vector<Color> parsed(std::initializer_list<std::string_view> texts)
{
    std::vector<Color> colors;
    for (std::string_view text : texts) {
        colors.push_back(ColorParser::colorFromHex(text));
    }
    return colors;
}

// Reads the unparsed colour texts straight from the private table, indexed by raw value. This
// works because raw values run from 0 to count - 1 in table order, as the round-trip tests check.
std::vector<std::string_view> textsOf(UIGradient gradient)
{
    std::vector<std::string_view> texts;
    for (std::string_view text : catalogEntries[static_cast<std::size_t>(gradient.rawValue())].colorTexts()) {
        texts.push_back(text);
    }
    return texts;
}

// Counts Unicode scalar values of well-formed UTF-8.
std::size_t characterCount(std::string_view text)
{
    // Counts every byte that is not a continuation byte (bit pattern 10xxxxxx). "Black
    // Ros\xC3\xA9" has 11 bytes and gives 10, because 0xA9 & 0xC0 is 0x80.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

TEST(UIGradientRawValue, ConstructsOnlyInsideTheCatalog)
{
    // Covers both ends of the valid range, the first value past each end, and the int64 extremes,
    // all of which must be rejected rather than wrapped into range.
    const std::pair<std::int64_t, std::optional<UIGradient>> cases[] = {
        {0, UIGradient::omolon},
        {27, UIGradient::sky},
        {381, UIGradient::visualBlue},
        {382, std::nullopt},
        {-1, std::nullopt},
        // Would land on omolon if the value were narrowed to 16 bits before the range check.
        {65536, std::nullopt},
        {std::numeric_limits<std::int64_t>::min(), std::nullopt},
        {std::numeric_limits<std::int64_t>::max(), std::nullopt},
    };
    for (const auto &[rawValue, expected] : cases) {
        EXPECT_EQ(UIGradient::fromRawValue(rawValue), expected) << "raw value " << rawValue;
    }
}

TEST(UIGradientRawValue, RoundTripsForEveryCase)
{
    // fromRawValue must accept every index below count and return a case whose rawValue is that
    // same index.
    for (std::int64_t rawValue = 0; rawValue < UIGradient::count; ++rawValue) {
        const auto gradient = UIGradient::fromRawValue(rawValue);
        ASSERT_TRUE(gradient.has_value()) << rawValue;
        EXPECT_EQ(gradient->rawValue(), rawValue);
    }
    // The static_asserts need rawValue and count to be usable at compile time, so the catalogue
    // size is fixed when the code builds.
    static_assert(UIGradient(UIGradient::visualBlue).rawValue() == 381);
    static_assert(UIGradient::count == 382);
}

TEST(UIGradientAllCases, ListsTheCatalogInOrderOnce)
{
    const std::vector<UIGradient> &all = UIGradient::allCases();
    ASSERT_EQ(all.size(), 382u);
    for (std::size_t index = 0; index < all.size(); ++index) {
        EXPECT_EQ(all[index].rawValue(), static_cast<std::int64_t>(index));
    }
    EXPECT_EQ(all.front(), UIGradient::omolon);
    EXPECT_EQ(all.back(), UIGradient::visualBlue);
    // Comparing addresses checks that allCases returns a reference to one stored vector, not a
    // fresh copy for each call.
    EXPECT_EQ(&UIGradient::allCases(), &all) << "the list is made once and shared";
}

TEST(UIGradientAllCases, FirstUsesFromSeveralThreadsShareOneList)
{
    // Meaningful only when this is the first use in the process; the sanitizer build then also
    // checks the one-time initialisation for data races.
    std::vector<const std::vector<UIGradient> *> seen(8, nullptr);
    // Each thread writes only its own slot, so the only shared state exercised is allCases' own
    // initialisation. Joining before reading makes the slots' values visible here.
    std::vector<std::thread> threads;
    for (auto &slot : seen) {
        threads.emplace_back([&slot] { slot = &UIGradient::allCases(); });
    }
    for (auto &thread : threads) {
        thread.join();
    }
    for (const auto *list : seen) {
        EXPECT_EQ(list, &UIGradient::allCases());
    }
}

TEST(UIGradientIdentity, EqualityAndHashFollowTheCaseIndex)
{
    const std::hash<UIGradient> hash;
    std::unordered_set<UIGradient> distinct;
    for (const UIGradient gradient : UIGradient::allCases()) {
        // Rebuilding each case from its raw value checks that equality and hashing depend on the
        // index alone.
        const UIGradient same = *UIGradient::fromRawValue(gradient.rawValue());
        EXPECT_EQ(gradient, same);
        EXPECT_EQ(hash(gradient), hash(same));
        distinct.insert(gradient);
    }
    // 382 members in the set means no two cases compare equal, even those whose colour lists
    // match.
    EXPECT_EQ(distinct.size(), 382u);
    // Colour twins are still different entries.
    EXPECT_NE(UIGradient::fromRawValue(9), UIGradient::fromRawValue(19));
}

// One row of literal expectations: a case, its index, its display name and its colour texts
// exactly as stored, with letter case and any missing "#" kept.
struct RepresentativeEntry {
    UIGradient gradient;
    std::int64_t rawValue;
    std::string_view name;
    std::vector<std::string_view> texts;
};

TEST(UIGradientData, RepresentativeEntries)
{
    const RepresentativeEntry entries[] = {
        {UIGradient::omolon, 0, "Omolon", {"#091E3A", "#2F80ED", "#2D9EE0"}},
        {UIGradient::purple, 2, "Purple", {"#c84e89", "#F15F79"}},
        {UIGradient::radioactiveHeat, 4, "Radioactive Heat", {"#F7941E", "#72C6EF", "#00A651"}},
        {UIGradient::sky, 27, "Sky", {"#076585", "#fff"}},
        {UIGradient::hydrogen, 283, "Hydrogen", {"#667db6", "#0082c8", "#0082c8", "#667db6"}},
        {UIGradient::elateTheEuge, 364, "Elate The Euge", {"#8BDEDA", "43ADD0", "998EE0", "E17DC2", "EF9393"}},
        {UIGradient::aftertheRain,
         378,
         "After the Rain",
         {"#ff75c3", "#ffa647", "#ffe83f", "#9fff5b", "#70e2ff", "#cd93ff"}},
        {UIGradient::dustyGrass, 380, "Dusty Grass", {"#d4fc79", "#96e6a1"}},
        {UIGradient::visualBlue, 381, "Visual Blue", {"#003d4d", "#00c996"}},
    };
    for (const RepresentativeEntry &entry : entries) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_EQ(entry.gradient.rawValue(), entry.rawValue);
        EXPECT_EQ(textsOf(entry.gradient), entry.texts) << "texts are kept as the collection writes them";
        const UIGradient::Data data = entry.gradient.data();
        EXPECT_EQ(data.name, entry.name);
        std::vector<Color> expected;
        for (std::string_view text : entry.texts) {
            expected.push_back(ColorParser::colorFromHex(text));
        }
        // data().colors must equal the texts parsed one by one in stored order, so data() neither
        // reorders nor removes repeated colours.
        EXPECT_EQ(data.colors, expected);
    }
}

TEST(UIGradientData, OmolonColoursInDrawingOrder)
{
    const auto colors = UIGradient(UIGradient::omolon).data().colors;
    // Each channel is the hex byte divided by 255, so 0x80 gives about 0.502. The colours appear
    // in the order the texts list them.
    const std::vector<Color> expected = {
        Color::rgb(0x09 / 255.0, 0x1E / 255.0, 0x3A / 255.0),
        Color::rgb(0x2F / 255.0, 0x80 / 255.0, 0xED / 255.0),
        Color::rgb(0x2D / 255.0, 0x9E / 255.0, 0xE0 / 255.0),
    };
    EXPECT_EQ(colors, expected);
}

TEST(UIGradientData, IrregularTextsOfSkyAndElateTheEuge)
{
    const auto sky = UIGradient(UIGradient::sky).data().colors;
    ASSERT_EQ(sky.size(), 2u);
    EXPECT_EQ(sky[1], Color::systemGray()) << "\"#fff\" is the gray fallback, not white";
    EXPECT_EQ(sky[1].numberOfComponents(), 2u);

    // The four texts without "#" give the same colours as with it.
    EXPECT_EQ(UIGradient(UIGradient::elateTheEuge).data().colors,
              parsed({"#8BDEDA", "#43ADD0", "#998EE0", "#E17DC2", "#EF9393"}));
}

TEST(UIGradientData, EveryCallBuildsANewRecord)
{
    const UIGradient gradient = UIGradient::omolon;
    // data() returns a value. Renaming one copy and emptying its colours leaves the next call's
    // result intact.
    UIGradient::Data first = gradient.data();
    first.name = "changed";
    first.colors.clear();
    const UIGradient::Data second = gradient.data();
    EXPECT_EQ(second.name, "Omolon");
    EXPECT_EQ(second.colors.size(), 3u);
}

TEST(UIGradientData, NamesThatShapeTheCaseIdentifiers)
{
    // Identifiers keep the name's ASCII letters and lower-case only the first one.
    const std::pair<UIGradient, std::string_view> cases[] = {
        {UIGradient::noontoDusk, "Noon to Dusk"},
        {UIGradient::blueOrange, "Blue & Orange"},
        {UIGradient::royalBluePetrol, "Royal Blue + Petrol"},
        {UIGradient::aftertheRain, "After the Rain"},
        {UIGradient::blackRos, "Black Ros\xC3\xA9"},
    };
    // Each listed name contains a space, "&", "+" or a non-ASCII letter, yet maps to the
    // letters-only identifier beside it.
    for (const auto &[gradient, name] : cases) {
        EXPECT_EQ(gradient.data().name, name);
    }
}

TEST(UIGradientData, OnlyEntry226HasANonAsciiLetterStoredPrecomposed)
{
    for (const UIGradient gradient : UIGradient::allCases()) {
        const std::string name = gradient.data().name;
        // A name counts as ASCII when every byte is below 0x80. The expectation is false for index
        // 226 and true for every other index.
        const bool ascii =
            std::all_of(name.begin(), name.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
        EXPECT_EQ(ascii, gradient.rawValue() != 226) << gradient.rawValue() << " " << name;
    }
    // U+00E9 as two bytes, not "e" followed by the combining accent U+0301.
    const std::string blackRose = UIGradient::fromRawValue(226)->data().name;
    EXPECT_EQ(blackRose, "Black Ros\xC3\xA9");
    // Ten code points from eleven bytes confirms that the accented letter is a single precomposed
    // character.
    EXPECT_EQ(characterCount(blackRose), 10u);
}

TEST(UIGradientData, NamesAreUniqueShortAndOfTheAllowedCharacters)
{
    std::set<std::string> names;
    for (const UIGradient gradient : UIGradient::allCases()) {
        const std::string name = gradient.data().name;
        SCOPED_TRACE(name);
        // Lengths are counted in code points, so the accented name counts as 10 characters, not 11
        // bytes.
        EXPECT_GE(characterCount(name), 3u);
        EXPECT_LE(characterCount(name), 29u);
        for (char byte : name) {
            const auto value = static_cast<unsigned char>(byte);
            // Any byte at or above 0x80 passes this check. By the previous test, only entry 226
            // has such bytes.
            const bool allowed = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                 (byte >= '0' && byte <= '9') || byte == ' ' || byte == '&' || byte == '\'' ||
                                 byte == '+' || value >= 0x80;
            EXPECT_TRUE(allowed) << "character " << byte;
        }
        // insert reports false in .second when the name is already present, which marks a repeat.
        EXPECT_TRUE(names.insert(name).second) << "repeated name";
    }
    EXPECT_EQ(names.size(), 382u);
}

TEST(UIGradientData, ColourCountsPerEntry)
{
    // Every index not listed in one of these sets must have exactly two colours.
    const std::set<std::int64_t> threeColours = {0,   4,   13,  15,  16,  23,  37,  48,  58,  141, 142, 228,
                                                 234, 266, 273, 280, 294, 303, 305, 313, 318, 320, 330, 334,
                                                 336, 339, 340, 341, 345, 350, 351, 354, 356, 360, 367, 377};
    const std::set<std::int64_t> fourColours = {282, 283, 284, 347};
    const std::set<std::int64_t> fiveColours = {348, 364, 368, 375};
    const std::set<std::int64_t> sixColours = {378};
    std::size_t total = 0;
    std::size_t twoColourEntries = 0;
    for (const UIGradient gradient : UIGradient::allCases()) {
        const std::int64_t rawValue = gradient.rawValue();
        std::size_t expected = 2;
        if (threeColours.contains(rawValue)) {
            expected = 3;
        } else if (fourColours.contains(rawValue)) {
            expected = 4;
        } else if (fiveColours.contains(rawValue)) {
            expected = 5;
        } else if (sixColours.contains(rawValue)) {
            expected = 6;
        }
        const std::size_t count = gradient.data().colors.size();
        EXPECT_EQ(count, expected) << "raw value " << rawValue;
        total += count;
        twoColourEntries += count == 2 ? 1u : 0u;
    }
    // 36 three-colour, 4 four-colour, 4 five-colour and 1 six-colour entries leave 382 - 45 = 337
    // two-colour entries. The total is 337*2 + 36*3 + 4*4 + 4*5 + 6 = 824 colours.
    EXPECT_EQ(threeColours.size(), 36u);
    EXPECT_EQ(twoColourEntries, 337u);
    EXPECT_EQ(total, 824u);
}

TEST(UIGradientData, ColourTextsAreHashAndSixDigitsSaveTheTwoIrregularEntries)
{
    const auto isHexDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    std::size_t lowerCaseTexts = 0;
    for (std::int64_t rawValue = 0; rawValue < UIGradient::count; ++rawValue) {
        // Entries 27 and 364 hold the short "#fff" and texts without "#", which this format check
        // would reject.
        if (rawValue == 27 || rawValue == 364) {
            continue;  // checked with the representative entries
        }
        for (std::string_view text : textsOf(*UIGradient::fromRawValue(rawValue))) {
            EXPECT_TRUE(text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), isHexDigit))
                << "raw value " << rawValue << ": \"" << text << "\"";
            // Counting texts that contain a lower-case hex letter checks that the table did not
            // normalise letter case. Entry 323 even mixes both cases within one text.
            lowerCaseTexts +=
                std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'f'; }) ? 1u : 0u;
        }
    }
    EXPECT_GT(lowerCaseTexts, 0u) << "letter case must survive into the table";
    EXPECT_EQ(textsOf(UIGradient::fromRawValue(323).value())[1], "#ec2F4B");
}

TEST(UIGradientData, ExactlyFivePairsShareAColourList)
{
    std::vector<std::vector<Color>> colors;
    for (const UIGradient gradient : UIGradient::allCases()) {
        colors.push_back(gradient.data().colors);
    }
    std::vector<std::pair<std::size_t, std::size_t>> identical;
    // Compares all 382*381/2 = 72,771 pairs. The loop order yields matches in ascending (first,
    // second) order, which is how expected is written.
    for (std::size_t first = 0; first < colors.size(); ++first) {
        for (std::size_t second = first + 1; second < colors.size(); ++second) {
            if (colors[first] == colors[second]) {
                identical.emplace_back(first, second);
            }
        }
    }
    const std::vector<std::pair<std::size_t, std::size_t>> expected = {
        {9, 19}, {11, 20}, {33, 342}, {154, 343}, {215, 344}};
    ASSERT_EQ(identical, expected);
    for (const auto &[first, second] : expected) {
        const auto a = *UIGradient::fromRawValue(static_cast<std::int64_t>(first));
        const auto b = *UIGradient::fromRawValue(static_cast<std::int64_t>(second));
        EXPECT_EQ(textsOf(a), textsOf(b)) << "the same texts, not merely the same colours";
        EXPECT_NE(a.data().name, b.data().name);
    }
}

TEST(UIGradientData, ColoursMayRepeatWithinAnEntry)
{
    // Entries 283, 351 and 360 each list some colour more than once. A repeat is detected when any
    // colour occurs at least twice in its own list.
    for (const std::int64_t rawValue : {283, 351, 360}) {
        auto colors = UIGradient::fromRawValue(rawValue)->data().colors;
        const auto repeated = std::any_of(colors.begin(), colors.end(), [&](const Color &color) {
            return std::count(colors.begin(), colors.end(), color) > 1;
        });
        EXPECT_TRUE(repeated) << "raw value " << rawValue;
    }
}

TEST(UIGradientMetadata, PredominantlyLight)
{
    // Taken together, the cases show the rule: true only when more than half of the colours are
    // light, so a tie gives false.
    const std::pair<UIGradient, bool> cases[] = {
        {UIGradient::purple, false},  // one light, one not: a tie
        {UIGradient::radioactiveHeat, true},  // two of three light
        {UIGradient::dustyGrass, true},  // all light
        {UIGradient::aftertheRain, true},  // all six light
        {UIGradient::visualBlue, false},  // a tie
        {UIGradient::hydrogen, false},  // none light
        {UIGradient::sky, false},  // the gray fallback of "#fff" is not light
    };
    for (const auto &[gradient, expected] : cases) {
        EXPECT_EQ(gradient.metadata().isPredominantlyLight, expected) << gradient.data().name;
    }
}

}  // namespace
}  // namespace hb
