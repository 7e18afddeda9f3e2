/*
 * Tests the functions that build single gradient layers. linearGradientLayer takes its points from
 * a Direction, and radialGradientLayer takes explicit points; both accept 24-bit colour integers
 * or ready Colors, plus locations and an optional blend filter. The checks cover type, points,
 * colour conversion, lists passed through unaltered, the filter becoming the only background
 * filter, and every call yielding a separate, unsized leaf layer.
 */
#include "catalogs/webgradients/gradient_layers.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace hb {
namespace {

using catalog_test::opaque;
using catalog_test::white;
using graphics::BlendMode;
using graphics::Color;
using graphics::GradientLayerType;
using graphics::Point;

TEST(GradientLayers, LinearFromCatalogColours)
{
    // 0x000000 still becomes opaque black: the integers carry no alpha, and every converted colour
    // gets alpha 1.
    const std::array<std::uint32_t, 3> colors{0xFF9A9E, 0xFAD0C4, 0x000000};
    const std::array<double, 3> locations{0, 0.99, 1};
    const auto layer = linearGradientLayer(Direction::degree(45), colors, locations);

    EXPECT_EQ(layer->type(), GradientLayerType::axial);
    EXPECT_EQ(layer->startPoint(), Direction::degree(45).startPoint());
    EXPECT_EQ(layer->endPoint(), Direction::degree(45).endPoint());
    // Each byte of the integer becomes a component over 255; for example, 0x9A becomes 154 /
    // 255.0.
    EXPECT_EQ(layer->colors(),
              (std::vector<Color>{Color::rgb(255 / 255.0, 154 / 255.0, 158 / 255.0, 1),
                                  Color::rgb(250 / 255.0, 208 / 255.0, 196 / 255.0, 1), Color::rgb(0, 0, 0, 1)}));
    EXPECT_EQ(layer->locations(), (std::vector<double>{0, 0.99, 1}));
    EXPECT_TRUE(layer->backgroundFilters().empty());
    EXPECT_TRUE(layer->sublayers().empty());
    EXPECT_FALSE(layer->backgroundColor().has_value());
}

// Only the low 24 bits are read, so 0xFF6A11CB converts like 0x6A11CB, and 0x01000000 gives opaque
// black.
TEST(GradientLayers, CatalogColourIgnoresBitsAbove23)
{
    const struct {
        std::uint32_t value;
        std::uint32_t lowBits;
    } cases[] = {
        {0xFF6A11CB, 0x6A11CB},
        {0x01000000, 0x000000},
        {0x80FFFFFF, 0xFFFFFF},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << testCase.value);
        const std::array<std::uint32_t, 1> colors{testCase.value};
        const std::array<double, 1> locations{0};
        const auto linear = linearGradientLayer(Direction::top(), colors, locations);
        const auto radial = radialGradientLayer(colors, locations, {0.5, 0.5}, {1, 1});
        EXPECT_EQ(linear->colors(), std::vector<Color>{opaque(testCase.lowBits)});
        EXPECT_EQ(radial->colors(), std::vector<Color>{opaque(testCase.lowBits)});
    }
}

// Colours and locations go through untouched: nothing is sorted, clamped, padded or cut to match.
TEST(GradientLayers, ListsAreTakenAsGiven)
{
    const struct {
        const char *name;
        std::vector<std::uint32_t> colors;
        std::vector<double> locations;
    } cases[] = {
        {"empty colour and location lists", {}, {}},
        {"colours without locations", {0x112233, 0x445566}, {}},
        {"locations beyond 1 and unsorted", {0x112233, 0x445566, 0x778899}, {0, 1.5, 0.4}},
        {"more locations than colours", {0x112233}, {0, 1}},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<Color> expectedColors;
        for (const std::uint32_t color : testCase.colors)
            expectedColors.push_back(opaque(color));
        const auto linear = linearGradientLayer(Direction::right(), testCase.colors, testCase.locations);
        const auto radial = radialGradientLayer(testCase.colors, testCase.locations, {0, 0}, {1, 1});
        for (const auto *layer : {linear.get(), radial.get()}) {
            EXPECT_EQ(layer->colors(), expectedColors);
            // An empty location list still yields a set list that is empty, since an unset
            // optional would not equal the empty vector.
            EXPECT_EQ(layer->locations(), testCase.locations);
        }
    }
}

// makeBlendFilter turns a blend-mode name into a filter with the matching BlendMode; passing
// std::nullopt leaves the layer with no background filters.
TEST(GradientLayers, FilterIsTheOnlyBackgroundFilterWhenGiven)
{
    const auto filtered =
        linearGradientLayer(Direction::bottom(), {white(0.05)}, {0}, graphics::makeBlendFilter("CISoftLightBlendMode"));
    ASSERT_EQ(filtered->backgroundFilters().size(), 1u);
    EXPECT_EQ(filtered->backgroundFilters()[0].mode, BlendMode::softLight);

    const auto unfiltered = linearGradientLayer(Direction::bottom(), {white(0.05)}, {0}, std::nullopt);
    EXPECT_TRUE(unfiltered->backgroundFilters().empty());

    // The Color overload of radialGradientLayer takes the filter before the two points.
    const auto radial =
        radialGradientLayer({white(0.3)}, {0}, graphics::makeBlendFilter("CIScreenBlendMode"), {0, 0}, {1, 1});
    ASSERT_EQ(radial->backgroundFilters().size(), 1u);
    EXPECT_EQ(radial->backgroundFilters()[0].mode, BlendMode::screen);
}

TEST(GradientLayers, RadialTakesItsPointsAsGiven)
{
    const std::array<std::uint32_t, 2> colors{0x16D9E3, 0x46AEF7};
    const std::array<double, 2> locations{0, 1};
    const auto fromIntegers = radialGradientLayer(colors, locations, Point{0.5, 0.5}, Point{1.5, 1.5});
    const auto fromColors = radialGradientLayer({opaque(0x16D9E3), opaque(0x46AEF7)}, {0, 1}, std::nullopt,
                                                Point{0.5, 0.5}, Point{1.5, 1.5});
    for (const auto *layer : {fromIntegers.get(), fromColors.get()}) {
        EXPECT_EQ(layer->type(), GradientLayerType::radial);
        EXPECT_EQ(layer->startPoint(), (Point{0.5, 0.5}));
        EXPECT_EQ(layer->endPoint(), (Point{1.5, 1.5}));
        EXPECT_TRUE(layer->backgroundFilters().empty());
    }
    // Both overloads must build trees that describe alike, so the integer path yields the same
    // colours as opaque().
    EXPECT_EQ(catalog_test::describeTree(*fromIntegers), catalog_test::describeTree(*fromColors));
}

TEST(GradientLayers, EveryCallMakesANewUnsizedLayer)
{
    const std::array<std::uint32_t, 2> colors{0x6A11CB, 0x2575FC};
    const std::array<double, 2> locations{0, 1};
    const auto first = linearGradientLayer(Direction::right(), colors, locations);
    const auto second = linearGradientLayer(Direction::right(), colors, locations);
    // Distinct pointers show that a second call with equal arguments does not return the first
    // layer.
    EXPECT_NE(first, second);
    for (const auto *layer : {first.get(), second.get()}) {
        EXPECT_EQ(layer->bounds(), graphics::Rect{});
        EXPECT_EQ(layer->frame(), graphics::Rect{});
    }
}

}  // namespace
}  // namespace hb
