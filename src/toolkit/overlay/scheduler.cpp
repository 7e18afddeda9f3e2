#include "toolkit/overlay/scheduler.h"

#include "platform/dispatch/main_queue.h"

#include <cassert>

namespace hb::overlay {

void MainQueueScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> work)
{
    dispatch::postAfter(delay, std::move(work));
}

MainQueueScheduler& MainQueueScheduler::shared()
{
    static MainQueueScheduler scheduler;
    return scheduler;
}

void ManualClock::schedule(std::chrono::milliseconds delay, std::function<void()> work)
{
    assert(work && "scheduling an empty function");
    assert(delay.count() >= 0 && "scheduling in the past");
    pending_.emplace(std::pair{now_ + delay, sequence_++}, std::move(work));
}

void ManualClock::advance(std::chrono::milliseconds duration)
{
    const std::chrono::milliseconds target = now_ + duration;
    while (!pending_.empty() && pending_.begin()->first.first <= target) {
        // Taken out before it runs, since the work may schedule more. (Not through extract():
        // GCC 12's optimiser reads its node handle as possibly empty and warns in release builds.)
        const auto first = pending_.begin();
        now_ = first->first.first;
        std::function<void()> work = std::move(first->second);
        pending_.erase(first);
        work();
    }
    now_ = target;
}

}  // namespace hb::overlay
