/*
 * Implements the two timelines. The system one hands each schedule call to a single-shot Qt timer.
 * The manual one keeps a list of pending work that advance drains in order of due time, then of
 * scheduling.
 */
#include "toolkit/scroll_state/timeline.h"

#include <QTimer>

#include <algorithm>

namespace hb::scroll_state {

TimePoint SystemTimeline::now() const { return std::chrono::steady_clock::now(); }

void SystemTimeline::schedule(Duration delay, QObject *context, std::function<void()> work)
{
    // Negative delays become zero and the rest round up to whole milliseconds, so 1.2 ms waits 2
    // ms and work never fires early; Qt skips the call if the context is destroyed first.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero()));
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(work));
}

SystemTimeline &systemTimeline()
{
    static SystemTimeline timeline;
    return timeline;
}

void ManualTimeline::schedule(Duration delay, QObject *context, std::function<void()> work)
{
    m_pending.push_back({m_now + std::max(delay, Duration::zero()), m_nextOrder++, context, std::move(work)});
}

void ManualTimeline::advance(Duration by)
{
    const TimePoint target = m_now + std::max(by, Duration::zero());
    for (;;) {
        auto next = std::min_element(m_pending.begin(), m_pending.end(), [](const Pending &a, const Pending &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_pending.end() || next->due > target) {
            break;
        }
        Pending due = std::move(*next);
        m_pending.erase(next);
        m_now = due.due;
        // Work may schedule more work; it joins the queue above.
        if (due.context) {
            due.work();
        }
    }
    m_now = target;
}

}  // namespace hb::scroll_state
