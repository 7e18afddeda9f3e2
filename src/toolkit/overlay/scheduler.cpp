#include "toolkit/overlay/scheduler.h"

#include "platform/dispatch/main_queue.h"

#include <cassert>

namespace hb::overlay {

void MainQueueScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> work)
{
    dispatch::postAfter(delay, std::move(work));
}

MainQueueScheduler &MainQueueScheduler::shared()
{
    static MainQueueScheduler scheduler;
    return scheduler;
}

void ManualClock::schedule(std::chrono::milliseconds delay, std::function<void()> work)
{
    assert(work && "scheduling an empty function");
    assert(delay.count() >= 0 && "scheduling in the past");
    m_pending.emplace(std::pair{m_now + delay, m_sequence++}, std::move(work));
}

void ManualClock::advance(std::chrono::milliseconds duration)
{
    const std::chrono::milliseconds target = m_now + duration;
    while (!m_pending.empty() && m_pending.begin()->first.first <= target) {
        // Taken out before it runs, since the work may schedule more. (Not through extract():
        // GCC 12's optimiser reads its node handle as possibly empty and warns in release builds.)
        const auto first = m_pending.begin();
        m_now = first->first.first;
        std::function<void()> work = std::move(first->second);
        m_pending.erase(first);
        work();
    }
    m_now = target;
}

}  // namespace hb::overlay
