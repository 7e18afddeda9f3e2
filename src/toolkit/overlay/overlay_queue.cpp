/*
 * Tracks, by id only, which requests are on screen and which wait, and tells the listener as each
 * is shown or dismissed. Delayed work, auto-dismissal and moving the next waiting request on, runs
 * on the Scheduler and reaches the queue through a weak_ptr to m_self, so work that runs after the
 * queue is gone does nothing. m_moveScheduled keeps at most one move pending.
 */
#include "toolkit/overlay/overlay_queue.h"

#include <algorithm>
#include <cassert>

namespace hb::overlay {

OverlayQueue::OverlayQueue(Settings settings, Scheduler &scheduler, Listener listener)
    : m_settings(settings), m_scheduler(scheduler), m_listener(std::move(listener)),
      m_self(std::make_shared<OverlayQueue *>(this))
{
    assert(m_settings.maximumCount >= 1 && "a container shows at least one view");
}

OverlayQueue::~OverlayQueue() = default;

std::vector<OverlayQueue::Id> OverlayQueue::waiting() const
{
    std::vector<Id> ids;
    for (const Waiting &entry : m_waiting) {
        ids.push_back(entry.id);
    }
    return ids;
}

void OverlayQueue::request(Id id, std::optional<AutoDismiss> ownAutoDismiss)
{
    const Waiting entry{id, ownAutoDismiss.value_or(m_settings.autoDismiss)};
    // Showing at once only when nothing waits keeps requests in first-come order.
    if (static_cast<int>(m_onScreen.size()) < m_settings.maximumCount && m_waiting.empty()) {
        show(entry);
    } else {
        m_waiting.push_back(entry);
        scheduleNextIfRoom();
    }
}

void OverlayQueue::dismiss(Id id)
{
    const auto shown = std::find(m_onScreen.begin(), m_onScreen.end(), id);
    if (shown != m_onScreen.end()) {
        // Erased before the listener runs, so the listener sees the new set on screen.
        m_onScreen.erase(shown);
        if (m_listener.dismissed) {
            m_listener.dismissed(id);
        }
        // A dismissal frees room, so a waiting request may now move on.
        scheduleNextIfRoom();
        return;
    }
    // An id that is neither on screen nor waiting, e.g. one a tap dismissed before its
    // auto-dismissal fired, changes nothing.
    std::erase_if(m_waiting, [id](const Waiting &entry) { return entry.id == id; });
}

void OverlayQueue::show(const Waiting &entry)
{
    m_onScreen.push_back(entry.id);
    if (entry.autoDismiss.after) {
        // Captures the id and not the entry, so it reaches the current queue state when it fires.
        m_scheduler.schedule(*entry.autoDismiss.after, [weak = std::weak_ptr(m_self), id = entry.id] {
            if (const auto self = weak.lock()) {
                // Ignored when a tap has dismissed it already.
                (*self)->dismiss(id);
            }
        });
    }
    if (m_listener.shown) {
        m_listener.shown(entry.id);
    }
}

void OverlayQueue::scheduleNextIfRoom()
{
    // At most one move is pending; a move is scheduled only if one waits and there is room.
    if (m_moveScheduled || m_waiting.empty() || static_cast<int>(m_onScreen.size()) >= m_settings.maximumCount) {
        return;
    }
    m_moveScheduled = true;
    m_scheduler.schedule(m_settings.delayForShowingNext, [weak = std::weak_ptr(m_self)] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        OverlayQueue &queue = **self;
        // Cleared first, so the call at the end can schedule the next move.
        queue.m_moveScheduled = false;
        // The waiting line or the room may have changed meanwhile (a dropped request, a new show).
        if (queue.m_waiting.empty() || static_cast<int>(queue.m_onScreen.size()) >= queue.m_settings.maximumCount) {
            return;
        }
        const Waiting next = queue.m_waiting.front();
        queue.m_waiting.pop_front();
        queue.show(next);
        // Chains the moves: each next request is scheduled only after this one is on screen.
        queue.scheduleNextIfRoom();
    });
}

}  // namespace hb::overlay
