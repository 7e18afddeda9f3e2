#include "drawing/render/detail/thread_pool.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace hb::render::detail {
namespace {

using Clock = std::chrono::steady_clock;

// Tells the processor that this thread spins, so that it lends the core to its sibling meanwhile.
inline void spinPause()
{
#if defined(__x86_64__)
    _mm_pause();
#endif
}

// How long a worker stays awake looking for work before it sleeps again: after finishing a job
// (images drawn one after another, as when a grid of cards scrolls in), and after wakeWorkers.
// Short enough that an idle app spends next to nothing on it.
constexpr auto kAwakeAfterJob = std::chrono::microseconds(100);
constexpr auto kAwakeAfterAlarm = std::chrono::microseconds(300);

// Waking a thread that sleeps on a futex takes tens of microseconds on a virtual machine, as much
// as drawing a small image: the caller polls for its helpers' last indices for this many pauses
// (well over any one index's work) before it sleeps.
constexpr int kCallerPolls = 1 << 16;

// The job's state in one word, so that joining and closing need no lock: the generation (which
// job), whether helpers may still join it, and how many helpers are running indices of it.
constexpr std::uint64_t kOpen = std::uint64_t{1} << 32;
constexpr std::uint64_t kBusyMask = kOpen - 1;
constexpr int kGenerationShift = 33;

std::uint64_t generationOf(std::uint64_t state) { return state >> kGenerationShift; }

// The indices one participant starts with. Each participant takes its own run of indices first, and
// a participant is the same thread from call to call, so a caller that draws the same image again
// finds each band of rows written by the core that holds it in cache: moving cache lines between
// cores costs more than writing them. Whoever runs out takes what is left of the others' runs.
struct alignas(64) Share {
    std::atomic<int> next{0};
    int end = 0;
};

class Pool {
public:
    explicit Pool(int workerCount) : m_shares(static_cast<std::size_t>(workerCount) + 1)
    {
        m_workers.reserve(static_cast<std::size_t>(workerCount));
        for (int index = 0; index < workerCount; ++index) {
            m_workers.emplace_back([this, index] { workerLoop(index + 1); });
        }
    }

    ~Pool()
    {
        m_stopping.store(true);
        m_bell.fetch_add(1);
        m_bell.notify_all();
        for (auto &worker : m_workers)
            worker.join();
    }

    void alarm()
    {
        m_alarms.fetch_add(1);
        notifySleepers();
    }

    // False when the pool is busy with another call.
    bool tryRun(int count, int helpers, const std::function<void(int)> &task)
    {
        std::unique_lock callLock(m_callMutex, std::try_to_lock);
        if (!callLock.owns_lock())
            return false;
        const int participants = helpers + 1;
        for (int slot = 0; slot < participants; ++slot) {
            auto &share = m_shares[static_cast<std::size_t>(slot)];
            share.next.store(count * slot / participants, std::memory_order_relaxed);
            share.end = count * (slot + 1) / participants;
        }
        m_task = &task;
        m_participants = participants;
        const std::uint64_t generation = generationOf(m_state.load(std::memory_order_relaxed)) + 1;
        m_state.store((generation << kGenerationShift) | kOpen);
        notifySleepers();

        work(0);
        // No helper joins from here on; wait for those running an index.
        std::uint64_t state = m_state.fetch_and(~kOpen, std::memory_order_acq_rel) & ~kOpen;
        for (int poll = 0; (state & kBusyMask) != 0; ++poll) {
            if (poll < kCallerPolls) {
                spinPause();
            } else {
                std::this_thread::yield();
            }
            state = m_state.load(std::memory_order_acquire);
        }
        m_task = nullptr;
        return true;
    }

private:
    // Wakes one sleeping worker, which wakes the others: each wake-up costs the thread that makes
    // it several microseconds on a virtual machine, and the caller has drawing to do. Sequentially
    // consistent with the sleepers' count and the job's state: either a worker going to sleep sees
    // the change, or this sees the sleeper and rings.
    void notifySleepers()
    {
        m_bell.fetch_add(1);
        if (m_sleepers.load() > 0)
            m_bell.notify_one();
    }

