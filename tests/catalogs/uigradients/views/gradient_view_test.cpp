/*
 * Tests GradientView, which mirrors its colours, locations and start and end points onto a
 * gradient layer, and ShufflehueView, which shows a drawn catalogue entry. The static
 * stretchedColors spreads a shorter list over a longer count by sampling it. setColors uses that
 * to choose between stretching the new list, stretching the old list as the animation's start, or
 * keeping the request exactly as asked. Local helpers model how evenly spaced stops are read: mix
 * blends two colours, shown samples a list at a position, and showsTheSameGradient compares two
 * lists at 121 positions. Animated changes are stepped with a manual animation driver, so the
 * presentation layer can be read at exact times.
 */
#include "catalogs/uigradients/shufflehue.h"
#include "catalogs/uigradients/views/gradient_view.h"
#include "catalogs/uigradients/views/shufflehue_view.h"

#include "manual_animation_driver.h"
#include "qt_test_support.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace hb {
namespace {

using graphics::Color;
using graphics::FillMode;
using graphics::Point;
using graphics::TimingFunction;

using Colors = std::vector<Color>;

const Color red = Color::rgb(1, 0, 0);
const Color green = Color::rgb(0, 1, 0);
const Color blue = Color::rgb(0, 0, 1);
const Color yellow = Color::rgb(1, 1, 0);
// Opaque white's channels with alpha 0, so blends towards it also fade the alpha.
const Color clear = Color::rgb(1, 1, 1, 0);

// A linear blend of each channel, alpha included. t = 0 gives a, t = 1 gives b, and t = 0.25 gives
// the point a quarter of the way from a to b.
Color mix(const Color &a, const Color &b, double t)
{
    return Color::rgb(a.red() + t * (b.red() - a.red()), a.green() + t * (b.green() - a.green()),
                      a.blue() + t * (b.blue() - a.blue()), a.alpha() + t * (b.alpha() - a.alpha()));
}

// The colour a list shows at `position` (0 to 1) with evenly spaced stops, as the renderer reads it.
std::array<double, 4> shown(const Colors &list, double position)
{
    // With one colour there is no pair to blend, and list.size() - 2 below would wrap around.
    if (list.size() == 1)
        return {list[0].red(), list[0].green(), list[0].blue(), list[0].alpha()};
    // Stop i sits at i/(n-1). For example, five colours at 0.6 give scaled 2.4, so the result is
    // 40% of the way from the third colour to the fourth.
    const double scaled = position * static_cast<double>(list.size() - 1);
    // Clamping to n - 2 keeps position 1 inside the last pair. Five colours give scaled 4, below 3
    // and t 1, which is exactly the last colour, instead of an index past the end.
    const std::size_t below = std::min(static_cast<std::size_t>(scaled), list.size() - 2);
    const Color c = mix(list[below], list[below + 1], scaled - static_cast<double>(below));
    return {c.red(), c.green(), c.blue(), c.alpha()};
}

::testing::AssertionResult showsTheSameGradient(const Colors &actual, const Colors &expected)
{
    // Samples positions 0 to 1 in steps of 1/120 and reports the first channel that differs by
    // more than 1e-12, together with its position.
    for (int sample = 0; sample <= 120; ++sample) {
        const double position = sample / 120.0;
        const auto a = shown(actual, position);
        const auto e = shown(expected, position);
        for (std::size_t c = 0; c < 4; ++c) {
            if (std::abs(a[c] - e[c]) > 1e-12) {
                return ::testing::AssertionFailure()
                       << "component " << c << " at " << position << ": " << a[c] << " instead of " << e[c];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Compares with a tolerance because stretched colours come from floating-point blends. ASSERT_EQ
// returns from this helper only, so a size mismatch skips the per-stop loop.
void expectNear(const Colors &actual, const Colors &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].red(), expected[i].red(), 1e-12);
        EXPECT_NEAR(actual[i].green(), expected[i].green(), 1e-12);
        EXPECT_NEAR(actual[i].blue(), expected[i].blue(), 1e-12);
        EXPECT_NEAR(actual[i].alpha(), expected[i].alpha(), 1e-12);
    }
}

class GradientViewTest : public ::testing::Test {
protected:
    // Widgets need an existing QApplication, so each fixture obtains it before the test body
    // builds any view.
    QApplication &application = hb::testing::application();
};

TEST_F(GradientViewTest, NewViewAndItsLayer)
{
    GradientView plain;
    GradientView framed({{5, 6}, {120, 80}});
    for (GradientView *view : {&plain, &framed}) {
        ASSERT_NE(view->gradientLayer(), nullptr);
        const graphics::GradientLayer &layer = *view->gradientLayer();
        // A new view starts as an axial gradient from white to black, running from top centre to
        // bottom centre, with no locations.
        EXPECT_EQ(view->colors(), (Colors{Color::white(), Color::black()}));
        EXPECT_EQ(layer.colors(), (Colors{Color::white(), Color::black()}));
        EXPECT_FALSE(view->locations().has_value());
        EXPECT_FALSE(layer.locations().has_value()) << "the layer spaces the colours itself";
        EXPECT_EQ(view->startPoint(), (Point{0.5, 0}));
        EXPECT_EQ(view->endPoint(), (Point{0.5, 1}));
        EXPECT_EQ(layer.startPoint(), (Point{0.5, 0}));
        EXPECT_EQ(layer.endPoint(), (Point{0.5, 1}));
        EXPECT_EQ(layer.type(), graphics::GradientLayerType::axial);
    }
    EXPECT_EQ(plain.size(), QSize(0, 0));
    EXPECT_EQ(framed.geometry(), QRect(5, 6, 120, 80));
}

TEST_F(GradientViewTest, EveryFieldReachesTheLayerAtOnce)
{
    GradientView view;
    view.setColors(Colors{red, blue});
    view.setLocations(std::vector<double>{0.2, 0.9});
    view.setStartPoint({0, 0});
    view.setEndPoint({1, 0.5});
    const graphics::GradientLayer &layer = *view.gradientLayer();
    EXPECT_EQ(layer.colors(), (Colors{red, blue}));
    EXPECT_EQ(layer.locations(), (std::vector<double>{0.2, 0.9}));
    EXPECT_EQ(layer.startPoint(), (Point{0, 0}));
    EXPECT_EQ(layer.endPoint(), (Point{1, 0.5}));

    // The view keeps both values absent, while the layer receives the absent colour list as an
    // empty list.
    view.setColors(std::nullopt);
    view.setLocations(std::nullopt);
    EXPECT_FALSE(view.colors().has_value());
    EXPECT_TRUE(layer.colors().empty());
    EXPECT_FALSE(view.locations().has_value());
    ASSERT_TRUE(layer.locations().has_value()) << "absent reaches the layer as an empty list";
    EXPECT_TRUE(layer.locations()->empty());
}

TEST_F(GradientViewTest, StretchedColours)
{
    const Colors two{red, blue};
    const Colors five{red, green, blue, yellow, clear};
    struct Row {
        const char *name;
        std::optional<Colors> list;
        std::optional<Colors> other;
        std::optional<Colors> expected;
    };
    // The rows show the rules of stretchedColors. A shorter list is sampled at the longer count. A
    // longer or equal list, or an absent other list, is returned unchanged. An absent or empty
    // list gives no result.
    const Row rows[] = {
        {"two to five: blends at 1/4, 1/2 and 3/4", two, five,
         Colors{red, mix(red, blue, 0.25), mix(red, blue, 0.5), mix(red, blue, 0.75), blue}},
        {"five to two: longer list unchanged", five, two, five},
        {"equal counts: unchanged", two, Colors{green, yellow}, two},
        {"other absent: unchanged", two, std::nullopt, two},
        {"list absent", std::nullopt, five, std::nullopt},
        {"list empty", Colors{}, five, std::nullopt},
        {"one colour to three: the colour thrice", Colors{green}, Colors{red, red, red}, Colors{green, green, green}},
        {"three to five: the middle stop kept as it is", Colors{red, Color::grayscale(0.5), blue}, five,
         Colors{red, mix(red, Color::grayscale(0.5), 0.5), Color::grayscale(0.5), mix(Color::grayscale(0.5), blue, 0.5),
                blue}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = GradientView::stretchedColors(row.list, row.other);
        ASSERT_EQ(result.has_value(), row.expected.has_value());
        if (result)
            expectNear(*result, *row.expected);
    }

    // Any count to any longer count keeps its ends, and each new stop takes the colour the old
    // gradient shows there. Where the old stops fall on new ones ((m - 1) a multiple of (n - 1)) the
    // look is the same everywhere; elsewhere no evenly spaced list can bend where the old one did.
    std::mt19937 engine(314);
    // The fixed seed on the engine makes the random lists the same on every run. Alpha is random
    // too, so it is stretched like the other channels.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (std::size_t n = 1; n <= 6; ++n) {
        for (std::size_t m = n + 1; m <= 9; ++m) {
            SCOPED_TRACE(::testing::Message() << n << " to " << m);
            Colors list;
            for (std::size_t i = 0; i < n; ++i)
                list.push_back(Color::rgb(unit(engine), unit(engine), unit(engine), unit(engine)));
            // Colors(m) only supplies the target count; its own colours are never looked at.
            const auto stretched = GradientView::stretchedColors(list, Colors(m));
            ASSERT_TRUE(stretched.has_value());
            ASSERT_EQ(stretched->size(), m);
            EXPECT_EQ(stretched->front(), list.front());
            EXPECT_EQ(stretched->back(), list.back());
            for (std::size_t j = 0; j < m; ++j) {
                // New stop j sits at j/(m-1) on the old gradient. For example, three colours
                // stretched to five put stop 1 at 0.25, which shown reads as halfway between the
                // first and second colour.
                const auto expected = shown(list, static_cast<double>(j) / static_cast<double>(m - 1));
                const Color &actual = (*stretched)[j];
                EXPECT_NEAR(actual.red(), expected[0], 1e-12);
                EXPECT_NEAR(actual.green(), expected[1], 1e-12);
                EXPECT_NEAR(actual.blue(), expected[2], 1e-12);
                EXPECT_NEAR(actual.alpha(), expected[3], 1e-12);
            }
            // Old stop i sits at i/(n-1) = i*k/(m-1) when m - 1 = k*(n - 1), so every old stop
            // lands on a new one. Three to five gives k = 2.
            if (n == 1 || (m - 1) % (n - 1) == 0) {
                EXPECT_TRUE(showsTheSameGradient(*stretched, list));
            }
        }
    }
}

TEST_F(GradientViewTest, ChangeWithoutAnimation)
{
    struct Row {
        const char *name;
        std::optional<Colors> before;
        Colors requested;
        std::optional<Colors> after;
    };
    const Colors five{red, green, blue, yellow, clear};
    // The rows show setColors without animation. A shorter request is stretched to the current
    // count only when (current - 1) is a multiple of (requested - 1), so 2 into 5 and 3 into 5
    // stretch, while 3 into 4 and 4 into 6 are kept as asked. Longer or equal requests, and any
    // request when no colours were set, are taken as given. An empty request clears the colours.
    const Row rows[] = {
        {"shorter list: stretched to the current count", five, Colors{red, blue},
         Colors{red, mix(red, blue, 0.25), mix(red, blue, 0.5), mix(red, blue, 0.75), blue}},
        {"equal count: the new list itself", Colors{green, yellow}, Colors{red, blue}, Colors{red, blue}},
        {"longer list: taken as it is", Colors{green, yellow}, five, five},
        {"no colours before", std::nullopt, five, five},
        {"empty before", Colors{}, Colors{red, blue}, Colors{red, blue}},
        {"empty list: no colours", Colors{green, yellow}, Colors{}, std::nullopt},
        {"three into five: stretched, every old stop on a new one", five, Colors{red, green, blue},
         Colors{red, mix(red, green, 0.5), green, mix(green, blue, 0.5), blue}},
        // Three colours cannot be spread over four evenly spaced stops without bending the look at
        // the middle one; the view would show another gradient than the one asked for.
        {"three into four: kept as asked", Colors{green, yellow, blue, red}, Colors{red, green, blue},
         Colors{red, green, blue}},
        {"four into six: kept as asked", Colors{red, green, blue, yellow, clear, red}, Colors{yellow, red, green, blue},
         Colors{yellow, red, green, blue}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        GradientView view;
        view.setColors(row.before);
        int completions = 0;
        view.setColors(row.requested, false, 1.0, [&] { ++completions; });
        EXPECT_EQ(completions, 1) << "before setColors returns";
        EXPECT_FALSE(view.layer().hasAnimations());
        ASSERT_EQ(view.colors().has_value(), row.after.has_value());
        if (row.after) {
            expectNear(*view.colors(), *row.after);
            EXPECT_EQ(view.gradientLayer()->colors(), *view.colors());
            // Whatever list ends up stored, it must draw the same gradient as the one requested.
            EXPECT_TRUE(showsTheSameGradient(*view.colors(), row.requested));
        } else {
            EXPECT_TRUE(view.gradientLayer()->colors().empty());
        }
    }

    GradientView view;
    view.setColors(Colors{red, blue}, false, 1.0, nullptr);  // no completion is fine
    EXPECT_EQ(view.colors(), (Colors{red, blue}));
}

struct GradientViewAnimationTest : GradientViewTest {
    hb::testing::ManualAnimationDriver driver;
    // Members are built in declaration order, so the driver exists before the 40 by 40 view and is
    // destroyed after it.
    GradientView view{{{0, 0}, {40, 40}}};
    int completions = 0;

    // Reads the presentation layer, which shows the animation's current value, not the model's end
    // value.
    Colors presented() const { return view.presentationLayer()->asGradientLayer()->colors(); }
};

TEST_F(GradientViewAnimationTest, TwoColoursToFiveRunsLinearlyAndCompletesAtTheEnd)
{
    view.setColors(Colors{red, blue});
    const Colors five{green, yellow, clear, blue, red};
    view.setColors(five, true, 2.0, [&] { ++completions; });
    EXPECT_EQ(completions, 0);

    // The change is a single animation under the key "colors". It runs from the old two colours
    // stretched to five towards the new list.
    const graphics::BasicAnimation *animation = view.layer().animationForKey("colors");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(view.layer().animationKeys(), std::vector<std::string>{"colors"});
    EXPECT_EQ(animation->keyPath, "colors");
    const Colors stretchedOld{red, mix(red, blue, 0.25), mix(red, blue, 0.5), mix(red, blue, 0.75), blue};
    ASSERT_TRUE(animation->fromValue.has_value());
    expectNear(*animation->fromValue, stretchedOld);
    EXPECT_EQ(animation->toValue, five);
    EXPECT_EQ(view.colors(), five) << "the model holds the end at once";
    EXPECT_EQ(view.gradientLayer()->colors(), five);
    EXPECT_EQ(animation->duration, 2.0);
    EXPECT_TRUE(animation->removedOnCompletion);
    EXPECT_EQ(animation->fillMode, FillMode::forwards);
    EXPECT_EQ(animation->timingFunction, TimingFunction::linear);

    // With duration 2.0, two steps of 1000 finish the run, so this first step reaches the
    // midpoint. With linear timing that is an even blend of start and end at each stop.
    driver.advanceBy(1000);
    Colors halfway;
    for (std::size_t i = 0; i < five.size(); ++i)
        halfway.push_back(mix(stretchedOld[i], five[i], 0.5));
    expectNear(presented(), halfway);
    EXPECT_EQ(completions, 0);

    driver.advanceBy(1000);
    // The completion runs only at the end. The animation is then removed, and the presentation
    // shows the model's list.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(view.layer().hasAnimations()) << "removed at its end";
    EXPECT_EQ(presented(), five);
}

TEST_F(GradientViewAnimationTest, FiveColoursToTwoEndsOnTheStretchedNewList)
{
    view.setColors(Colors{red, green, blue, yellow, clear});
    view.setColors(Colors{green, blue}, true, 1.0, nullptr);
    // The five old colours remain the start. The two new ones are stretched to five, since 4 is a
    // multiple of 1, so the end still looks like green to blue.
    const Colors expected{green, mix(green, blue, 0.25), mix(green, blue, 0.5), mix(green, blue, 0.75), blue};
    expectNear(*view.colors(), expected);
    EXPECT_EQ(view.layer().animationForKey("colors")->fromValue, (Colors{red, green, blue, yellow, clear}));
    driver.advanceBy(1000);
    expectNear(presented(), expected);
}

TEST_F(GradientViewAnimationTest, ShorterListThatCannotStretchEndsExactAndStartsFromTheOldLookAtItsStops)
{
    const Colors six{red, green, blue, yellow, clear, red};
    view.setColors(six);
    view.setColors(Colors{blue, yellow, green}, true, 1.0, nullptr);
    // Six to three cannot stretch, because 5 is not a multiple of 2, so the model keeps the three
    // colours as asked.
    EXPECT_EQ(view.colors(), (Colors{blue, yellow, green}));
    const graphics::BasicAnimation *animation = view.layer().animationForKey("colors");
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(animation->fromValue.has_value());
    // Six colours read at 0, 1/2 and 1: the middle falls halfway between the third and the fourth.
    expectNear(*animation->fromValue, Colors{red, mix(blue, yellow, 0.5), red});
    driver.advanceBy(1000);
    EXPECT_EQ(presented(), (Colors{blue, yellow, green}));
}

TEST_F(GradientViewAnimationTest, SecondChangeReplacesTheRunningAnimation)
{
    int first = 0;
    int second = 0;
    view.setColors(Colors{red, blue});
    view.setColors(Colors{green, green}, true, 1.0, [&] { ++first; });
    driver.advanceBy(500);
    // Halfway through the first run, a second change replaces it under the same key. The first
    // completion fires at the replacement, not at the first run's own end.
    view.setColors(Colors{yellow, yellow}, true, 1.0, [&] { ++second; });
    EXPECT_EQ(view.layer().animationKeys().size(), 1u);
    EXPECT_EQ(view.layer().animationForKey("colors")->toValue, (Colors{yellow, yellow}));
    EXPECT_EQ(first, 1) << "the replaced animation has ended";
    EXPECT_EQ(second, 0);
    driver.advanceBy(1000);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(presented(), (Colors{yellow, yellow}));
}

TEST_F(GradientViewTest, SetGradientShowsTheEntrysColours)
{
    GradientView view;
    int completions = 0;
    // Without animation, setGradient calls the completion once and stores the entry's colours.
    view.setGradient(UIGradient::omolon, false, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(view.colors(), UIGradient(UIGradient::omolon).data().colors);

    ShufflehueView shuffle;
    const std::optional<UIGradient> drawn = shuffle.gradient();
    ASSERT_TRUE(drawn.has_value());
    shuffle.setGradient(UIGradient::visualBlue, false, nullptr);
    // On a ShufflehueView, the three-argument setGradient changes the colours but leaves
    // gradient() on the drawn entry.
    EXPECT_EQ(shuffle.gradient(), drawn) << "setGradient leaves the drawn entry";
    // Stretched to the drawn entry's count when that had more colours.
    EXPECT_TRUE(showsTheSameGradient(*shuffle.colors(), UIGradient(UIGradient::visualBlue).data().colors));
}

TEST_F(GradientViewTest, ShuffleViewStartsOnADrawnEntry)
{
    ShufflehueView view;
    ASSERT_TRUE(view.gradient().has_value());
    EXPECT_EQ(Shufflehue::picker().previousGradient(), view.gradient()) << "the draw is the picker's previous pick";
    EXPECT_TRUE(showsTheSameGradient(*view.colors(), view.gradient()->data().colors));
    EXPECT_FALSE(view.layer().hasAnimations());

    // randomize returns the newly drawn entry, stores it as gradient() and shows its colours.
    const UIGradient drawn = view.randomize(false, nullptr);
    EXPECT_EQ(view.gradient(), drawn);
    EXPECT_TRUE(showsTheSameGradient(*view.colors(), drawn.data().colors));

    // Setting the field only stores it.
    const Colors shown = *view.colors();
    // Contrast with the three-argument form: assigning the optional changes gradient() but leaves
    // the colours as they were.
    view.setGradient(std::optional<UIGradient>(UIGradient::omolon));
    EXPECT_EQ(view.gradient(), UIGradient(UIGradient::omolon));
    EXPECT_EQ(view.colors(), shown);
}

TEST_F(GradientViewTest, RepaintWithoutChangeReusesTheKeptPixels)
{
    QWidget window;
    window.resize(300, 300);
    // window is the Qt parent of view, so window deletes the view when it is destroyed.
    auto *view = new ShufflehueView({{10, 10}, {100, 100}}, &window);
    view->setGradient(UIGradient::omolon, false, nullptr);
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    view->render(&image);
    // A second render and a move each reuse the kept pixels, so the count stays at 1. Only new
    // colours force another render.
    EXPECT_EQ(view->renderCount(), 1u);
    view->render(&image);
    view->move(20, 30);
    view->render(&image);
    EXPECT_EQ(view->renderCount(), 1u);
    view->setGradient(UIGradient::visualBlue, false, nullptr);
    view->render(&image);
    EXPECT_EQ(view->renderCount(), 2u);
}

}  // namespace
}  // namespace hb
