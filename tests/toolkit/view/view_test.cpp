/*
 * Tests View, a widget backed by a graphics Layer. The backing layer comes from the class and its
 * bounds follow the widget's size. layoutSubviews runs on resizes and on changes to the layer
 * tree. Painting renders the layer at the target's pixel ratio and keeps those pixels, rendering
 * again only when something changed. Layer animations advance under a manual animation driver.
 * GradientBackedView supplies a GradientLayer and counts its layouts, and paint renders a view
 * into an image at a chosen pixel ratio.
 */
#include "drawing/render/renderer.h"
#include "toolkit/view/view.h"

#include "manual_animation_driver.h"
#include "qt_test_support.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

using hb::graphics::BasicAnimation;
using hb::graphics::Color;
using hb::graphics::GradientLayer;
using hb::graphics::Layer;
using hb::graphics::Transaction;
using hb::view::View;

// A view backed by a gradient layer that counts its layouts.
class GradientBackedView : public View {
public:
    // The layer each GradientBackedView is built on.
    static std::shared_ptr<Layer> layerClass() { return GradientLayer::make(); }

    GradientBackedView() : View(layerClass(), nullptr) {}
    explicit GradientBackedView(const hb::graphics::Rect &frame) : View(layerClass(), frame, nullptr) {}

    // Not null here, since the backing layer is a GradientLayer.
    GradientLayer &gradient() const { return *layer().asGradientLayer(); }

    void layoutSubviews() override
    {
        ++layouts;
        // Each layout stretches every sublayer over the view's bounds, which the tests check
        // through frame().
        for (const auto &sublayer : layer().sublayers())
            sublayer->setFrame(bounds());
    }

    int layouts = 0;
};

