/*
 * Tests the gradient views: the webgradients view that keeps one gradient layer tree among other
 * sublayers, the wrapper that swaps in a new tree on every update, the shuffle-backed uiGradients
 * wrapper, and renderLayer. Each drawing test builds its expectation apart from the view. It makes
 * a fresh layer tree, sizes it by hand, evaluates it exactly with the reference renderer and
 * requires the painted bytes to stay within one 8-bit step. Helpers supply the transparent
 * backdrop, a widget snapshot at a chosen pixel ratio and a tree comparison by colours, type and
 * start point, since the layers themselves differ on every call.
 */
#include "browser/gradient_views/gradient_wrappers.h"
#include "browser/gradient_views/gradients_view.h"
#include "browser/gradient_views/identifiable.h"
#include "browser/gradient_views/render_layer.h"
#include "catalogs/uigradients/shufflehue.h"
#include "drawing/render/renderer.h"

#include "qt_test_support.h"
#include "render_reference/reference.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hb {
namespace {

using graphics::Color;
using graphics::GradientLayer;
using graphics::Layer;
using graphics::Rect;
using render::testing::Exact;
using render::testing::ExactImage;

class GradientViewsTest : public ::testing::Test {
protected:
    // Taken in each fixture so that a QApplication exists before any widget in the test is made.
    QApplication &application = hb::testing::application();
};

// An all-zero exact image used as the backdrop the reference evaluation draws onto; for example,
// 30 × 44 gives 1320 transparent pixels.
ExactImage transparent(int width, int height)
{
    return {width, height, std::vector<Exact>(static_cast<std::size_t>(width * height), Exact{0, 0, 0, 0})};
}

// The worst deviation, in 1/255 steps, of 8-bit premultiplied RGBA bytes (rows `stride` apart) from
// the exact evaluation.
double worstDeviation(const std::uint8_t *bytes, std::size_t stride, const ExactImage &expected)
{
    double worst = 0.0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            // Each pixel is four bytes, so pixel (x, y) starts at y·stride + 4x; stride may exceed
            // 4·width when rows are padded.
            const std::uint8_t *pixel = bytes + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                // Expected channels lie in 0..1 and are scaled to 255 here; a byte of 128 against
                // an exact 0.5 deviates by 0.5.
                worst = std::max(worst, std::abs(pixel[c] - expected.at(x, y)[c] * 255.0));
            }
        }
    }
    return worst;
}

