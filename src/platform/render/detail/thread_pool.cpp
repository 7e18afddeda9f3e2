/*
 * parallelFor runs task(index) for every index below count, on the calling thread plus up to
 * count-1 helpers from one shared pool of hardwareThreadCount()-1 workers. Threads claim indices
 * one at a time from a shared atomic counter. Only one call uses the pool at a time; a call made
 * while it is busy runs all its indices on its own thread. Between jobs a worker polls generation_
 * for a short while before it sleeps on the condition variable: each job bumps generation_, and
 * wakeWorkers bumps alarms_ to start such a polling window ahead of work. tryRun returns only
 * after every worker that joined has finished, so the task and what it captures outlive every use.
 */
#include "platform/render/detail/thread_pool.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace hb::render::detail {
namespace {

using Clock = std::chrono::steady_clock;

// How long a worker stays awake looking for work before it sleeps again: after finishing a job
// (images drawn one after another, as when a grid of cards scrolls in), and after wakeWorkers.
// Short enough that an idle app spends next to nothing on it.
constexpr auto kAwakeAfterJob = std::chrono::microseconds(100);
constexpr auto kAwakeAfterAlarm = std::chrono::microseconds(300);

class Pool {
public:
    explicit Pool(int workerCount)
    {
        workers_.reserve(static_cast<std::size_t>(workerCount));
        // The threads start in the body, when every member already has its initial value.
        for (int index = 0; index < workerCount; ++index) workers_.emplace_back([this] { workerLoop(); });
    }

    ~Pool()
    {
        {
            std::lock_guard lock(mutex_);
            // Set under mutex_ so that a worker between its predicate check and its wait cannot
            // miss the notify_all below.
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& worker : workers_) worker.join();
    }

    void alarm()
    {
        {
            std::lock_guard lock(mutex_);
            ++alarms_;
        }
        wake_.notify_all();
    }

    // False when the pool is busy with another call.
    bool tryRun(int count, int helpers, const std::function<void(int)>& task)
    {
        // A second call, from another thread or from inside a running task, gets false and its
        // caller runs the loop alone.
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
            generation_.fetch_add(1, std::memory_order_release);
        }
        wake_.notify_all();
        // The caller claims indices too, so the job finishes even if no worker joins it.
        work(task, count);
        std::unique_lock lock(mutex_);
        // By now every index has been claimed, so a worker waking late must not join; the wait
        // then lets each helper that did join finish its last task(index) before the caller's task
        // goes out of scope.
        open_ = false;
        done_.wait(lock, [this] { return helpersBusy_ == 0; });
        task_ = nullptr;
        return true;
    }

private:
    void work(const std::function<void(int)>& task, int count)
    {
        // Each fetch_add hands out a distinct index. With count 3, the claims 0, 1 and 2 run, and
        // every later claim returns 3 or more and ends that thread's loop.
        for (int index = next_.fetch_add(1, std::memory_order_relaxed); index < count;
             index = next_.fetch_add(1, std::memory_order_relaxed)) {
            task(index);
        }
    }

    // Polls for a new job without sleeping until `until`; true when one came.
    bool awaitAwake(std::uint64_t seen, Clock::time_point until)
    {
        while (true) {
            // The clock and the stop flag are read only once per 64 polls.
            for (int spin = 0; spin < 64; ++spin) {
                if (generation_.load(std::memory_order_acquire) != seen) return true;
                _mm_pause();
            }
            if (stopping_.load(std::memory_order_relaxed) || Clock::now() >= until) return false;
        }
    }

    void workerLoop()
    {
        std::uint64_t seen = 0;
        std::uint64_t alarmsSeen = 0;
        auto awakeUntil = Clock::now();
        while (true) {
            // On the first pass awakeUntil is already past, so the worker goes straight to the
            // blocking wait.
            awaitAwake(seen, awakeUntil);
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] {
                return stopping_.load(std::memory_order_relaxed) ||
                       generation_.load(std::memory_order_relaxed) != seen || alarms_ != alarmsSeen;
            });
            if (stopping_.load(std::memory_order_relaxed)) return;
            // An alarm with no new job only opens a polling window and goes back to polling.
            if (alarms_ != alarmsSeen && generation_.load(std::memory_order_relaxed) == seen) {
                alarmsSeen = alarms_;
                awakeUntil = Clock::now() + kAwakeAfterAlarm;
                continue;
            }
            // Both are recorded, so neither this alarm nor this job wakes the worker again.
            alarmsSeen = alarms_;
            seen = generation_.load(std::memory_order_relaxed);
            // A closed job, or one that already has as many helpers as asked for, is skipped.
            if (!open_ || helpersJoined_ >= helpersWanted_) continue;
            ++helpersJoined_;
            ++helpersBusy_;
            // Read under the lock. They stay valid while helpersBusy_ counts this worker, because
            // tryRun does not return or start another job until it reaches zero.
            const auto* task = task_;
            const int count = count_;
            lock.unlock();
            work(*task, count);
            lock.lock();
            // The last joined helper to finish wakes the caller waiting in tryRun.
            if (--helpersBusy_ == 0) done_.notify_all();
            awakeUntil = Clock::now() + kAwakeAfterJob;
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
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> generation_{0};
    std::uint64_t alarms_ = 0;
};

Pool& sharedPool()
{
    // Made on first use. On a one-processor machine it has no workers, and neither wakeWorkers nor
    // parallelFor reaches it.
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

void wakeWorkers()
{
    if (hardwareThreadCount() > 1) sharedPool().alarm();
}

void parallelFor(int count, int threads, const std::function<void(int)>& task)
{
    if (count <= 0) return;
    // With count 10, threads 4 and 8 hardware threads: min(3, 9, 7) gives 3 helpers, so four
    // threads in all.
    const int helpers = std::min({threads - 1, count - 1, hardwareThreadCount() - 1});
    if (helpers > 0 && sharedPool().tryRun(count, helpers, task)) return;
    // Reached when no helper is wanted or the pool is busy.
    for (int index = 0; index < count; ++index) task(index);
}

}  // namespace hb::render::detail
