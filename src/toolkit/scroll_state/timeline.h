#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace hb::scroll_state {

using Duration = std::chrono::nanoseconds;
using TimePoint = std::chrono::steady_clock::time_point;

// Where the scroll state takes its time from and schedules its checks: the real clock and the
// event loop in the app, a clock that tests move by hand.
class Timeline {
public:
    virtual ~Timeline() = default;
    [[nodiscard]] virtual TimePoint now() const = 0;
    // Runs `work` on the thread of `context` once `delay` has passed; dropped when `context` goes
    // first.
    virtual void schedule(Duration delay, QObject *context, std::function<void()> work) = 0;
};

// The steady clock and timers of the event loop of the context's thread.
class SystemTimeline final : public Timeline {
public:
    [[nodiscard]] TimePoint now() const override;
    void schedule(Duration delay, QObject *context, std::function<void()> work) override;
};

// The process's system timeline.
SystemTimeline &systemTimeline();

// A clock that stands still until advanced. advance() runs the scheduled work that falls due, in
// order of due time (then of scheduling), with now() reading each one's due time while it runs.
// Single-threaded, for tests.
class ManualTimeline final : public Timeline {
public:
    [[nodiscard]] TimePoint now() const override { return m_now; }
    void schedule(Duration delay, QObject *context, std::function<void()> work) override;
    void advance(Duration by);
    [[nodiscard]] std::size_t pendingCount() const { return m_pending.size(); }

private:
    struct Pending {
        TimePoint due;
        std::uint64_t order;
        QPointer<QObject> context;
        std::function<void()> work;
    };

    TimePoint m_now{};
    std::uint64_t m_nextOrder = 0;
    std::vector<Pending> m_pending;
};

}  // namespace hb::scroll_state
