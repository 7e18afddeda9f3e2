/*
 * Checks that post and postAfter hand work to the Qt main thread's event loop. Work never runs
 * inside the posting call, and it runs in posting order on the application's thread, even when
 * posted from other threads. Delayed work waits at least its delay, and work tied to a QObject
 * context is dropped once that context is destroyed. One QCoreApplication serves the whole suite,
 * and runUntil pumps its events, so each test posts first and then turns the loop until its
 * results arrive.
 */
#include "platform/dispatch/main_queue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace hb::dispatch {
namespace {

using namespace std::chrono_literals;

class MainQueueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // argc and argv are static because QCoreApplication requires the data they refer to to
        // stay valid for as long as the application object lives.
        static int argc = 1;
        static char name[] = "dispatch_tests";
        static char *argv[] = {name, nullptr};
        // One application for the whole suite, since Qt allows a single QCoreApplication per
        // process.
        m_application = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete m_application;
        m_application = nullptr;
    }

    // Turns the event loop until `done` holds; false if it never did within five seconds.
    template <typename Predicate>
    static bool runUntil(Predicate done)
    {
        const QDeadlineTimer deadline(5s);
        while (!done()) {
            if (deadline.hasExpired()) {
                return false;
            }
            // Each turn handles pending events for at most 10 ms, so the predicate and the
            // deadline are checked again often.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    static inline QCoreApplication *m_application = nullptr;
};

TEST_F(MainQueueTest, PostedWorkRunsLaterInOrder)
{
    std::vector<int> ran;
    post([&] { ran.push_back(1); });
    post([&] { ran.push_back(2); });
    post([&] { ran.push_back(3); });
    EXPECT_TRUE(ran.empty());  // never synchronously, even from the main thread
    ASSERT_TRUE(runUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainQueueTest, WorkFromOtherThreadsRunsOnTheMainThread)
{
    constexpr int threadCount = 4;
    std::mutex mutex;
    std::vector<QThread *> ranOn;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // Each thread posts one immediate and one delayed piece, so four threads must produce
        // eight entries.
        threads.emplace_back([&] {
            post([&] {
                const std::lock_guard lock(mutex);
                ranOn.push_back(QThread::currentThread());
            });
            postAfter(5ms, [&] {
                const std::lock_guard lock(mutex);
                ranOn.push_back(QThread::currentThread());
            });
        });
    }
    for (std::thread &thread : threads) {
        // The posters have all ended before the loop turns, so their work must already be queued
        // and must not depend on the posting threads still being alive.
        thread.join();
    }
    ASSERT_TRUE(runUntil([&] {
        // ranOn is read under the mutex, so the check stays well defined even if some work ran on
        // another thread.
        const std::lock_guard lock(mutex);
        return ranOn.size() == 2 * threadCount;
    }));
    for (QThread *thread : ranOn) {
        EXPECT_EQ(thread, m_application->thread());
    }
}

TEST_F(MainQueueTest, DelayedWorkWaitsAtLeastItsDelay)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<std::pair<int, qint64>> ran;
    // Delays far apart, so that a loaded machine, which may start the other thread's timer late,
    // cannot swap their order.
    postAfter(600ms, [&] { ran.emplace_back(600, clock.elapsed()); });
    postAfter(20ms, [&] { ran.emplace_back(20, clock.elapsed()); });
    // This thread ends right after posting, yet its 300 ms timer must still fire on the main
    // thread.
    std::thread([&] { postAfter(300ms, [&] { ran.emplace_back(300, clock.elapsed()); }); }).join();

    ASSERT_TRUE(runUntil([&] { return ran.size() == 3; }));
    // Pieces run in order of expiry, 20, 300, 600, not in posting order, 600, 20, 300.
    EXPECT_EQ(ran[0].first, 20);
    EXPECT_EQ(ran[1].first, 300);
    EXPECT_EQ(ran[2].first, 600);
    for (const auto &[delay, elapsed] : ran) {
        // The clock started before the first post, so a piece that waited its full delay shows at
        // least that many milliseconds, for example 300 or more for the third.
        EXPECT_GE(elapsed, delay) << "ran before its delay";
    }
}

TEST_F(MainQueueTest, WorkIsDroppedWithItsContext)
{
    int ran = 0;
    auto context = std::make_unique<QObject>();
    post(context.get(), [&] { ++ran; });
    postAfter(5ms, context.get(), [&] { ++ran; });
    std::thread([&] { postAfter(5ms, context.get(), [&] { ++ran; }); }).join();
    // The context dies before the loop turns, so the immediate piece, the delayed piece and the
    // piece posted from another thread must all be dropped.
    context.reset();

    auto survivor = std::make_unique<QObject>();
    bool survivorRan = false;
    // At 30 ms the survivor outlasts the 5 ms delays, so once it has run, the dropped pieces would
    // already have run had they been kept.
    postAfter(30ms, survivor.get(), [&] { survivorRan = true; });
    ASSERT_TRUE(runUntil([&] { return survivorRan; }));
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace hb::dispatch
