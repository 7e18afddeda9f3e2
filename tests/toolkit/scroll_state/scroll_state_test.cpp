/*
 * Drives ScrollStateMonitor with a ManualTimeline, so simulated time moves only when a test
 * advances it and scheduled checks fire only then. Recorder stamps each scrollingChanged emission
 * with the timeline's time, which lets the tests measure when the flag rose and fell. The cases
 * cover the ignored first two reports, the window in which the flag falls, repeated bursts, checks
 * left pending when the monitor is destroyed, and reports made from another thread.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <memory>
#include <vector>

#include "toolkit/scroll_state/scroll_state_monitor.h"
#include "toolkit/scroll_state/timeline.h"

namespace {

using namespace std::chrono_literals;
using hb::scroll_state::ManualTimeline;
using hb::scroll_state::ScrollStateMonitor;

// Built once per process and never deleted. QCoreApplication keeps argc and argv by reference, so
// they are static too. Only the threading test calls it, because it needs an event loop to deliver
// the queued change.
QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "scroll_state_tests";
    static char *argv[] = {name, nullptr};
    static auto *instance = new QCoreApplication(argc, argv);
    return *instance;
}

// Records every change of the flag with the (simulated) time it happened.
struct Recorder {
    explicit Recorder(ScrollStateMonitor &monitor, ManualTimeline &timeline)
    {
        // Uses the timeline's simulated time at the moment the signal arrives.
        QObject::connect(&monitor, &ScrollStateMonitor::scrollingChanged, [this, &timeline](bool scrolling) {
            changes.push_back({scrolling, timeline.now()});
        });
    }
    struct Change {
        bool scrolling;
        hb::scroll_state::TimePoint at;
    };
    std::vector<Change> changes;
};

TEST(ScrollStateMonitor, TheFirstTwoReportsAreIgnored)
{
    ManualTimeline timeline;
    ScrollStateMonitor monitor(timeline);
    Recorder recorder(monitor, timeline);

    monitor.report();
    timeline.advance(10ms);
    monitor.report();
    EXPECT_FALSE(monitor.isScrolling()) << "two reports are the initial layout";
    timeline.advance(1s);
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_EQ(timeline.pendingCount(), 0U) << "ignored reports schedule no check";

    monitor.report();
    EXPECT_TRUE(monitor.isScrolling()) << "the third report is movement";
    ASSERT_EQ(recorder.changes.size(), 1U);
    EXPECT_TRUE(recorder.changes[0].scrolling);
}

// Whatever the rhythm of the reports, the flag is true from the first counted report until
// 0.1 to 0.15 s after the last one, and changes exactly twice.
TEST(ScrollStateMonitor, FallsBetweenAHundredAndAHundredFiftyMillisecondsAfterTheLastReport)
{
    // Intervals lie just below and above 100 and 150 ms.
    const std::chrono::milliseconds intervals[] = {1ms, 16ms, 40ms, 99ms, 101ms, 149ms};
    for (const auto interval : intervals) {
        ManualTimeline timeline;
        ScrollStateMonitor monitor(timeline);
        Recorder recorder(monitor, timeline);
        monitor.report();
        monitor.report();

        const auto start = timeline.now();
        for (auto elapsed = 0ms; elapsed < 1s; elapsed += interval) {
            monitor.report();
            EXPECT_TRUE(monitor.isScrolling()) << interval.count() << " ms apart, at " << elapsed.count();
            timeline.advance(interval);
        }
        // Reports fall at multiples of the interval below 1 s. With 149 ms, for example, (999 /
        // 149) = 6 gives a last report 894 ms after start.
        const auto lastReport = start + ((1s - 1ms) / interval) * interval;
        // Long enough for every pending check to come due.
        timeline.advance(1s);

        ASSERT_EQ(recorder.changes.size(), 2U) << interval.count() << " ms apart";
        EXPECT_TRUE(recorder.changes[0].scrolling);
        EXPECT_EQ(recorder.changes[0].at, start);
        EXPECT_FALSE(recorder.changes[1].scrolling);
        const auto fall = recorder.changes[1].at - lastReport;
        EXPECT_GT(fall, 100ms) << interval.count() << " ms apart";
        EXPECT_LE(fall, 150ms) << interval.count() << " ms apart";
    }
}

// A pause longer than the idle time between two bursts gives two rises and two falls.
TEST(ScrollStateMonitor, EachBurstRisesAndFallsAgain)
{
    ManualTimeline timeline;
    ScrollStateMonitor monitor(timeline);
    Recorder recorder(monitor, timeline);
    monitor.report();
    monitor.report();

    // The first counted report. When 200 ms have passed, more than the 150 ms limit, the flag has
    // already fallen.
    monitor.report();
    timeline.advance(200ms);
    EXPECT_FALSE(monitor.isScrolling());
    monitor.report();
    EXPECT_TRUE(monitor.isScrolling()) << "after the first two, every report counts";
    timeline.advance(120ms);
    EXPECT_TRUE(monitor.isScrolling()) << "the check comes 0.15 s after the report";
    timeline.advance(30ms);
    EXPECT_FALSE(monitor.isScrolling());
    // One rise and one fall for each of the two bursts.
    ASSERT_EQ(recorder.changes.size(), 4U);
}

// A check that falls due after the monitor is gone does nothing.
TEST(ScrollStateMonitor, PendingChecksDieWithTheMonitor)
{
    ManualTimeline timeline;
    auto monitor = std::make_unique<ScrollStateMonitor>(timeline);
    for (int report = 0; report < 5; ++report) {
        monitor->report();
    }
    // Destroyed while checks are still scheduled on the timeline. None may remain once their time
    // has passed.
    monitor.reset();
    timeline.advance(1s);
    EXPECT_EQ(timeline.pendingCount(), 0U);
}

// Reports from a worker thread change the flag on the monitor's own thread.
TEST(ScrollStateMonitor, ChangesAreDeliveredOnTheMonitorsThread)
{
    application();
    ManualTimeline timeline;
    ScrollStateMonitor monitor(timeline);
    QThread *deliveredOn = nullptr;
    // Passing the monitor as the context object makes the lambda run on the monitor's thread.
    QObject::connect(&monitor, &ScrollStateMonitor::scrollingChanged, &monitor,
                     [&deliveredOn](bool) { deliveredOn = QThread::currentThread(); });

    // Three reports: the third is the first counted one, so the flag should rise.
    std::unique_ptr<QThread> worker(QThread::create([&monitor] {
        for (int report = 0; report < 3; ++report) {
            monitor.report();
        }
    }));
    worker->start();
    worker->wait();
    EXPECT_FALSE(monitor.isScrolling()) << "nothing changes before the main thread runs";
    // Runs the queued change on the main thread.
    QCoreApplication::processEvents();
    EXPECT_TRUE(monitor.isScrolling());
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

}  // namespace