// What a window of the given pixel ratio shows of the widget, as premultiplied RGBA bytes.
QImage paint(QWidget &widget, double pixelRatio)
{
    // The pixel size is the widget size times the ratio, rounded; 37 × 23 at 2x gives 74 × 46.
    QImage image(QSize(static_cast<int>(std::lround(widget.width() * pixelRatio)),
                       static_cast<int>(std::lround(widget.height() * pixelRatio))),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, render draws in logical coordinates scaled up, so the widget fills the
    // whole image.
    image.setDevicePixelRatio(pixelRatio);
    // Cleared first so anything the widget leaves undrawn reads as transparent, matching the
    // reference's transparent backdrop.
    image.fill(Qt::transparent);
    widget.render(&image);
    // Converted so the bytes come in R, G, B, A order, lining up channel c in worstDeviation with
    // the exact image.
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// Fresh trees compare by what they draw; the layers themselves are new on every call.
void expectSameTree(const Layer &actual, const Layer &expected)
{
    // An ASSERT here returns only from this helper. The sublayer counts are checked first so the
    // indexed recursion below stays in range.
    ASSERT_EQ(actual.sublayers().size(), expected.sublayers().size());
    ASSERT_EQ(actual.asGradientLayer() != nullptr, expected.asGradientLayer() != nullptr);
    if (const GradientLayer *gradient = actual.asGradientLayer()) {
        EXPECT_EQ(gradient->colors(), expected.asGradientLayer()->colors());
        EXPECT_EQ(gradient->type(), expected.asGradientLayer()->type());
        EXPECT_EQ(gradient->startPoint(), expected.asGradientLayer()->startPoint());
    }
    for (std::size_t i = 0; i < actual.sublayers().size(); ++i)
        expectSameTree(*actual.sublayers()[i], *expected.sublayers()[i]);
}

// Only the root and its direct sublayers are checked; deeper levels are not.
void expectSizedTo(const Layer &root, const Rect &bounds)
{
    EXPECT_EQ(root.frame(), bounds);
    for (const auto &sublayer : root.sublayers())
        EXPECT_EQ(sublayer->frame(), bounds);
}

// Picks the first catalog entry whose tree has sublayers, so tests cover the layered case without
// naming a raw value. If there is none, it records a failure and falls back to deepBlue.
Gradients firstLayeredEntry()
{
    for (const Gradients entry : Gradients::allCases()) {
        if (!entry.layer()->sublayers().empty())
            return entry;
    }
    ADD_FAILURE() << "the catalog has layered entries";
    return Gradients::deepBlue;
}

TEST_F(GradientViewsTest, NewGradientsViewShowsDeepBlueSizedByLayout)
{
    GradientsView view;
    ASSERT_EQ(view.layer().sublayers().size(), 1u);
    EXPECT_EQ(view.layer().sublayers()[0], view.gradientLayer());
    expectSameTree(*view.gradientLayer(), *Gradients(Gradients::deepBlue).layer());
    // The view sizes its tree only in layout, so a fresh view has an empty frame.
    EXPECT_TRUE(view.gradientLayer()->frame().isEmpty()) << "no frame before layout";

    view.resize(150, 90);
    // Resizing alone does not size the tree; layoutIfNeeded does.
    view.layoutIfNeeded();
    expectSizedTo(*view.gradientLayer(), view.bounds());
    EXPECT_EQ(view.gradientLayer()->frame(), (Rect{{0, 0}, {150, 90}}));
}

TEST_F(GradientViewsTest, EveryUpdateSwapsInOneFreshTreeAtTheSamePlace)
{
    Gradients shown = Gradients::deepBlue;
    // The wrapper reads its entry through this closure, so changing `shown` and then calling
    // updateUIView switches what it shows.
    GGradientView wrapper([&shown] { return shown; });
    wrapper.resize(120, 70);
    wrapper.show();
    GradientsView &view = wrapper.uiView();
    EXPECT_EQ(view.size(), QSize(120, 70)) << "the platform view fills the wrapper";

    // Layers of someone else's below and above the tree stay where they are.
    auto below = Layer::make();
    auto above = Layer::make();
    // The tree is moved between `below` and `above` so each update can be seen to replace it in
    // the middle slot rather than append it.
    view.layer().replaceSublayer(*view.gradientLayer(), below);
    view.layer().addSublayer(view.gradientLayer());
    view.layer().addSublayer(above);

    // deepBlue and raw value 1 are each repeated to show that an unchanged entry still gets a new
    // tree; layered and plain entries are mixed.
    const Gradients entries[] = {Gradients::deepBlue,         Gradients::deepBlue,
                                 firstLayeredEntry(),         *Gradients::fromRawValue(27),
                                 *Gradients::fromRawValue(1), *Gradients::fromRawValue(1)};
    for (const Gradients entry : entries) {
        SCOPED_TRACE(entry.rawValue());
        // A weak pointer watches the old tree without keeping it alive, so expired() proves the
        // view dropped its last reference.
        std::weak_ptr<Layer> old = view.gradientLayer();
        shown = entry;
        wrapper.updateUIView();
        EXPECT_TRUE(old.expired()) << "the previous tree is let go, even for the same entry";
        ASSERT_EQ(view.layer().sublayers().size(), 3u);
        EXPECT_EQ(view.layer().sublayers()[0], below);
        EXPECT_EQ(view.layer().sublayers()[1], view.gradientLayer());
        EXPECT_EQ(view.layer().sublayers()[2], above);
        expectSameTree(*view.gradientLayer(), *entry.layer());
        EXPECT_TRUE(view.gradientLayer()->frame().isEmpty()) << "the update does not size the tree";
        view.layoutIfNeeded();
        expectSizedTo(*view.gradientLayer(), view.bounds());
    }
}

TEST_F(GradientViewsTest, ZeroSizeGivesZeroFrames)
{
    GGradientView wrapper(firstLayeredEntry());
    RGradientView uiWrapper(UIGradient::omolon);
    // Neither wrapper is resized, so both stay at 0 × 0.
    EXPECT_EQ(wrapper.size(), QSize(0, 0));
    wrapper.uiView().layoutIfNeeded();
    expectSizedTo(*wrapper.uiView().gradientLayer(), Rect{});
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    wrapper.render(&image);
    uiWrapper.render(&image);
    // At zero size neither view keeps pixels, and rendering leaves the 8 × 8 image transparent.
    EXPECT_TRUE(wrapper.uiView().keptPixels().isNull());
    EXPECT_TRUE(uiWrapper.uiView().keptPixels().isNull());
    EXPECT_EQ(image.pixel(3, 3), qRgba(0, 0, 0, 0));
}

TEST_F(GradientViewsTest, EveryWebgradientsEntryDrawsAsItsTree)
{
    // One wrapper through every entry, as a screen that rebuilds it would; odd sizes so that a
    // stretched or unsized layer shows.
    Gradients shown = Gradients::deepBlue;
    GGradientView wrapper([&shown] { return shown; });
    wrapper.resize(37, 23);
    // Every entry is checked at both 1x and 2x against the same wrapper, which is updated in
    // place.
    for (const double ratio : {1.0, 2.0}) {
        for (const Gradients entry : Gradients::allCases()) {
            SCOPED_TRACE(::testing::Message() << "raw value " << entry.rawValue() << " at " << ratio << "x");
            shown = entry;
            wrapper.updateUIView();
            const QImage painted = paint(wrapper, ratio);
            // The expectation is built apart from the view: a fresh tree, sized as the view sizes it.
            auto expectedRoot = Layer::make();
            // The root gets the wrapper's bounds, and the tree and each sublayer get the full
            // frame, as layout does for the view's own tree.
            expectedRoot->setBounds({{0, 0}, {37, 23}});
            auto tree = entry.layer();
            tree->setFrame({{0, 0}, {37, 23}});
            for (const auto &sublayer : tree->sublayers())
                sublayer->setFrame({{0, 0}, {37, 23}});
            expectedRoot->addSublayer(tree);
            const ExactImage expected =
                render::testing::evaluate(*expectedRoot, ratio, transparent(painted.width(), painted.height()));
            // One 8-bit step of tolerance covers rounding between the widget's byte output and the
            // exact evaluation.
            EXPECT_LE(worstDeviation(painted.constBits(), static_cast<std::size_t>(painted.bytesPerLine()), expected),
                      1.0);
        }
    }
}

TEST_F(GradientViewsTest, RenderLayerOfEveryUIGradientsEntry)
{
    for (const UIGradient entry : UIGradient::allCases()) {
        SCOPED_TRACE(::testing::Message() << "raw value " << entry.rawValue());
        // The layer is expected to be an axial gradient from top centre to bottom centre in a
        // 200-point square, with no explicit locations and no sublayers.
        const std::shared_ptr<GradientLayer> layer = renderLayer(entry);
        EXPECT_NE(layer, renderLayer(entry)) << "a new layer on every call";
        EXPECT_EQ(layer->frame(), (Rect{{0, 0}, {200, 200}}));
        EXPECT_EQ(layer->type(), graphics::GradientLayerType::axial);
        EXPECT_EQ(layer->colors(), entry.data().colors);
        EXPECT_FALSE(layer->locations().has_value());
        EXPECT_EQ(layer->startPoint(), (graphics::Point{0.5, 0}));
        EXPECT_EQ(layer->endPoint(), (graphics::Point{0.5, 1}));
        EXPECT_TRUE(layer->sublayers().empty());

        // A quarter scale keeps the reference quick: 50 × 50 pixels over the 200-point square.
        render::Image image;
        // At scale 0.25 the 200-point layer gives 50 × 50 pixels; render returns false on failure,
        // and the assert then stops this entry.
        ASSERT_TRUE(render::render(*layer, layer->bounds().size, 0.25, image));
        const ExactImage expected = render::testing::evaluate(*layer, 0.25, transparent(image.width(), image.height()));
        EXPECT_LE(worstDeviation(image.data(), image.stride(), expected), 1.0);
    }
}

TEST_F(GradientViewsTest, EveryUIGradientsEntryOnScreenMatchesItsRenderLayer)
{
    // The shuffle view starts on a random entry whose colour count the bound entry's list is
    // stretched to: once with first draws of two colours, and once of four or more, where a list
    // of three or four colours cannot be stretched without bending.
    struct Draws {
        const char *name;
        UIGradientFilter::Execution filter;
    };
    // Each filter limits which entries the shuffle's first draw may pick, which steers the colour
    // count the bound entry's list is stretched to.
    const Draws draws[] = {
        {"first draws of two colours", [](UIGradient g) { return g.data().colors.size() == 2; }},
        {"first draws of four colours or more", [](UIGradient g) { return g.data().colors.size() >= 4; }},
    };
    for (const Draws &kind : draws) {
        SCOPED_TRACE(kind.name);
        struct Registered {
            // The filter is added for the scope of one row. The destructor removes the last
            // registered filter, so the two rows never stack.
            explicit Registered(UIGradientFilter::Execution filter) { Shufflehue::addFilter(std::move(filter)); }
            ~Registered() { Shufflehue::removeFilter(*Shufflehue::filters().back()); }
        } registered(kind.filter);
        for (const UIGradient entry : UIGradient::allCases()) {
            SCOPED_TRACE(::testing::Message() << "raw value " << entry.rawValue());
            RGradientView wrapper(entry);
            wrapper.resize(30, 44);
            const QImage painted = paint(wrapper, 1.0);
            const std::shared_ptr<GradientLayer> expectedLayer = renderLayer(entry);
            // Framed to the wrapper's 30 × 44 so the reference covers the same area that was
            // painted.
            expectedLayer->setFrame({{0, 0}, {30, 44}});
            const ExactImage expected = render::testing::evaluate(*expectedLayer, 1.0, transparent(30, 44));
            EXPECT_LE(worstDeviation(painted.constBits(), static_cast<std::size_t>(painted.bytesPerLine()), expected),
                      1.0);
        }
    }
}

TEST_F(GradientViewsTest, RGradientViewDrawsOnceThenShowsTheBoundEntry)
{
    UIGradient bound = UIGradient::omolon;
    RGradientView wrapper([&bound] { return bound; });
    ShufflehueView &view = wrapper.uiView();
    ASSERT_TRUE(view.gradient().has_value());
    // Making the view draws an entry from the shared picker, and the view reports that draw as its
    // gradient.
    EXPECT_EQ(Shufflehue::picker().previousGradient(), view.gradient()) << "making the view drew an entry";
    const auto drawn = view.gradient();
    EXPECT_EQ(view.colors()->front(), Color::rgb(0x09 / 255.0, 0x1E / 255.0, 0x3A / 255.0));
    EXPECT_EQ(view.colors()->back(), Color::rgb(0x2D / 255.0, 0x9E / 255.0, 0xE0 / 255.0));

    bound = UIGradient::visualBlue;
    wrapper.updateUIView();
    // The update applies the bound entry's colours without an animation.
    EXPECT_FALSE(view.layer().hasAnimations()) << "at once";
    EXPECT_EQ(view.colors()->front(), UIGradient(UIGradient::visualBlue).data().colors.front());
    EXPECT_EQ(view.colors()->back(), UIGradient(UIGradient::visualBlue).data().colors.back());
    // gradient() still reports the first draw; updating changes only the colours.
    EXPECT_EQ(view.gradient(), drawn) << "the update does not draw again";
}

TEST_F(GradientViewsTest, IdentityIsTheRawValue)
{
    // Webgradients raw values start at 1, so index 0 has id 1 and index 179 has id 180.
    // uiGradients start at 0, so the id equals the index.
    EXPECT_EQ(id(Gradients::allCases()[0]), 1);
    EXPECT_EQ(id(Gradients::allCases()[179]), 180);
    EXPECT_EQ(id(UIGradient::allCases()[0]), 0);
    EXPECT_EQ(id(UIGradient::allCases()[381]), 381);
}

}  // namespace
}  // namespace hb
