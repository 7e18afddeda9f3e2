#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace hb::dispatch {

// A serial queue: one thread of its own that runs posted work in the order it was posted, one
// piece at a time. Plain C++ threads, no event loop: work on it may block on the disk without
// holding up anything else. The destructor runs everything already posted, then ends the thread,
// so work that was handed over is finished, never cut off half-done.
class SerialQueue {
public:
    SerialQueue();
    ~SerialQueue();

    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    // Runs `work` on the queue's thread after everything posted before it. Any thread.
    void post(std::function<void()> work);

    // Returns once everything posted before this call has run. Not from the queue's own thread,
    // where it would wait for itself.
    void drain();

    // Whether the calling thread is the queue's.
    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_progress;
    std::deque<std::function<void()>> m_work;
    std::uint64_t m_posted = 0;
    std::uint64_t m_finished = 0;
    bool m_stopping = false;
    // Last: started once everything it uses exists.
    std::thread m_thread;
};

}  // namespace hb::dispatch
