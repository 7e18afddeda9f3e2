#include "platform/render/detail/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace hb::render::detail {
namespace {

class Pool {
public:
    explicit Pool(int workerCount)
    {
        workers_.reserve(static_cast<std::size_t>(workerCount));
        for (int index = 0; index < workerCount; ++index) workers_.emplace_back([this] { workerLoop(); });
    }

    ~Pool()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& worker : workers_) worker.join();
    }

    int workerCount() const { return static_cast<int>(workers_.size()); }

    // False when the pool is busy with another call.
    bool tryRun(int count, int helpers, const std::function<void(int)>& task)
    {
        std::unique_lock callLock(callMutex_, std::try_to_lock);
        if (!callLock.owns_lock()) return false;
        {
            std::lock_guard lock(mutex_);
            task_ = &task;
            count_ = count;
            next_.store(0, std::memory_order_relaxed);
            helpersWanted_ = helpers;
            helpersJoined_ = 0;
            helpersBusy_ = 0;
            open_ = true;
            ++generation_;
        }
        wake_.notify_all();
        work(task, count);
        std::unique_lock lock(mutex_);
        open_ = false;
        done_.wait(lock, [this] { return helpersBusy_ == 0; });
        task_ = nullptr;
        return true;
    }

private:
    void work(const std::function<void(int)>& task, int count)
    {
        for (int index = next_.fetch_add(1, std::memory_order_relaxed); index < count;
             index = next_.fetch_add(1, std::memory_order_relaxed)) {
            task(index);
        }
    }

    void workerLoop()
    {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            if (!open_ || helpersJoined_ >= helpersWanted_) continue;
            ++helpersJoined_;
            ++helpersBusy_;
            const auto* task = task_;
            const int count = count_;
            lock.unlock();
            work(*task, count);
            lock.lock();
            if (--helpersBusy_ == 0) done_.notify_all();
        }
    }

    std::mutex callMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int helpersWanted_ = 0;
    int helpersJoined_ = 0;
    int helpersBusy_ = 0;
    bool open_ = false;
    bool stopping_ = false;
    std::uint64_t generation_ = 0;
};

Pool& sharedPool()
{
    static Pool pool(hardwareThreadCount() - 1);
    return pool;
}

}  // namespace

int hardwareThreadCount()
{
    // Asked once: the C library reads it from /sys on every call, which costs as much as drawing a
    // small image.
    static const int count = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return count;
}

void parallelFor(int count, int threads, const std::function<void(int)>& task)
{
    if (count <= 0) return;
    const int helpers = std::min({threads - 1, count - 1, hardwareThreadCount() - 1});
    if (helpers > 0 && sharedPool().tryRun(count, helpers, task)) return;
    for (int index = 0; index < count; ++index) task(index);
}

}  // namespace hb::render::detail
