#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

// Where the overlay's timing runs: the main queue in the app, a clock that tests move by hand.
namespace hb::overlay {

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Runs `work` on the main thread once `delay` has passed. Called on the main thread.
    virtual void schedule(std::chrono::milliseconds delay, std::function<void()> work) = 0;
};

// The main queue of the GUI thread (needs a QCoreApplication).
class MainQueueScheduler final : public Scheduler {
public:
    void schedule(std::chrono::milliseconds delay, std::function<void()> work) override;

    static MainQueueScheduler &shared();
};

// A clock that only moves when told. Work is run in the order it falls due (in the order it was
// scheduled for equal times), including work scheduled by work that runs during a move.
class ManualClock final : public Scheduler {
public:
    void schedule(std::chrono::milliseconds delay, std::function<void()> work) override;

    // Moves the clock forward, running everything that falls due on the way.
    void advance(std::chrono::milliseconds duration);

    std::chrono::milliseconds now() const { return m_now; }
    std::size_t pendingCount() const { return m_pending.size(); }

private:
    std::chrono::milliseconds m_now{0};
    std::uint64_t m_sequence = 0;
    std::map<std::pair<std::chrono::milliseconds, std::uint64_t>, std::function<void()>> m_pending;
};

}  // namespace hb::overlay
