#include "drawing/render/detail/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace hb::render::detail {
namespace {

// Runs one job and checks that every index ran exactly once before the call returned.
void expectEachIndexOnce(int count, int threads, int slowIndex = -1)
{
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    parallelFor(count, threads, [&](int index) {
        if (index == slowIndex)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        runs[static_cast<std::size_t>(index)].fetch_add(1, std::memory_order_relaxed);
    });
    for (int index = 0; index < count; ++index) {
        ASSERT_EQ(runs[static_cast<std::size_t>(index)].load(), 1)
            << "index " << index << " of " << count << " on " << threads << " threads";
    }
}

// Jobs back to back reach workers that are still awake; joining and closing race on every one.
TEST(ThreadPool, EveryIndexRunsOnceBeforeTheCallReturns)
{
    const int cores = hardwareThreadCount();
    for (const int threads : {1, 2, 3, cores, cores + 5}) {
        for (const int count : {0, 1, 2, 3, 7, 8, 31, 32, 33, 1000}) {
            for (int round = 0; round < 50; ++round)
                expectEachIndexOnce(count, threads);
        }
    }
}

// The caller waits for a helper still running a long index, not only for the indices it ran.
TEST(ThreadPool, WaitsForAHelpersLongIndex)
{
    for (int round = 0; round < 10; ++round) {
        for (const int slow : {0, 5, 31})
            expectEachIndexOnce(32, hardwareThreadCount(), slow);
    }
}

// Workers that went to sleep are woken (or their share is taken by others) and jobs still finish.
TEST(ThreadPool, JobsAfterTheWorkersSleep)
{
    for (int round = 0; round < 5; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        expectEachIndexOnce(64, hardwareThreadCount());
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        wakeWorkers();
        expectEachIndexOnce(64, hardwareThreadCount());
    }
}

// Calls from several threads at once: one gets the workers, the others run alone, all complete.
TEST(ThreadPool, ConcurrentCallsEachRunEveryIndexOnce)
{
    std::vector<std::thread> callers;
    std::atomic<int> failures{0};
    for (int caller = 0; caller < 4; ++caller) {
        callers.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                std::vector<std::atomic<int>> runs(100);
                parallelFor(100, hardwareThreadCount(), [&](int index) {
                    runs[static_cast<std::size_t>(index)].fetch_add(1, std::memory_order_relaxed);
                });
                for (const auto &run : runs) {
                    if (run.load() != 1)
                        failures.fetch_add(1);
                }
            }
        });
    }
    for (auto &caller : callers)
        caller.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace hb::render::detail
