/*
 * Tests how layers number their changes, how a basic animation blends colour lists, and when a
 * transaction runs its completion block. Every change to a layer must produce a revision never
 * seen before, while reads and failed operations leave it alone. colorsAt blends the from-list and
 * the to-list pairwise and falls back to the model or to the to-value. A transaction's completion
 * runs once every animation added between begin and commit has finished or been removed, and never
 * if the layer is destroyed first.
 */
#include "drawing/graphics/basic_animation.h"
#include "drawing/graphics/layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using namespace hb::graphics;

TEST(LayerRevision, EveryChangeGivesANewRevisionNeverSeenBefore)
{
    auto layer = GradientLayer::make();
    auto sublayer = Layer::make();
    // Each lambda makes one kind of change; run in order, each must leave the layer with a
    // revision not already in seen.
    const std::function<void()> changes[] = {
        [&] {
            layer->setFrame({{1, 2}, {3, 4}});
        },
        [&] {
            layer->setBounds({{0, 0}, {5, 6}});
        },
        [&] { layer->setBackgroundColor(Color::white()); },
        [&] { layer->setOpaque(true); },
        [&] { layer->setBackgroundFilters({BlendFilter{BlendMode::screen}}); },
        [&] { layer->addSublayer(sublayer); },
        [&] { layer->replaceSublayer(*sublayer, Layer::make()); },
        [&] { layer->removeAllSublayers(); },
        [&] { layer->setType(GradientLayerType::radial); },
        [&] { layer->setColors({Color::black()}); },
        [&] { layer->setLocations(std::vector<double>{0.5}); },
        [&] {
            layer->setStartPoint({0, 0});
        },
        [&] {
            layer->setEndPoint({1, 1});
        },
        [&] { layer->addAnimation(BasicAnimation::withKeyPath("colors"), "colors"); },
        [&] { layer->removeAnimation("colors"); },
    };
    // Seeded with both starting revisions, so a change that reused the sublayer's number would
    // also fail.
    std::set<std::uint64_t> seen{layer->revision(), sublayer->revision()};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        EXPECT_TRUE(seen.insert(layer->revision()).second) << "change " << i;
    }
    // Reading, a failed replacement and removing a missing animation change nothing.
    const std::uint64_t before = layer->revision();
    (void)layer->colors();
    // Fails because sublayer left the layer at the earlier replacement step.
    EXPECT_FALSE(layer->replaceSublayer(*sublayer, Layer::make()));
    layer->removeAnimation("absent");
    EXPECT_EQ(layer->revision(), before);
    // A fresh layer never reuses a revision.
    EXPECT_TRUE(seen.insert(Layer::make()->revision()).second);
}

TEST(Animation, ColorsBlendPairwiseAndFallBackToTheToValue)
{
    auto animation = BasicAnimation::withKeyPath("colors");
    animation.fromValue = std::vector{Color::rgb(0, 0, 0, 1), Color::white()};
    animation.toValue = std::vector{Color::rgb(1, 0.5, 0, 0), Color::rgb(0, 0, 1)};
    const std::vector<Color> model{Color::rgb(0.3, 0.3, 0.3)};

    const std::vector<Color> halfway = animation.colorsAt(0.5, model);
    ASSERT_EQ(halfway.size(), 2u);
    // Both ends are averaged at 0.5, alpha included: (0,0,0,1) and (1,0.5,0,0) give
    // (0.5,0.25,0,0.5).
    EXPECT_EQ(halfway[0], Color::rgb(0.5, 0.25, 0, 0.5));
    EXPECT_EQ(halfway[1], Color::rgb(0.5, 0.5, 1));
    // At progress 0 the result compares equal to an rgb-model white, not to Color::white().
    EXPECT_EQ(animation.colorsAt(0, model)[1], Color::rgb(1, 1, 1));
    EXPECT_EQ(animation.colorsAt(1, model), *animation.toValue);
    // Progress past 1 gives the to-value unchanged.
    EXPECT_EQ(animation.colorsAt(7, model), *animation.toValue);

    // An absent end is the model value; lists that cannot be paired show the to-value.
    animation.toValue.reset();
    // With no to-value the model stands in as that end; the two-colour from-list cannot pair with
    // the one-colour model, so the result is the model.
    EXPECT_EQ(animation.colorsAt(0.5, model), model);
    animation.fromValue = std::vector{Color::black()};
    // One black against the model's 0.3 gray pairs up, and halfway gives 0.15 in each channel.
    EXPECT_EQ(animation.colorsAt(0.5, model)[0], Color::rgb(0.15, 0.15, 0.15));
}

