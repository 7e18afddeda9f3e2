/*
 * Unit tests for colour models, blend-filter lookup by name, layer frame and bounds, sublayer
 * replacement and gradient-layer defaults. Each test builds its values through the same factories
 * and accessors the drawing code uses, and checks one rule of those types.
 */
#include "drawing/graphics/blend_filter.h"
#include "drawing/graphics/color.h"
#include "drawing/graphics/layer.h"

#include <gtest/gtest.h>

namespace hb::graphics {
namespace {

TEST(Color, ReadsRgbaOutOfEitherModel)
{
    const Color rgb = Color::rgb(0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(rgb.numberOfComponents(), 4u);
    EXPECT_DOUBLE_EQ(rgb.green(), 0.2);
    EXPECT_DOUBLE_EQ(rgb.alpha(), 0.4);

    // systemGray uses the grayscale model with two components, the gray level then alpha; blue
    // reads the gray level, which makes it 0.5.
    const Color gray = Color::systemGray();
    EXPECT_EQ(gray.model(), Color::Model::grayscale);
    EXPECT_EQ(gray.numberOfComponents(), 2u);
    EXPECT_DOUBLE_EQ(gray.component(0), 0.5);
    EXPECT_DOUBLE_EQ(gray.component(1), 1.0);
    EXPECT_DOUBLE_EQ(gray.blue(), 0.5);
    EXPECT_DOUBLE_EQ(gray.alpha(), 1.0);
}

TEST(Color, EqualityNeedsTheSameModel)
{
    EXPECT_EQ(Color::rgb(1, 1, 1), Color::rgb(1, 1, 1));
    // white() compares unequal to an rgb white, so it is not built in the rgb model.
    EXPECT_NE(Color::white(), Color::rgb(1, 1, 1));
    EXPECT_NE(Color::rgb(1, 1, 1, 0.5), Color::rgb(1, 1, 1, 0.4));
}

TEST(BlendFilter, MadeByExactNameOnly)
{
    // Only the six listed names give a filter; an unlisted mode, a lower-case spelling or an empty
    // string give nullopt.
    const struct {
        const char *name;
        std::optional<BlendMode> mode;
    } cases[] = {
        {"CIMultiplyBlendMode", BlendMode::multiply},
        {"CIScreenBlendMode", BlendMode::screen},
        {"CILightenBlendMode", BlendMode::lighten},
        {"CISoftLightBlendMode", BlendMode::softLight},
        {"CIOverlayBlendMode", BlendMode::overlay},
        {"CIColorBurnBlendMode", BlendMode::colorBurn},
        {"CIDarkenBlendMode", std::nullopt},
        {"cimultiplyblendmode", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &row : cases) {
        const auto filter = makeBlendFilter(row.name);
        // ASSERT stops the row before row.mode is dereferenced when presence differs.
        ASSERT_EQ(filter.has_value(), row.mode.has_value()) << row.name;
        if (filter) {
            EXPECT_EQ(filter->mode, *row.mode) << row.name;
            // The filter reports back the exact name it was made from.
            EXPECT_EQ(filter->name(), row.name);
        }
    }
}

TEST(Layer, FrameAndBoundsShareTheirSize)
{
    auto layer = Layer::make();
    EXPECT_TRUE(layer->frame().isEmpty());
    // The frame's origin of 10,20 does not carry into the bounds: bounds start at zero and share
    // only the size.
    layer->setFrame({{10, 20}, {30, 40}});
    EXPECT_EQ(layer->bounds(), (Rect{{0, 0}, {30, 40}}));
    // Changing the bounds size resizes the frame and keeps its origin.
    layer->setBounds({{0, 0}, {5, 6}});
    EXPECT_EQ(layer->frame(), (Rect{{10, 20}, {5, 6}}));
}

TEST(Layer, ReplaceSublayerKeepsThePosition)
{
    auto root = Layer::make();
    auto first = GradientLayer::make();
    auto second = Layer::make();
    root->addSublayer(first);
    root->addSublayer(second);

    auto replacement = GradientLayer::make();
    // The replacement takes the old sublayer's index 0, ahead of second.
    EXPECT_TRUE(root->replaceSublayer(*first, replacement));
    ASSERT_EQ(root->sublayers().size(), 2u);
    EXPECT_EQ(root->sublayers()[0], replacement);
    EXPECT_EQ(root->sublayers()[1], second);

    // first is no longer a child, so the call returns false and leaves the list unchanged.
    EXPECT_FALSE(root->replaceSublayer(*first, GradientLayer::make())) << "no longer a sublayer";
    EXPECT_EQ(root->sublayers()[0], replacement);
}

TEST(GradientLayer, DefaultsAreTheDrawingPlatformsOwn)
{
    const auto layer = GradientLayer::make();
    EXPECT_EQ(layer->type(), GradientLayerType::axial);
    EXPECT_EQ(layer->startPoint(), (Point{0.5, 0.0}));
    EXPECT_EQ(layer->endPoint(), (Point{0.5, 1.0}));
    EXPECT_TRUE(layer->colors().empty());
    EXPECT_FALSE(layer->locations().has_value());
    // Through a base reference, asGradientLayer returns the same object; a plain layer returns
    // nullptr.
    EXPECT_EQ(static_cast<const Layer &>(*layer).asGradientLayer(), layer.get());
    EXPECT_EQ(Layer::make()->asGradientLayer(), nullptr);
}

}  // namespace
}  // namespace hb::graphics
