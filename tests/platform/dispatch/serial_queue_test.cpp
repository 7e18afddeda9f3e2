#include "platform/dispatch/serial_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace hb::dispatch {
namespace {

// Posts from several threads at once: each thread's work runs in its order, one piece at a time,
// on the queue's thread, and drain() returns only when all of it has run.
TEST(SerialQueue, RunsWorkOneAtATimeInPostingOrderOnItsThread)
{
    SerialQueue queue;
    constexpr int threadCount = 4;
    constexpr int postsPerThread = 500;
    std::vector<std::vector<int>> seen(threadCount);  // touched on the queue only
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> elsewhere{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < threadCount; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < postsPerThread; ++i) {
                queue.post([&, t, i] {
                    if (running.fetch_add(1) != 0) {
                        overlapped = true;
                    }
                    if (!queue.isCurrent()) {
                        elsewhere = true;
                    }
                    seen[static_cast<std::size_t>(t)].push_back(i);
                    running.fetch_sub(1);
                });
            }
        });
    }
    for (std::thread &poster : posters) {
        poster.join();
    }
    queue.drain();
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(elsewhere);
    EXPECT_FALSE(queue.isCurrent());
    for (const std::vector<int> &values : seen) {
        ASSERT_EQ(values.size(), static_cast<std::size_t>(postsPerThread));
        for (int i = 0; i < postsPerThread; ++i) {
            EXPECT_EQ(values[static_cast<std::size_t>(i)], i);
        }
    }
}

// Work that is posted is finished, even when the queue ends while it is still waiting; work posted
// by work runs too.
TEST(SerialQueue, EndingRunsEverythingAlreadyPosted)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<int> order;
    {
        SerialQueue queue;
        queue.post([released] { released.wait(); });
        for (int i = 0; i < 5; ++i) {
            queue.post([&order, &queue, i] {
                order.push_back(i);
                if (i == 4) {
                    queue.post([&order] { order.push_back(99); });
                }
            });
        }
        release.set_value();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 99}));
}

}  // namespace
}  // namespace hb::dispatch