struct TransactionFixture : ::testing::Test {
    int completions = 0;
    std::shared_ptr<Layer> first = Layer::make();
    std::shared_ptr<Layer> second = Layer::make();

    // Opens a transaction whose completion bumps the counter, adds a colours animation to each
    // given layer and commits.
    void animateInTransaction(std::initializer_list<Layer *> layers)
    {
        Transaction::begin();
        Transaction::setCompletionBlock([this] { ++completions; });
        for (Layer *layer : layers)
            layer->addAnimation(BasicAnimation::withKeyPath("colors"), "colors");
        Transaction::commit();
    }
};

TEST_F(TransactionFixture, CompletionWaitsForEveryAnimationOfTheTransaction)
{
    Transaction::begin();
    Transaction::setCompletionBlock([this] { ++completions; });
    // A transaction with no animations completes at commit.
    Transaction::commit();
    EXPECT_EQ(completions, 1) << "nothing to wait for";

    animateInTransaction({first.get(), second.get()});
    EXPECT_EQ(completions, 1);
    // first's animation ends and is removed, but second's is still pending, so the count does not
    // change.
    first->finishAnimation(first->animations().front().identity);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(first->hasAnimations()) << "removed on completion";
    // Removing the last pending animation also ends it, and the transaction completes.
    second->removeAnimation("colors");
    EXPECT_EQ(completions, 2);

    // An animation added outside any transaction has no completion to run.
    first->addAnimation(BasicAnimation::withKeyPath("colors"), "colors");
    first->finishAnimation(first->animations().front().identity);
    EXPECT_EQ(completions, 2);
}

TEST_F(TransactionFixture, ReplacingUnderTheSameKeyEndsTheEarlierAnimation)
{
    animateInTransaction({first.get()});
    const std::uint64_t earlier = first->animations().front().identity;
    auto replacement = BasicAnimation::withKeyPath("colors");
    replacement.duration = 3;
    // Adding under the same key replaces the earlier animation; since it was the transaction's
    // only one, the completion runs here.
    first->addAnimation(replacement, "colors");
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(first->animationKeys(), std::vector<std::string>{"colors"});
    EXPECT_EQ(first->animationForKey("colors")->duration, 3);
    first->finishAnimation(earlier);  // no longer on the layer: nothing happens
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(first->hasAnimations());
}

TEST_F(TransactionFixture, KeptAnimationEndsOnceAndStays)
{
    auto kept = BasicAnimation::withKeyPath("colors");
    // Marked to stay on the layer once finished; finishing it twice still completes the
    // transaction once, and removing it later does not run the completion again.
    kept.removedOnCompletion = false;
    kept.fillMode = FillMode::forwards;
    Transaction::begin();
    Transaction::setCompletionBlock([this] { ++completions; });
    first->addAnimation(kept, "colors");
    Transaction::commit();
    const std::uint64_t identity = first->animations().front().identity;
    first->finishAnimation(identity);
    first->finishAnimation(identity);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(first->hasAnimations());
    EXPECT_TRUE(first->animations().front().finished);
    first->removeAnimation("colors");
    EXPECT_EQ(completions, 1);
}

TEST_F(TransactionFixture, DestroyedLayerNeverRunsTheCompletion)
{
    animateInTransaction({first.get()});
    // Destroying the layer drops its pending animation without ending it.
    first.reset();
    EXPECT_EQ(completions, 0);
}

}  // namespace
