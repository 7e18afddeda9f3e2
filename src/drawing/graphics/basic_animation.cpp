/*
 * Computes animated colour lists and keeps a per-thread stack of open transactions. begin pushes a
 * new CompletionGroup, setCompletionBlock fills the top one, and commit pops it and marks it
 * committed. Layers join the group that current returns when an animation is added and leave it
 * when that animation ends. The completion runs from runIfDone once the group is committed and
 * nothing joined is pending, whichever of commit or the last leave comes later.
 */
#include "basic_animation.h"

#include <algorithm>
#include <cmath>

namespace hb::graphics {

namespace {

// The open transactions, innermost last. Per thread, as transactions belong to the thread that
// draws; in practice the main thread.
thread_local std::vector<std::shared_ptr<detail::CompletionGroup>> openTransactions;

Color blend(const Color &from, const Color &to, double progress)
{
    // Linear interpolation per component: from 0.2 to 0.6 at progress 0.25 gives 0.3. The blended
    // colour is RGB even between two grayscale colours.
    const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return Color::rgb(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                      mix(from.alpha(), to.alpha()));
}

}  // namespace

std::vector<Color> BasicAnimation::colorsAt(double progress, const std::vector<Color> &model) const
{
    const std::vector<Color> &from = fromValue ? *fromValue : model;
    const std::vector<Color> &to = toValue ? *toValue : model;
    // Lists of different lengths, or a NaN or infinite progress, show the end colours without
    // blending.
    if (from.size() != to.size() || !std::isfinite(progress))
        return to;
    const double clamped = std::clamp(progress, 0.0, 1.0);
    // At the end the to-list is returned as it is, keeping its colour models instead of turning
    // them into RGB.
    if (clamped >= 1.0)
        return to;
    std::vector<Color> colors;
    colors.reserve(to.size());
    for (std::size_t i = 0; i < to.size(); ++i) {
        colors.push_back(blend(from[i], to[i], clamped));
    }
    return colors;
}

void Transaction::begin() { openTransactions.push_back(std::make_shared<detail::CompletionGroup>()); }

void Transaction::setCompletionBlock(std::function<void()> completion)
{
    if (openTransactions.empty())
        return;
    openTransactions.back()->completion = std::move(completion);
}

void Transaction::commit()
{
    if (openTransactions.empty())
        return;
    // Held in a local before the pop so the group outlives its stack slot while runIfDone runs.
    const std::shared_ptr<detail::CompletionGroup> group = std::move(openTransactions.back());
    openTransactions.pop_back();
    group->committed = true;
    group->runIfDone();
}

std::shared_ptr<detail::CompletionGroup> Transaction::current()
{
    return openTransactions.empty() ? nullptr : openTransactions.back();
}

namespace detail {

void CompletionGroup::leave()
{
    --pending;
    runIfDone();
}

void CompletionGroup::runIfDone()
{
    if (!committed || pending > 0 || !completion)
        return;
    // Taken out first, so that it runs once even if it starts further animations.
    const std::function<void()> run = std::move(completion);
    completion = nullptr;
    run();
}

}  // namespace detail

}  // namespace hb::graphics
