/*
 * Checks the gradient catalog's layer trees in three ways. First, a table of hand-written expected
 * trees for chosen entries is compared property by property through expectGradient and expectTree.
 * Second, structural rules are run over every entry from Gradients::allCases(). Third, the
 * CatalogFigures tallies count root kinds, opaque colours, directions, location lists and
 * look-alike trees across the whole catalog. Each test calls layer() afresh. The tally tests name
 * entries by their position in allCases(), and the direction tally pairs catalogRows[index] with
 * allCases()[index], relying on the two sharing one order.
 */
#include "catalogs/webgradients/gradients.h"
#include "catalogs/webgradients/gradients_table.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hb {
namespace {

using catalog_test::black;
using catalog_test::describeTree;
using catalog_test::opaque;
using catalog_test::white;
using graphics::BlendMode;
using graphics::Color;
using graphics::GradientLayerType;
using graphics::Layer;
using graphics::Point;

// Expected values of one gradient layer. filter is the blend mode of the layer's single background
// filter; when it is empty, the layer must have no background filters at all.
struct ExpectedGradient {
    GradientLayerType type;
    Point start;
    Point end;
    std::vector<Color> colors;
    std::vector<double> locations;
    std::optional<BlendMode> filter;
};

// Builds an axial expectation whose points come from the Direction, so a row names the catalog's
// direction rather than raw points. For example, Direction::degree(45) yields about (0.8536,
// 0.1464) to (0.1464, 0.8536).
ExpectedGradient linear(Direction direction, std::vector<Color> colors, std::vector<double> locations,
                        std::optional<BlendMode> filter = std::nullopt)
{
    return {GradientLayerType::axial, direction.startPoint(), direction.endPoint(),
            std::move(colors),        std::move(locations),   filter};
}

// Radial expectations take their points verbatim, just as radialGradientLayer receives them
// directly instead of deriving them from a direction.
ExpectedGradient radial(Point start, Point end, std::vector<Color> colors, std::vector<double> locations,
                        std::optional<BlendMode> filter = std::nullopt)
{
    return {GradientLayerType::radial, start, end, std::move(colors), std::move(locations), filter};
}

// One entry's expected tree: the root's background colour (empty means none may be set), an
// optional gradient for the root itself, and the gradients expected as the root's direct
// sublayers, matched by position.
struct ExpectedTree {
    Gradients entry;
    std::optional<Color> background;
    // Set when the root is itself the gradient layer; otherwise the root is a plain layer.
    std::optional<ExpectedGradient> rootGradient;
    std::vector<ExpectedGradient> sublayers;
};

// A failed ASSERT in gtest returns only from this helper. So a layer that is not a gradient skips
// the remaining checks, while the caller goes on with the next sublayer or entry.
void expectGradient(const Layer &layer, const ExpectedGradient &expected)
{
    const auto *gradient = layer.asGradientLayer();
    ASSERT_NE(gradient, nullptr) << "not a gradient layer";
    EXPECT_EQ(gradient->type(), expected.type);
    EXPECT_EQ(gradient->startPoint(), expected.start);
    EXPECT_EQ(gradient->endPoint(), expected.end);
    EXPECT_EQ(gradient->colors(), expected.colors);
    // locations() holds an optional list, so comparing it with an expected vector also fails when
    // no list is set at all.
    EXPECT_EQ(gradient->locations(), expected.locations);
    // An expected filter demands exactly one background filter, and no expected filter demands
    // none, so a stray extra filter fails in both branches.
    if (expected.filter) {
        // The ASSERT ends the helper before the [0] access below can run on an empty filter list.
        ASSERT_EQ(layer.backgroundFilters().size(), 1u);
        EXPECT_EQ(layer.backgroundFilters()[0].mode, *expected.filter);
    } else {
        EXPECT_TRUE(layer.backgroundFilters().empty());
    }
}

void expectTree(const Layer &root, const ExpectedTree &expected)
{
    // Both sides are optionals, so an empty expected background also requires the root to have no
    // background colour.
    EXPECT_EQ(root.backgroundColor(), expected.background);
    if (expected.rootGradient) {
        expectGradient(root, *expected.rootGradient);
    } else {
        // Layered roots must be plain layers with neither a gradient nor filters; only their
        // background colour and sublayers carry the drawing.
        EXPECT_EQ(root.asGradientLayer(), nullptr) << "the root should be a plain layer";
        EXPECT_TRUE(root.backgroundFilters().empty());
    }
    // The ASSERT stops the helper on a count mismatch, before the loop indexes the root's
    // sublayers by expected position.
    ASSERT_EQ(root.sublayers().size(), expected.sublayers.size());
    for (std::size_t position = 0; position < expected.sublayers.size(); ++position) {
        SCOPED_TRACE(::testing::Message() << "sublayer " << position);
        const Layer &sublayer = *root.sublayers()[position];
        expectGradient(sublayer, expected.sublayers[position]);
        // Sublayers must be leaves without a background colour of their own, which keeps every
        // tree at two levels.
        EXPECT_FALSE(sublayer.backgroundColor().has_value());
        EXPECT_TRUE(sublayer.sublayers().empty());
    }
}

// Built once, on the first call, through a function-local static initialised by the lambda; every
// later caller gets the same read-only vector.
const std::vector<ExpectedTree> &listedTrees()
{
    static const std::vector<ExpectedTree> trees = [] {
        const auto top = Direction::top();
        const auto right = Direction::right();
        const auto bottom = Direction::bottom();
        // Each row is {entry, root background, root gradient, sublayers}. Single-layer entries
        // fill only the root gradient. Layered entries leave it empty and list sublayers, except
        // sharpGlass, whose root is itself a filtered gradient over a background colour. deepBlue
        // and fullMetal's middle sublayer spell out raw points and components instead of using the
        // helpers.
        std::vector<ExpectedTree> rows{
            // Plain linear entries: the root is the one gradient layer.
            {Gradients::warmFlame,
             {},
             linear(Direction::degree(45), {opaque(0xFF9A9E), opaque(0xFAD0C4), opaque(0xFAD0C4)}, {0, 0.99, 1}),
             {}},
            {Gradients::nightFade, {}, linear(top, {opaque(0xA18CD1), opaque(0xFBC2EB)}, {0, 1}), {}},
            {Gradients::springWarmth,
             {},
             linear(top, {opaque(0xFAD0C4), opaque(0xFAD0C4), opaque(0xFFD1FF)}, {0, 0.01, 1}),
             {}},
            {Gradients::juicyPeach, {}, linear(right, {opaque(0xFFECD2), opaque(0xFCB69F)}, {0, 1}), {}},
            {Gradients::youngPassion,
             {},
             linear(right,
                    {opaque(0xFF8177), opaque(0xFF867A), opaque(0xFF8C7F), opaque(0xF99185), opaque(0xCF556C),
                     opaque(0xB12A5B)},
                    {0, 0, 0.21, 0.52, 0.78, 1}),
             {}},
            {Gradients::deepBlue,
             {},
             {{GradientLayerType::axial,
               {0, 0.5},
               {1, 0.5},
               {Color::rgb(106 / 255.0, 17 / 255.0, 203 / 255.0, 1),
                Color::rgb(37 / 255.0, 117 / 255.0, 252 / 255.0, 1)},
               {0, 1},
               std::nullopt}},
             {}},
            {Gradients::coldEvening,
             {},
             linear(top, {opaque(0x0C3483), opaque(0xA2B6DF), opaque(0x6B8CCE), opaque(0xA2B6DF)}, {0, 1, 1, 1}),
             {}},
            {Gradients::perfectBlue,
             {},
             linear(Direction::degree(-225), {opaque(0x3D4E81), opaque(0x5753C9), opaque(0x6E7FF3)}, {0, 0.48, 1}),
             {}},
            // The radial entry.
            {Gradients::ariellesSmile,
             {},
             radial({0.5, 0.5}, {1.5, 1.5}, {opaque(0x16D9E3), opaque(0x30C7EC), opaque(0x46AEF7)}, {0, 0.47, 1}),
             {}},
            // The ten layered entries.
            {Gradients::coupDeGrace,
             opaque(0xDCD9D4),
             {},
             {radial({0.5, 0}, {1.5, 2}, {white(0.01), black(0.01)}, {0, 1}, BlendMode::screen),
              linear(bottom, {white(0.05), black(0.05)}, {0, 1}, BlendMode::softLight)}},
            {Gradients::loonCrest,
             opaque(0x989898),
             {},
             {linear(bottom, {white(0.15), black(0.15)}, {0, 1}, BlendMode::multiply),
              radial({0.5, 0}, {0.5, 1}, {white(0.4), black(0.4)}, {0, 1.2}, BlendMode::multiply)}},
            {Gradients::aboveClouds,
             {},
             {},
             {linear(Direction::left(), {opaque(0xBDBBBE), opaque(0x9D9EA3)}, {0, 1}),
              radial({0.88, 0}, {2.38, 1.5}, {white(0.25), opaque(0xFEFEFE, 0.25), black(0.25)}, {0, 0.01, 1},
                     BlendMode::lighten),
              radial({0.5, 0}, {1.5, 1}, {white(0.3), black(0.3)}, {0, 1}, BlendMode::softLight)}},
            {Gradients::sharpGlass,
             opaque(0xC9CCD3),
             linear(Direction::degree(180), {white(0.5), black(0.5)}, {0, 1}, BlendMode::lighten),
             {}},
            {Gradients::raccoonBack,
             {},
             {},
             {linear(Direction::degree(180), {opaque(0xBCC5CE), opaque(0x929EAD)}, {0, 1}),
              radial({0, 0}, {1, 1}, {white(0.3), black(0.3)}, {0, 1}, BlendMode::screen)}},
            {Gradients::elegance,
             {},
             {},
             {radial({0.73, 0.73}, {1.47, 1.47}, {opaque(0xEADFDF), opaque(0xECE2DF)}, {0.59, 1}),
              radial({0.91, 0.91}, {2.37, 2.37}, {white(0.1), black(0.1)}, {0.47, 1}, BlendMode::screen)}},
            {Gradients::chemicAqua,
             opaque(0xCDDCDC),
             {},
             {radial({0.5, 1}, {1.3, 1.8}, {white(0.5), black(0.5)}, {0, 1}, BlendMode::screen),
              linear(bottom, {white(0.25), black(0.25)}, {0, 1}, BlendMode::overlay)}},
            {Gradients::fullMetal,
             {},
             {},
             {linear(bottom, {opaque(0xD5DEE7), opaque(0xE8EBF2), opaque(0xE2E7ED)}, {0, 0.5, 1}),
              {GradientLayerType::axial,
               {0.5, 0},
               {0.5, 1},
               {black(0.02), white(0.02), black(0.02)},
               {0.5, 0.61, 0.73},
               std::nullopt},
              linear(Direction::degree(33), {white(0.2), black(0.2)}, {0, 1}, BlendMode::colorBurn)}},
            {Gradients::slickCarbon,
             {},
             {},
             {linear(bottom, {opaque(0x323232), opaque(0x3F3F3F), opaque(0x1C1C1C)}, {0, 0.4, 1.5}),
              linear(top, {white(0.4), black(0.25)}, {0, 1.25}, BlendMode::multiply)}},
            {Gradients::earlGray,
             opaque(0xE4E4E1),
             {},
             {radial({0.5, 0}, {1.5, 1}, {white(0.03), black(0.03)}, {0, 1}),
              linear(top, {white(0.1), opaque(0x8F989D, 0.6)}, {0, 1}, BlendMode::multiply)}},
        };
        return rows;
    }();
    return trees;
}

TEST(CatalogTrees, ListedEntriesBuildTheirTrees)
{
    for (const ExpectedTree &expected : listedTrees()) {
        SCOPED_TRACE(std::string(expected.entry.name()));
        const auto root = expected.entry.layer();
        // The ASSERT ends the whole test at the first entry whose layer() is null, leaving later
        // rows unchecked.
        ASSERT_NE(root, nullptr);
        expectTree(*root, expected);
    }
}

// Pins the two positions the tally tests below use as raw indices: 140 appears in the plain-root
// and overlay-only sets, and 26 is the single radial root.
TEST(CatalogTrees, EarlGrayIsIndex140)
{
    // The one layered entry the catalog documents only by its position.
    EXPECT_EQ(Gradients(Gradients::earlGray).index(), 140u);
    EXPECT_EQ(Gradients(Gradients::ariellesSmile).index(), 26u);
}

// Over every entry: no layer has bounds or a frame set, nothing lies deeper than depth 1 (the
// checks treat the root as depth 0), every depth-1 layer is a gradient, and each gradient has a
// location list as long as its colour list.
TEST(CatalogTrees, EveryTreeIsUnsizedAndAtMostTwoLevelsDeep)
{
    for (const Gradients entry : Gradients::allCases()) {
        SCOPED_TRACE(std::string(entry.name()));
        const auto root = entry.layer();
        ASSERT_NE(root, nullptr);
        catalog_test::forEachLayer(*root, [](const Layer &layer, int depth) {
            EXPECT_EQ(layer.bounds(), graphics::Rect{});
            EXPECT_EQ(layer.frame(), graphics::Rect{});
            EXPECT_LE(depth, 1);
            if (depth == 1) {
                EXPECT_NE(layer.asGradientLayer(), nullptr) << "a sublayer that is no gradient";
            }
            if (const auto *gradient = layer.asGradientLayer()) {
                // linearGradientLayer passes mismatched lists through unchanged, so this pairing
                // of each colour with a location is a rule on the catalog data itself.
                ASSERT_TRUE(gradient->locations().has_value());
                EXPECT_EQ(gradient->locations()->size(), gradient->colors().size());
            }
        });
    }
}

// Two calls must give distinct roots with no layer in common, yet describe identically. Passing
// this means layer() builds a new tree on every call instead of handing out a stored one.
TEST(CatalogTrees, EveryCallBuildsAFreshTree)
{
    for (const Gradients entry : Gradients::allCases()) {
        SCOPED_TRACE(std::string(entry.name()));
        const auto first = entry.layer();
        const auto second = entry.layer();
        EXPECT_NE(first, second);
        // Records the address of every layer in the first tree; any address reappearing in the
        // second tree means a node is shared.
        std::set<const Layer *> firstLayers;
        catalog_test::forEachLayer(*first, [&firstLayers](const Layer &layer, int) { firstLayers.insert(&layer); });
        catalog_test::forEachLayer(*second, [&firstLayers](const Layer &layer, int) {
            EXPECT_EQ(firstLayers.count(&layer), 0u) << "a layer shared between two calls";
        });
        EXPECT_EQ(describeTree(*first), describeTree(*second));
    }
}

// Mutates every layer of one tree, then requires a sibling tree and a later fresh call to describe
// exactly as before. deepBlue covers a single-layer tree, and fullMetal covers a root with three
// sublayers.
TEST(CatalogTrees, ChangingOneTreeLeavesAnotherAsItWas)
{
    for (const Gradients entry : {Gradients(Gradients::deepBlue), Gradients(Gradients::fullMetal)}) {
        SCOPED_TRACE(std::string(entry.name()));
        const auto changed = entry.layer();
        const auto kept = entry.layer();
        const std::string before = describeTree(*kept);

        // The root plus its direct sublayers reaches every layer, since trees are at most two
        // levels deep.
        std::vector<Layer *> layers{changed.get()};
        for (const auto &sublayer : changed->sublayers())
            layers.push_back(sublayer.get());
        for (Layer *layer : layers) {
            layer->setFrame({{0, 0}, {320, 200}});
            layer->setBackgroundColor(Color::rgb(1, 0, 0, 1));
            if (auto *gradient = layer->asGradientLayer()) {
                // Emptying colours and moving the start point would surface in kept if gradient
                // data were shared between trees.
                gradient->setColors({});
                gradient->setStartPoint({0.25, 0.25});
            }
        }
        // Adding a sublayer checks that the sublayer list itself is not shared either.
        changed->addSublayer(graphics::GradientLayer::make());

        EXPECT_EQ(describeTree(*kept), before);
        EXPECT_EQ(describeTree(*entry.layer()), before);
    }
}

// The collection's own figures, checked over every entry so that a row lost, doubled or mistyped
// while regenerating the table shows up here.
class CatalogFigures : public ::testing::Test {
protected:
    // Trees are stored in allCases() order, so a vector index equals the entry position used in
    // the expected sets.
    static std::vector<std::shared_ptr<Layer>> allTrees()
    {
        std::vector<std::shared_ptr<Layer>> trees;
        for (const Gradients entry : Gradients::allCases())
            trees.push_back(entry.layer());
        return trees;
    }

