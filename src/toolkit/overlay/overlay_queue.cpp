#include "toolkit/overlay/overlay_queue.h"

#include <algorithm>
#include <cassert>

namespace hb::overlay {

OverlayQueue::OverlayQueue(Settings settings, Scheduler& scheduler, Listener listener)
    : settings_(settings), scheduler_(scheduler), listener_(std::move(listener)),
      self_(std::make_shared<OverlayQueue*>(this))
{
    assert(settings_.maximumCount >= 1 && "a container shows at least one view");
}

OverlayQueue::~OverlayQueue() = default;

std::vector<OverlayQueue::Id> OverlayQueue::waiting() const
{
    std::vector<Id> ids;
    for (const Waiting& entry : waiting_) {
        ids.push_back(entry.id);
    }
    return ids;
}

void OverlayQueue::request(Id id, std::optional<AutoDismiss> ownAutoDismiss)
{
    const Waiting entry{id, ownAutoDismiss.value_or(settings_.autoDismiss)};
    if (static_cast<int>(onScreen_.size()) < settings_.maximumCount && waiting_.empty()) {
        show(entry);
    } else {
        waiting_.push_back(entry);
        scheduleNextIfRoom();
    }
}

void OverlayQueue::dismiss(Id id)
{
    const auto shown = std::find(onScreen_.begin(), onScreen_.end(), id);
    if (shown != onScreen_.end()) {
        onScreen_.erase(shown);
        if (listener_.dismissed) {
            listener_.dismissed(id);
        }
        scheduleNextIfRoom();
        return;
    }
    std::erase_if(waiting_, [id](const Waiting& entry) { return entry.id == id; });
}

void OverlayQueue::show(const Waiting& entry)
{
    onScreen_.push_back(entry.id);
    if (entry.autoDismiss.after) {
        scheduler_.schedule(*entry.autoDismiss.after, [weak = std::weak_ptr(self_), id = entry.id] {
            if (const auto self = weak.lock()) {
                // Ignored when a tap has dismissed it already.
                (*self)->dismiss(id);
            }
        });
    }
    if (listener_.shown) {
        listener_.shown(entry.id);
    }
}

void OverlayQueue::scheduleNextIfRoom()
{
    if (moveScheduled_ || waiting_.empty() || static_cast<int>(onScreen_.size()) >= settings_.maximumCount) {
        return;
    }
    moveScheduled_ = true;
    scheduler_.schedule(settings_.delayForShowingNext, [weak = std::weak_ptr(self_)] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        OverlayQueue& queue = **self;
        queue.moveScheduled_ = false;
        // The waiting line or the room may have changed meanwhile (a dropped request, a new show).
        if (queue.waiting_.empty() || static_cast<int>(queue.onScreen_.size()) >= queue.settings_.maximumCount) {
            return;
        }
        const Waiting next = queue.waiting_.front();
        queue.waiting_.pop_front();
        queue.show(next);
        queue.scheduleNextIfRoom();
    });
}

}  // namespace hb::overlay
