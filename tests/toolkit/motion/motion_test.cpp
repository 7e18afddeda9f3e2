/*
 * Checks the motion toolkit: the ease-in-out curve and spring timing of Animation, the per-widget
 * OpacityAnimator that drives a QGraphicsOpacityEffect, the insert and remove fades, and
 * FadingBar. No test waits on real time. jumpTo moves the running animation to a given elapsed
 * time in seconds, so each check reads the opacity at an exact point on the curve. Tests that
 * build widgets use the AnimatorTest fixture, which obtains the application before any widget
 * exists.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>

#include <algorithm>

#include "qt_test_support.h"
#include "toolkit/motion/animation.h"
#include "toolkit/motion/fading_bar.h"
#include "toolkit/motion/opacity_animator.h"

namespace {

using hb::motion::Animation;

TEST(EaseInOut, CurveIsTheStandardCubic)
{
    struct Case {
        double x;
        double y;
    };
    // Values of the cubic Bézier (0.42, 0, 0.58, 1), computed independently to 1e-4.
    const Case cases[] = {{-1, 0},        {0, 0},        {0.1, 0.0198}, {0.25, 0.1291}, {0.5, 0.5},
                          {0.75, 0.8709}, {0.9, 0.9802}, {1, 1},        {2, 1}};
    // Inputs outside 0 to 1 are clamped, so -1 gives 0 and 2 gives 1. The 1e-3 tolerance is looser
    // than the 1e-4 precision of the table.
    for (const Case &row : cases) {
        EXPECT_NEAR(hb::motion::easeInOutCurve(row.x), row.y, 1e-3) << row.x;
    }
    double previous = 0.0;
    // A thousand steps of 0.001 check two things: the curve never falls, and f(x) + f(1 − x) = 1.
    // For example, 0.0198 at 0.1 plus 0.9802 at 0.9 gives 1.
    for (int step = 1; step <= 1000; ++step) {
        const double x = step / 1000.0;
        const double y = hb::motion::easeInOutCurve(x);
        EXPECT_GE(y, previous) << "monotonic at " << x;
        EXPECT_NEAR(y + hb::motion::easeInOutCurve(1.0 - x), 1.0, 1e-6) << "symmetric at " << x;
        previous = y;
    }
    // A default Animation runs the ease-in-out curve over 0.35 s. Half of that, 0.175 s, gives
    // curve(0.5) = 0.5. The end is compared exactly, so a finished animation lands on 1 rather
    // than near it.
    const Animation standard;
    EXPECT_FALSE(standard.isSpring());
    EXPECT_DOUBLE_EQ(standard.duration(), 0.35);
    EXPECT_DOUBLE_EQ(standard.progress(0.175), 0.5);
    EXPECT_EQ(standard.progress(0.35), 1.0);
}

// Springs by damping: critically damped never passes its target, less damping overshoots, more
// creeps; all end at exactly 1.
TEST(Spring, DampingShapesTheMotion)
{
    struct Case {
        double damping;
        bool overshoots;
        double minimumDuration;
        double maximumDuration;
    };
    // Each row gives a damping, whether progress may rise above 1, and bounds in seconds on the
    // settling duration for a response of 0.5.
    const Case cases[] = {{1.0, false, 0.6, 0.8}, {0.5, true, 0.6, 1.2}, {2.0, false, 1.0, 3.0}};
    for (const Case &row : cases) {
        const Animation spring = Animation::spring(0.5, row.damping, 0.0);
        EXPECT_TRUE(spring.isSpring());
        EXPECT_GE(spring.duration(), row.minimumDuration) << row.damping;
        EXPECT_LE(spring.duration(), row.maximumDuration) << row.damping;
        double highest = 0.0;
        double previous = 0.0;
        bool monotonic = true;
        // Progress is sampled every millisecond up to 0.1 s past the duration. A dip of 1e-12
        // counts as rounding, and only values above 1.001 count as overshoot.
        for (double t = 0.0; t <= spring.duration() + 0.1; t += 0.001) {
            const double progress = spring.progress(t);
            highest = std::max(highest, progress);
            monotonic = monotonic && progress >= previous - 1e-12;
            previous = progress;
        }
        EXPECT_EQ(highest > 1.0 + 1e-3, row.overshoots) << row.damping;
        EXPECT_EQ(monotonic, !row.overshoots) << row.damping;
        // Progress is exactly 1 at the duration and within 0.002 of it one millisecond before, so
        // the spring stops only once it has settled.
        EXPECT_EQ(spring.progress(spring.duration()), 1.0);
        EXPECT_NEAR(spring.progress(spring.duration() - 0.001), 1.0, 2e-3) << "no jump at the end";
    }
    // A stiffer (shorter) response gets there sooner.
    EXPECT_LT(Animation::spring(0.25, 1.0).duration(), Animation::spring(0.5, 1.0).duration());
    // At 0.1 s a critically damped spring is further along than an over-damped one with damping 2.
    EXPECT_GT(Animation::spring(0.5, 1.0).progress(0.1), Animation::spring(0.5, 2.0).progress(0.1));
}

class AnimatorTest : public testing::Test {
protected:
    QApplication &application = hb::testing::application();
};

// The opacity follows the curve frame by frame, the effect exists only below full opacity, and a
// new target starts from where the opacity is.
TEST_F(AnimatorTest, OpacityFollowsTheAnimation)
{
    QWidget widget;
    hb::motion::OpacityAnimator &animator = hb::motion::opacityAnimator(&widget);
    EXPECT_EQ(&hb::motion::opacityAnimator(&widget), &animator) << "one animator per widget";
    int finished = 0;
    QObject::connect(&animator, &hb::motion::OpacityAnimator::finished, [&finished] { ++finished; });

    // No effect is installed before any fade. The first fade below full opacity adds one. Jumping
    // to 0.175 s, half of the default 0.35 s, puts both animator and effect at 1 − curve(0.5) =
    // 0.5.
    EXPECT_EQ(widget.graphicsEffect(), nullptr);
    animator.animateTo(0.0);
    animator.jumpTo(0.175);
    EXPECT_NEAR(animator.opacity(), 0.5, 1e-3);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->opacity(), 0.5, 1e-3);

    // Half way back: starts from 0.5, not from 0.
    animator.animateTo(1.0);
    // The new animation starts from the current 0.5, so at 0 s nothing changes. At 0.35 s it
    // reaches exactly 1, drops the effect and stops animating.
    animator.jumpTo(0.0);
    EXPECT_NEAR(animator.opacity(), 0.5, 1e-3);
    animator.jumpTo(0.35);
    EXPECT_EQ(animator.opacity(), 1.0);
    EXPECT_EQ(widget.graphicsEffect(), nullptr) << "a fully opaque widget paints without the effect";
    EXPECT_FALSE(animator.isAnimating());
    EXPECT_EQ(finished, 1) << "the interrupted fade never finished";

    animator.animateTo(1.0);
    EXPECT_EQ(finished, 2) << "already there: finished at once";
}

TEST_F(AnimatorTest, FadeTransitionInsertsAndRemoves)
{
    QWidget parent;
    // QPointer becomes null when the label is deleted, which is how the test observes the removal.
    QPointer<QWidget> child = new QLabel(QStringLiteral("preview"), &parent);
    child->hide();
    const Animation spring = Animation::spring(0.5, 1.0, 0.0);
    // insertWithFade shows the hidden child at opacity 0 and fades it in with the given spring.
    // Jumping to the spring's duration ends at exactly 1.
    hb::motion::insertWithFade(child, spring);
    EXPECT_FALSE(child->isHidden());
    EXPECT_EQ(hb::motion::opacityAnimator(child).opacity(), 0.0);
    hb::motion::opacityAnimator(child).jumpTo(spring.duration());
    EXPECT_EQ(hb::motion::opacityAnimator(child).opacity(), 1.0);

    // removeWithFade fades the child out and blocks its mouse input. Sending the posted
    // DeferredDelete events runs any pending deleteLater, so the child must survive at 0.1 s and
    // be gone only after the full duration.
    hb::motion::removeWithFade(child, spring);
    EXPECT_TRUE(child->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a leaving view takes no clicks";
    hb::motion::opacityAnimator(child).jumpTo(0.1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(child.isNull()) << "still fading";
    hb::motion::opacityAnimator(child).jumpTo(spring.duration());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
}

TEST_F(AnimatorTest, FadingBarFadesWithTheDefaultAnimation)
{
    // The bar takes the label as its content. setFaded(true) aims for opacity 0 with the default
    // 0.35 s animation.
    hb::motion::FadingBar bar(new QLabel(QStringLiteral("title")));
    EXPECT_TRUE(bar.autoFillBackground());
    bar.setFaded(true);
    EXPECT_TRUE(bar.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(bar.animator().targetOpacity(), 0.0);
    bar.animator().jumpTo(0.07);  // a fifth of 0.35 s
    EXPECT_NEAR(bar.animator().opacity(), 1.0 - hb::motion::easeInOutCurve(0.2), 1e-3);
    // Unfading restores mouse input at once and restarts from the current opacity towards 1. The
    // full 0.35 s brings it back to exactly 1.
    bar.setFaded(false);
    EXPECT_FALSE(bar.testAttribute(Qt::WA_TransparentForMouseEvents));
    bar.animator().jumpTo(0.35);
    EXPECT_EQ(bar.animator().opacity(), 1.0);
}

}  // namespace