// Paints the view into an image of the given pixel ratio, as a window of that ratio would.
QImage paint(View &view, double pixelRatio)
{
    // The pixel size is the view size times the ratio, truncated to whole pixels. Setting the
    // image's device pixel ratio lets drawing happen in points.
    QImage image(QSize(static_cast<int>(view.width() * pixelRatio), static_cast<int>(view.height() * pixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    view.render(&image);
    return image;
}

class ViewTest : public ::testing::Test {
protected:
    // First, before any widget member of a derived fixture.
    QApplication &application = hb::testing::application();
};

TEST_F(ViewTest, BackingLayerComesFromTheClassAndFollowsTheSize)
{
    View plain;
    // A plain View's layer is not a gradient layer, and a view with no size has empty bounds.
    EXPECT_EQ(plain.layer().asGradientLayer(), nullptr);
    EXPECT_EQ(plain.size(), QSize(0, 0));
    EXPECT_TRUE(plain.layer().bounds().isEmpty());

    GradientBackedView framed({{10, 20}, {200, 120}});
    ASSERT_NE(framed.layer().asGradientLayer(), nullptr);
    EXPECT_EQ(framed.geometry(), QRect(10, 20, 200, 120));
    // The frame origin (10, 20) shows only in the widget geometry; both bounds start at the
    // origin.
    const hb::graphics::Rect expected{{0, 0}, {200, 120}};
    EXPECT_EQ(framed.layer().bounds(), expected);
    EXPECT_EQ(framed.bounds(), expected);
}

TEST_F(ViewTest, LayoutRunsOnEveryResizeAndWhenTheTreeChangesShape)
{
    GradientBackedView view;
    view.show();
    // Counted after show, which may already lay the view out.
    const int afterShow = view.layouts;
    view.resize(300, 100);
    EXPECT_EQ(view.layouts, afterShow + 1);
    view.resize(300, 101);
    EXPECT_EQ(view.layouts, afterShow + 2);
    EXPECT_EQ(view.layer().bounds().size, (hb::graphics::Size{300, 101}));

    // No size or tree change has happened since the last layout, so none runs.
    view.layoutIfNeeded();
    EXPECT_EQ(view.layouts, afterShow + 2) << "nothing changed";

    auto sublayer = Layer::make();
    view.layer().addSublayer(sublayer);
    view.layoutIfNeeded();
    EXPECT_EQ(view.layouts, afterShow + 3);
    EXPECT_EQ(sublayer->frame(), view.bounds());

    // A replacement is a change of shape even though the count stays.
    view.layer().replaceSublayer(*sublayer, Layer::make());
    // Drops the test's reference; the layer still holds the replacement.
    sublayer.reset();
    view.layoutIfNeeded();
    EXPECT_EQ(view.layouts, afterShow + 4);
    EXPECT_EQ(view.layer().sublayers().front()->frame(), view.bounds());

    // Marking the view forces a layout even though nothing else changed.
    view.setNeedsLayout();
    view.layoutIfNeeded();
    EXPECT_EQ(view.layouts, afterShow + 5);
}

TEST_F(ViewTest, PaintsSharpAtThePixelRatioOfTheDevice)
{
    GradientBackedView view({{0, 0}, {200, 200}});
    // Red to blue along the diagonal, so every pixel depends on its position.
    view.gradient().setColors({Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)});
    view.gradient().setStartPoint({0, 0});
    view.gradient().setEndPoint({1, 1});

    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage painted = paint(view, ratio);
        // Painting keeps the rendered pixels at device size, with the ratio set on them.
        ASSERT_EQ(view.keptPixels().size(), QSize(static_cast<int>(200 * ratio), static_cast<int>(200 * ratio)));
        EXPECT_EQ(view.keptPixels().devicePixelRatio(), ratio);

        hb::render::Image reference;
        // The reference is rendered straight from the layer at the same size and ratio.
        ASSERT_TRUE(hb::render::render(view.layer(), {200, 200}, ratio, reference));
        ASSERT_EQ(painted.size(), QSize(reference.width(), reference.height()));
        int worst = 0;
        // Samples every seventh row and every third column. The largest channel difference found
        // must be zero.
        for (int y = 0; y < reference.height(); y += 7) {
            for (int x = 0; x < reference.width(); x += 3) {
                const hb::render::Pixel expected = reference.pixel(x, y);
                const QRgb actual = painted.pixel(x, y);
                worst =
                    std::max({worst, std::abs(qRed(actual) - expected.red), std::abs(qGreen(actual) - expected.green),
                              std::abs(qBlue(actual) - expected.blue), std::abs(qAlpha(actual) - expected.alpha)});
            }
        }
        EXPECT_EQ(worst, 0) << "the window shows the rendered pixels one to one";
    }
}

TEST_F(ViewTest, RendersAgainOnlyWhenSomethingChanged)
{
    QWidget window;
    window.resize(400, 400);
    // The parent window is larger than the view, so moving the view or showing the window leaves
    // its size alone.
    auto *view = new GradientBackedView({{0, 0}, {100, 80}});
    view->setParent(&window);
    auto sublayer = GradientLayer::make();
    view->layer().addSublayer(sublayer);
    view->gradient().setColors({Color::white(), Color::black()});
    sublayer->setColors({Color::rgb(1, 0, 0, 0.5)});

    // The first paint renders once.
    paint(*view, 1.0);
    const std::uint64_t first = view->renderCount();
    EXPECT_EQ(first, 1u);

    struct Step {
        const char *what;
        std::function<void()> act;
        bool renders;
    };
    // Each step acts, then paints, and says whether that paint must render again. Repaints, moves
    // and showing must reuse the kept pixels. Layer properties, tree changes, size changes and a
    // new pixel ratio must each cause one new render.
    const Step steps[] = {
        {"repaint", [] {}, false},
        {"move", [&] { view->move(50, 60); }, false},
        {"show the window", [&] { window.show(); }, false},
        {"root property",
         [&] {
             view->gradient().setEndPoint({1, 1});
         },
         true},
        {"repaint after it", [] {}, false},
        {"sublayer property", [&] { sublayer->setColors({Color::black()}); }, true},
        {"new sublayer", [&] { sublayer->addSublayer(Layer::make()); }, true},
        {"resize", [&] { view->resize(120, 80); }, true},
        {"other pixel ratio", [] {}, true},
        {"same pixel ratio again", [] {}, false},
    };
    std::uint64_t renders = first;
    double ratio = 1.0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // From this step on the paint uses ratio 2, so the next step repeats that ratio with
        // nothing new.
        if (std::string(step.what) == "other pixel ratio")
            ratio = 2.0;
        paint(*view, ratio);
        if (step.renders)
            ++renders;
        EXPECT_EQ(view->renderCount(), renders);
    }
}

TEST_F(ViewTest, ZeroSizeDrawsNothingAndFailsNothing)
{
    GradientBackedView view;
    // A view of zero size: render leaves no kept pixels, and the target image stays transparent.
    view.gradient().setColors({Color::white()});
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image);
    EXPECT_TRUE(view.keptPixels().isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 0, 0));
}