    // Runs this participant's own indices, then what is left of the others'.
    void work(int slot)
    {
        const auto &task = *m_task;
        for (int offset = 0; offset < m_participants; ++offset) {
            auto &share = m_shares[static_cast<std::size_t>((slot + offset) % m_participants)];
            for (int index = share.next.fetch_add(1, std::memory_order_relaxed); index < share.end;
                 index = share.next.fetch_add(1, std::memory_order_relaxed)) {
                task(index);
            }
        }
    }

    // Joins job `generation` as participant `slot` if it is still open and wants this many helpers.
    void join(std::uint64_t generation, int slot)
    {
        std::uint64_t state = m_state.load(std::memory_order_relaxed);
        do {
            if (generationOf(state) != generation || (state & kOpen) == 0)
                return;
        } while (
            !m_state.compare_exchange_weak(state, state + 1, std::memory_order_acquire, std::memory_order_relaxed));
        if (slot < m_participants)
            work(slot);
        m_state.fetch_sub(1, std::memory_order_release);
    }

    // Polls for a new job or alarm without sleeping until `until`; true when one came.
    bool awaitAwake(std::uint64_t generation, std::uint64_t alarms, Clock::time_point until) const
    {
        while (true) {
            for (int spin = 0; spin < 64; ++spin) {
                if (generationOf(m_state.load(std::memory_order_acquire)) != generation)
                    return true;
                spinPause();
            }
            if (m_alarms.load(std::memory_order_relaxed) != alarms)
                return true;
            if (m_stopping.load(std::memory_order_relaxed) || Clock::now() >= until)
                return false;
        }
    }

    void workerLoop(int slot)
    {
        std::uint64_t generation = 0;
        std::uint64_t alarms = 0;
        auto awakeUntil = Clock::now();
        while (!m_stopping.load(std::memory_order_relaxed)) {
            if (!awaitAwake(generation, alarms, awakeUntil)) {
                const std::uint32_t rung = m_bell.load();
                m_sleepers.fetch_add(1);
                if (!m_stopping.load() && generationOf(m_state.load()) == generation && m_alarms.load() == alarms) {
                    m_bell.wait(rung);
                }
                m_sleepers.fetch_sub(1);
                if (m_sleepers.load() > 0)
                    m_bell.notify_all();
            }
            const std::uint64_t now = generationOf(m_state.load(std::memory_order_acquire));
            const std::uint64_t alarmsNow = m_alarms.load(std::memory_order_relaxed);
            if (now != generation) {
                generation = now;
                join(generation, slot);
                awakeUntil = Clock::now() + kAwakeAfterJob;
            } else if (alarmsNow != alarms) {
                awakeUntil = Clock::now() + kAwakeAfterAlarm;
            }
            alarms = alarmsNow;
        }
    }

    std::mutex m_callMutex;
    std::vector<Share> m_shares;
    const std::function<void(int)> *m_task = nullptr;
    int m_participants = 0;
    alignas(64) std::atomic<std::uint64_t> m_state{0};
    alignas(64) std::atomic<std::uint64_t> m_alarms{0};
    std::atomic<int> m_sleepers{0};
    std::atomic<std::uint32_t> m_bell{0};  // changes whenever there is news for sleeping workers
    std::atomic<bool> m_stopping{false};
    std::vector<std::thread> m_workers;
};

Pool &sharedPool()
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

void wakeWorkers()
{
    if (hardwareThreadCount() > 1)
        sharedPool().alarm();
}

void parallelFor(int count, int threads, const std::function<void(int)> &task)
{
    if (count <= 0)
        return;
    const int helpers = std::min({threads - 1, count - 1, hardwareThreadCount() - 1});
    if (helpers > 0 && sharedPool().tryRun(count, helpers, task))
        return;
    for (int index = 0; index < count; ++index)
        task(index);
}

}  // namespace hb::render::detail
