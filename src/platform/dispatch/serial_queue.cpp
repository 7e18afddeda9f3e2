/*
 * Runs posted work on one dedicated thread, started by the constructor, which loops in run() and
 * takes work from a deque guarded by one mutex. post appends work and wakes that thread through
 * m_wake. The destructor sets m_stopping and joins, and the thread stops only once the deque is
 * empty. The counters m_posted and m_finished, with a second condition variable, let drain wait
 * for everything posted before the call.
 */
#include "platform/dispatch/serial_queue.h"

#include <cassert>
#include <utility>

namespace hb::dispatch {

SerialQueue::SerialQueue() : m_thread([this] { run(); }) {}

SerialQueue::~SerialQueue()
{
    assert(!isCurrent() && "a serial queue cannot end itself");
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SerialQueue::post(std::function<void()> work)
{
    assert(work && "posting an empty function");
    {
        const std::lock_guard lock(m_mutex);
        m_work.push_back(std::move(work));
        ++m_posted;
    }
    m_wake.notify_one();
}

void SerialQueue::drain()
{
    assert(!isCurrent() && "draining a serial queue from its own work");
    std::unique_lock lock(m_mutex);
    // Snapshot of the count, so work posted after this call does not lengthen the wait; e.g. with
    // 5 posted and 3 finished, drain returns once m_finished reaches 5.
    const std::uint64_t target = m_posted;
    m_progress.wait(lock, [&] { return m_finished >= target; });
}

void SerialQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_work.empty(); });
        // Reached only when stopping with nothing queued; a stop request while work remains keeps
        // the loop going until the deque is empty.
        if (m_work.empty()) {
            return;  // stopping, with everything run
        }
        std::function<void()> work = std::move(m_work.front());
        m_work.pop_front();
        lock.unlock();
        work();
        // Whatever the work captured goes before anyone is told it has run.
        work = nullptr;
        lock.lock();
        ++m_finished;
        m_progress.notify_all();
    }
}

}  // namespace hb::dispatch
