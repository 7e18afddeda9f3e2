/*
 * Implements layer geometry, sublayer lists and keyed animations, with every change ending in
 * touch so that revision moves. Each added animation gets a process-unique identity and joins the
 * innermost open transaction. It leaves that transaction at most once, when it is replaced,
 * removed or finished; the finished flag and the moved-out transaction pointer keep it from
 * leaving twice. The destructor clears the completion of groups whose animations are still
 * running, so those transactions never fire.
 */
#include "layer.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace hb::graphics {

Layer::~Layer()
{
    // The transactions of animations still running never complete: see Transaction.
    for (RunningAnimation &running : m_animations) {
        if (!running.finished && running.transaction)
            running.transaction->completion = nullptr;
    }
}

std::uint64_t Layer::nextRevision()
{
    // Shared by all layers so that a revision never repeats, even across layers.
    static std::atomic<std::uint64_t> counter{0};
    // fetch_add returns the old value, so the first revision is 1.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Layer::touch() { m_revision = nextRevision(); }

void Layer::setFrame(const Rect &frame)
{
    // Only the size goes into the bounds; the bounds keep their own origin.
    m_frame = frame;
    m_bounds.size = frame.size;
    touch();
}

void Layer::setBounds(const Rect &bounds)
{
    m_bounds = bounds;
    // The frame keeps its origin; only its size follows the bounds.
    m_frame.size = bounds.size;
    touch();
}

void Layer::addSublayer(std::shared_ptr<Layer> layer)
{
    assert(layer && "addSublayer needs a layer");
    assert(layer.get() != this && "a layer cannot be its own sublayer");
    // Appended last, so the new sublayer draws on top of the earlier ones.
    m_sublayers.push_back(std::move(layer));
    touch();
}

bool Layer::replaceSublayer(const Layer &old, std::shared_ptr<Layer> replacement)
{
    assert(replacement && "replaceSublayer needs a replacement layer");
    // Matched by address, so only the very object passed counts, and only its first occurrence is
    // replaced.
    const auto position = std::find_if(m_sublayers.begin(), m_sublayers.end(),
                                       [&old](const auto &sublayer) { return sublayer.get() == &old; });
    if (position == m_sublayers.end())
        return false;
    *position = std::move(replacement);
    touch();
    return true;
}

void Layer::addAnimation(BasicAnimation animation, const std::string &key)
{
    // The identity comes from the same counter as revisions, so no two animations in the process
    // share one.
    RunningAnimation running{key, std::move(animation), nextRevision(), false, Transaction::current()};
    // Joining before the old animation leaves matters: when old and new share one group, pending
    // goes 1, 2, 1 instead of 1, 0, 1, so the completion cannot run in between.
    if (running.transaction)
        running.transaction->join();
    std::vector<RunningAnimation> ended;
    const auto previous = std::find_if(m_animations.begin(), m_animations.end(),
                                       [&key](const RunningAnimation &entry) { return entry.key == key; });
    if (previous != m_animations.end()) {
        // The replaced entry is set aside so its transaction is left only after the swap.
        ended.push_back(std::move(*previous));
        *previous = std::move(running);
    } else {
        m_animations.push_back(std::move(running));
    }
    touch();
    // Callbacks run last, with the layer in its new state, since they may add animations again.
    for (RunningAnimation &entry : ended) {
        if (!entry.finished && entry.transaction)
            entry.transaction->leave();
    }
}

const BasicAnimation *Layer::animationForKey(const std::string &key) const
{
    const auto found = std::find_if(m_animations.begin(), m_animations.end(),
                                    [&key](const RunningAnimation &entry) { return entry.key == key; });
    // The pointer points into m_animations, which the next add, remove or finish may move or
    // shrink.
    return found == m_animations.end() ? nullptr : &found->animation;
}

std::vector<std::string> Layer::animationKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_animations.size());
    for (const RunningAnimation &entry : m_animations)
        keys.push_back(entry.key);
    return keys;
}

void Layer::removeAnimation(const std::string &key)
{
    const auto found = std::find_if(m_animations.begin(), m_animations.end(),
                                    [&key](const RunningAnimation &entry) { return entry.key == key; });
    if (found == m_animations.end())
        return;
    // Moved out and erased before leave, so a completion that inspects this layer already sees the
    // animation gone.
    RunningAnimation removed = std::move(*found);
    m_animations.erase(found);
    touch();
    if (!removed.finished && removed.transaction)
        removed.transaction->leave();
}

void Layer::finishAnimation(std::uint64_t identity)
{
    const auto found = std::find_if(m_animations.begin(), m_animations.end(),
                                    [identity](const RunningAnimation &entry) { return entry.identity == identity; });
    // An unknown identity, or an animation already finished and kept, is ignored, so a repeated
    // finish changes nothing.
    if (found == m_animations.end() || found->finished)
        return;
    // Taken out before the erase, which destroys the entry; a kept entry is left with no group to
    // leave again.
    std::shared_ptr<detail::CompletionGroup> transaction = std::move(found->transaction);
    if (found->animation.removedOnCompletion) {
        m_animations.erase(found);
    } else {
        found->finished = true;
    }
    touch();
    if (transaction)
        transaction->leave();
}

}  // namespace hb::graphics