    // A catalog colour is opaque; every overlay colour has an alpha below 1.
    static std::size_t catalogColorCount(const Layer &root)
    {
        // Walks the whole tree but counts gradient colours only, never the root's background
        // colour. For example, warmFlame's root holds three opaque colours and counts 3, even
        // though two of them are equal.
        std::size_t count = 0;
        catalog_test::forEachLayer(root, [&count](const Layer &layer, int) {
            if (const auto *gradient = layer.asGradientLayer()) {
                for (const Color &color : gradient->colors())
                    count += color.alpha() == 1.0 ? 1u : 0u;
            }
        });
        return count;
    }
};

// Puts each root into exactly one of four exclusive branches, so the tallies sum to the number of
// entries: 169 + 1 + 1 + 9 = 180.
TEST_F(CatalogFigures, KindsOfRoots)
{
    std::size_t plainLinear = 0;
    std::set<std::size_t> radialRoots;
    std::set<std::size_t> plainRoots;
    std::set<std::size_t> otherGradientRoots;
    const auto trees = allTrees();
    for (std::size_t index = 0; index < trees.size(); ++index) {
        const Layer &root = *trees[index];
        const auto *gradient = root.asGradientLayer();
        if (!gradient) {
            plainRoots.insert(index);
        } else if (gradient->type() == GradientLayerType::radial) {
            radialRoots.insert(index);
        } else if (root.backgroundFilters().empty() && !root.backgroundColor() && root.sublayers().empty()) {
            ++plainLinear;
        } else {
            otherGradientRoots.insert(index);
        }
    }
    EXPECT_EQ(plainLinear, 169u);
    EXPECT_EQ(radialRoots, (std::set<std::size_t>{26}));
    EXPECT_EQ(otherGradientRoots, (std::set<std::size_t>{73}));
    // Nine plain roots, the same number as the listed layered rows whose root gradient is empty;
    // earlGray at 140 is among them.
    EXPECT_EQ(plainRoots, (std::set<std::size_t>{39, 44, 70, 104, 110, 118, 129, 134, 140}));
}

// Tallies entries by how many opaque colours their trees hold. The expected counts sum to 180, one
// per entry.
TEST_F(CatalogFigures, CatalogColoursPerEntry)
{
    std::map<std::size_t, int> entriesByColorCount;
    std::set<std::size_t> overlayOnly;
    const auto trees = allTrees();
    for (std::size_t index = 0; index < trees.size(); ++index) {
        const std::size_t count = catalogColorCount(*trees[index]);
        // Zero opaque colours means every gradient colour is translucent. Each of the five entries
        // expected here sets an opaque root background instead.
        if (count == 0)
            overlayOnly.insert(index);
        ++entriesByColorCount[count];
    }
    EXPECT_EQ(entriesByColorCount,
              (std::map<std::size_t, int>{{0, 5}, {2, 120}, {3, 39}, {4, 4}, {5, 3}, {6, 4}, {7, 2}, {8, 1}, {9, 2}}));
    EXPECT_EQ(overlayOnly, (std::set<std::size_t>{Gradients::coupDeGrace, Gradients::loonCrest, Gradients::sharpGlass,
                                                  Gradients::chemicAqua, 140}));
}

// Directions are read from the rows: 135 and -225 give the same points and only the rows tell
// them apart.
TEST_F(CatalogFigures, DirectionsOfPlainLinearEntries)
{
    // Keys are side names or the angle truncated toward zero by static_cast<int>, so -225.0
    // becomes "-225". A fractional angle would share a key with its integer part.
    std::map<std::string, int> entriesByDirection;
    for (std::size_t index = 0; index < Gradients::count; ++index) {
        const auto &row = gradients_detail::catalogRows[index];
        // Other kinds are skipped. The expected map sums to 169 rows, the same figure KindsOfRoots
        // finds for plain linear roots.
        if (row.kind != gradients_detail::EntryKind::linear)
            continue;
        std::string key;
        switch (row.direction.kind()) {
        case Direction::Kind::top:
            key = "top";
            break;
        case Direction::Kind::left:
            key = "left";
            break;
        case Direction::Kind::right:
            key = "right";
            break;
        case Direction::Kind::bottom:
            key = "bottom";
            break;
        case Direction::Kind::degree:
            // Only the degree kind carries an angle; the side kinds have none, as the direction
            // tests check.
            key = std::to_string(static_cast<int>(*row.direction.angle()));
            break;
        }
        ++entriesByDirection[key];

        // The tree is drawn along the row's direction.
        const auto root = Gradients::allCases()[index].layer();
        // Exact equality: the tree must take its points unchanged from the row's own Direction.
        EXPECT_EQ(root->asGradientLayer()->startPoint(), row.direction.startPoint()) << row.name;
        EXPECT_EQ(root->asGradientLayer()->endPoint(), row.direction.endPoint()) << row.name;
    }
    EXPECT_EQ(entriesByDirection, (std::map<std::string, int>{{"top", 72},
                                                              {"right", 28},
                                                              {"-225", 30},
                                                              {"-20", 11},
                                                              {"120", 10},
                                                              {"45", 6},
                                                              {"60", 5},
                                                              {"135", 3},
                                                              {"-60", 2},
                                                              {"15", 1},
                                                              {"180", 1}}));
}

// Tallies linear rows by location list. The five common lists must match their counts exactly, and
// every other list may occur at most twice.
TEST_F(CatalogFigures, LocationListsOfPlainLinearEntries)
{
    std::map<std::vector<double>, int> entriesByLocations;
    int twoColoursFromZeroToOne = 0;
    for (const auto &row : gradients_detail::catalogRows) {
        if (row.kind != gradients_detail::EntryKind::linear)
            continue;
        // Copies the row's locations into a vector so they can serve as a map key, ordered and
        // compared element by element.
        const std::vector<double> locations(row.locations().begin(), row.locations().end());
        ++entriesByLocations[locations];
        if (row.colors().size() == 2 && locations == std::vector<double>{0, 1})
            ++twoColoursFromZeroToOne;
    }
    // Equals the {0, 1} total below, which counts every {0, 1} row whatever its colours, so each
    // such row has exactly two colours.
    EXPECT_EQ(twoColoursFromZeroToOne, 117);
    const std::map<std::vector<double>, int> mostCommon{
        {{0, 1}, 117}, {{0, 0.48, 1}, 13}, {{0, 0.01, 1}, 5}, {{0, 0.52, 1}, 5}, {{0, 0.99, 1}, 3},
    };
    for (const auto &[locations, count] : entriesByLocations) {
        const auto listed = mostCommon.find(locations);
        if (listed != mostCommon.end()) {
            EXPECT_EQ(count, listed->second) << ::testing::PrintToString(locations);
        } else {
            // A list reaching three uses must be added to mostCommon. The five listed lists cover
            // 143 of the 169 linear rows, leaving 26 rows in rarer lists.
            EXPECT_LT(count, 3) << ::testing::PrintToString(locations) << " is more common than the table above allows";
        }
    }
}

// Groups entries by their describeTree text and keeps only the groups holding more than one entry.
TEST_F(CatalogFigures, OnlyThreePairsOfEntriesDrawAlike)
{
    std::map<std::string, std::vector<std::size_t>> entriesByTree;
    const auto trees = allTrees();
    for (std::size_t index = 0; index < trees.size(); ++index)
        entriesByTree[describeTree(*trees[index])].push_back(index);
    std::set<std::vector<std::size_t>> alike;
    for (const auto &[tree, entries] : entriesByTree) {
        if (entries.size() > 1)
            alike.insert(entries);
    }
    // Exactly three pairs, and no group of three or more, may describe alike; a duplicated row
    // would add a pair.
    EXPECT_EQ(alike, (std::set<std::vector<std::size_t>>{{74, 77}, {105, 108}, {125, 143}}));
}

}  // namespace
}  // namespace hb
