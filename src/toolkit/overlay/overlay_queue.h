#pragma once

#include "toolkit/overlay/overlay_settings.h"
#include "toolkit/overlay/scheduler.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace hb::overlay {

// The show queue of one container, without any view: which requests are on screen, which wait, and
// when each is shown and dismissed. Main thread only.
//
// A request is shown at once when there is room and nothing waits, else it
// waits. Whenever there is room and something waits, the first waiting request is scheduled to be
// shown `delayForShowingNext` later; one is moved at a time, and the next is scheduled only once
// that one is on screen. Each shown request is dismissed after its auto-dismiss delay, or earlier
// by dismiss(); a request already dismissed is never dismissed again.
class OverlayQueue {
public:
    using Id = std::uint64_t;

    struct Settings {
        int maximumCount = 1;
        std::chrono::milliseconds delayForShowingNext{0};
        AutoDismiss autoDismiss;
    };

    struct Listener {
        std::function<void(Id)> shown;
        std::function<void(Id)> dismissed;
    };

    OverlayQueue(Settings settings, Scheduler &scheduler, Listener listener);
    ~OverlayQueue();

    OverlayQueue(const OverlayQueue &) = delete;
    OverlayQueue &operator=(const OverlayQueue &) = delete;

    // A new request under an id the caller picks (one not used before), with its own
    // auto-dismissal or (absent) the container's. The listener may hear of it being shown before
    // this returns.
    void request(Id id, std::optional<AutoDismiss> ownAutoDismiss = std::nullopt);

    // Dismisses a request on screen, or drops a waiting one; anything else is ignored.
    void dismiss(Id id);

    // Oldest first.
    const std::vector<Id> &onScreen() const { return m_onScreen; }
    std::vector<Id> waiting() const;

private:
    struct Waiting {
        Id id;
        AutoDismiss autoDismiss;
    };

    void show(const Waiting &entry);
    void scheduleNextIfRoom();

    Settings m_settings;
    Scheduler &m_scheduler;
    Listener m_listener;
    std::vector<Id> m_onScreen;
    std::deque<Waiting> m_waiting;
    bool m_moveScheduled = false;
    // Work scheduled on the clock checks this first: a queue that has gone does nothing.
    std::shared_ptr<OverlayQueue *> m_self;
};

}  // namespace hb::overlay