// Each test gets a 40-by-40 gradient view and a manual animation driver, so animation time moves
// only when advanceBy is called.
struct AnimationTest : ViewTest {
    hb::testing::ManualAnimationDriver driver;
    GradientBackedView view{{{0, 0}, {40, 40}}};
    int completions = 0;

    // First sets the model colours to the target. It then adds a colours animation, from from to
    // that model value, inside a transaction whose completion block counts completions. The fill
    // mode is forwards.
    void animate(std::vector<Color> from, std::vector<Color> to, double seconds)
    {
        view.gradient().setColors(to);
        Transaction::begin();
        auto animation = BasicAnimation::withKeyPath("colors");
        animation.fromValue = std::move(from);
        animation.toValue = view.gradient().colors();
        animation.duration = seconds;
        animation.fillMode = hb::graphics::FillMode::forwards;
        Transaction::setCompletionBlock([this] { ++completions; });
        view.layer().addAnimation(animation, "colors");
        Transaction::commit();
        view.setNeedsDisplay();
    }

    // The colours as shown, read from the presentation layer rather than the model.
    std::vector<Color> presented() const { return view.presentationLayer()->asGradientLayer()->colors(); }
};

TEST_F(AnimationTest, PresentedColoursAdvanceWithTheFramesWhileTheModelHoldsTheEnd)
{
    const std::vector<Color> from{Color::rgb(0, 0, 0), Color::rgb(1, 1, 1)};
    const std::vector<Color> to{Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)};
    animate(from, to, 1.0);
    EXPECT_EQ(presented(), (std::vector{Color::rgb(0, 0, 0), Color::rgb(1, 1, 1)}));

    // 500 ms of 1 s is halfway. Black to red gives red 0.5, and white to blue gives (0.5, 0.5, 1).
    driver.advanceBy(500);
    EXPECT_EQ(presented(), (std::vector{Color::rgb(0.5, 0, 0), Color::rgb(0.5, 0.5, 1)}));
    EXPECT_EQ(view.gradient().colors(), to);
    EXPECT_EQ(completions, 0);

    // Each frame is rendered, halfway colours included.
    paint(view, 1.0);
    const QRgb top = view.keptPixels().pixel(20, 0);
    // Half of 255 for red comes out as 128.
    EXPECT_EQ(qRed(top), 128);
    EXPECT_NEAR(qBlue(top), 3, 1);  // the top row's centre lies 1/80 of the way down
    const std::uint64_t renders = view.renderCount();
    // The presented colours have changed, so the next paint renders again.
    driver.advanceBy(250);
    paint(view, 1.0);
    EXPECT_EQ(view.renderCount(), renders + 1);

    // At 1000 ms the animation ends: one completion, the animation removed, and the end colours
    // shown.
    driver.advanceBy(250);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(view.layer().hasAnimations()) << "removed on completion";
    EXPECT_EQ(presented(), to);
    paint(view, 1.0);
    const std::uint64_t settled = view.renderCount();
    // With no animation running and nothing changed, paint reuses the kept pixels.
    driver.advanceBy(100);
    paint(view, 1.0);
    EXPECT_EQ(view.renderCount(), settled) << "no animation, no more rendering";
}

TEST_F(AnimationTest, SecondAnimationUnderTheKeyReplacesTheFirst)
{
    animate({Color::black(), Color::black()}, {Color::rgb(1, 1, 1), Color::rgb(1, 1, 1)}, 1.0);
    // 400 ms into the first animation, a second one under the same key replaces it.
    driver.advanceBy(400);
    animate({Color::rgb(0, 0, 0), Color::rgb(0, 0, 0)}, {Color::rgb(0, 1, 0), Color::rgb(0, 1, 0)}, 2.0);
    EXPECT_EQ(completions, 1) << "the first one ended when it was replaced";
    ASSERT_EQ(view.layer().animationKeys().size(), 1u);
    EXPECT_EQ(view.layer().animationForKey("colors")->duration, 2.0);

    // 1000 ms into the second animation's 2 s, green is halfway from 0 to 1.
    driver.advanceBy(1000);
    ASSERT_EQ(presented().size(), 2u);
    EXPECT_NEAR(presented()[0].green(), 0.5, 1e-9);
    EXPECT_NEAR(presented()[1].green(), 0.5, 1e-9);
    // The second animation finishes at 2 s, bringing completions to 2.
    driver.advanceBy(1000);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(presented(), (std::vector{Color::rgb(0, 1, 0), Color::rgb(0, 1, 0)}));
}

}  // namespace
