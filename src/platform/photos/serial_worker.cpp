/*
 * Runs posted work one item at a time, in posting order, on a single thread started by the
 * constructor. post and the thread share the queue and the stopping flag under one mutex, and the
 * condition variable wakes the thread for either. Each item runs with the mutex released.
 */
#include "platform/photos/serial_worker_p.h"

#include <utility>

namespace hb::photos::detail {

SerialWorker::SerialWorker() : thread_([this] { run(); }) {}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SerialWorker::post(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void SerialWorker::run()
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // The thread leaves only when the queue is empty, so items posted before stopping_ was
            // set still run before the join returns.
            if (queue_.empty()) {
                return;
            }
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work();
    }
}

}  // namespace hb::photos::detail
