/*
 * Drives OverlayQueue through timed scenarios on a ManualClock and compares a text log of its show
 * and dismiss callbacks with an expected sequence. Every scenario uses the same limits: three on
 * screen, 0.5 s between one leaving and the next appearing, and dismissal after 2 s. run replays
 * each step at its time, then lets a minute pass so that all pending timers fire before the log is
 * read.
 */
#include "toolkit/overlay/overlay_queue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace hb::overlay {
namespace {

using namespace std::chrono_literals;

// One step of a scenario: at `at` milliseconds, ask for `id` or dismiss it (a tap).
struct Step {
    int at;
    // showNeverDismissed requests with AutoDismiss::never(), so only a tap removes that view.
    enum { show, tap, showNeverDismissed } what;
    OverlayQueue::Id id;
};

struct Scenario {
    const char *name;
    std::vector<Step> steps;
    // What the container did, as "time+id" (shown) and "time-id" (dismissed), in order.
    const char *expected;
};

std::string run(const Scenario &scenario)
{
    ManualClock clock;
    std::ostringstream log;
    // The first callback logs a shown view as time+id and the second logs a dismissal as time-id,
    // both using the clock's current milliseconds.
    OverlayQueue queue({3, 500ms, AutoDismiss::afterDelay(2000ms)}, clock,
                       {[&](OverlayQueue::Id id) { log << clock.now().count() << '+' << id << ' '; },
                        [&](OverlayQueue::Id id) { log << clock.now().count() << '-' << id << ' '; }});
    for (const Step &step : scenario.steps) {
        // Advances by the gap between now and the step's time. Steps are listed in time order, so
        // the gap is zero or more.
        clock.advance(std::chrono::milliseconds(step.at) - clock.now());
        switch (step.what) {
        case Step::show:
            queue.request(step.id);
            break;
        case Step::showNeverDismissed:
            queue.request(step.id, AutoDismiss::never());
            break;
        case Step::tap:
            queue.dismiss(step.id);
            break;
        }
    }
    // A minute outlasts every 2 s dismissal and 0.5 s wait in these scenarios, so the log is
    // complete.
    clock.advance(60s);
    std::string text = log.str();
    if (!text.empty()) {
        // Drops the space after the last entry. An empty log stays empty.
        text.pop_back();
    }
    return text;
}

TEST(OverlayQueue, ShowsWaitsAndDismissesOnTheClock)
{
    const Scenario scenarios[] = {
        {"three at once, the fourth 0.5 s after the first leaves",
         {{0, Step::show, 1}, {0, Step::show, 2}, {0, Step::show, 3}, {0, Step::show, 4}},
         "0+1 0+2 0+3 2000-1 2000-2 2000-3 2500+4 4500-4"},
        {"quick requests each leave 2 s after they came",
         {{0, Step::show, 1}, {300, Step::show, 2}, {600, Step::show, 3}, {900, Step::show, 4}},
         "0+1 300+2 600+3 2000-1 2300-2 2500+4 2600-3 4500-4"},
        {"a tapped toast leaves at once, the others keep their time",
         {{0, Step::show, 1}, {0, Step::show, 2}, {700, Step::tap, 1}},
         "0+1 0+2 700-1 2000-2"},
        {"a tap makes room for the waiting one",
         {{0, Step::show, 1}, {0, Step::show, 2}, {0, Step::show, 3}, {0, Step::show, 4}, {1000, Step::tap, 2}},
         "0+1 0+2 0+3 1000-2 1500+4 2000-1 2000-3 3500-4"},
        {"one moved at a time, each 0.5 s after the one before",
         {{0, Step::show, 1},
          {0, Step::show, 2},
          {0, Step::show, 3},
          {0, Step::show, 4},
          {0, Step::show, 5},
          {0, Step::show, 6}},
         "0+1 0+2 0+3 2000-1 2000-2 2000-3 2500+4 3000+5 3500+6 4500-4 5000-5 5500-6"},
        {"with room but a line waiting, a new request joins the line",
         {{0, Step::show, 1}, {0, Step::show, 2}, {0, Step::show, 3}, {0, Step::show, 4}, {2100, Step::show, 5}},
         "0+1 0+2 0+3 2000-1 2000-2 2000-3 2500+4 3000+5 4500-4 5000-5"},
        {"tapping one already gone does nothing",
         {{0, Step::show, 1}, {2500, Step::tap, 1}, {2500, Step::tap, 9}},
         "0+1 2000-1"},
        {"a waiting request that is dismissed is never shown",
         {{0, Step::show, 1}, {0, Step::show, 2}, {0, Step::show, 3}, {0, Step::show, 4}, {100, Step::tap, 4}},
         "0+1 0+2 0+3 2000-1 2000-2 2000-3"},
        {"a toast of its own that never leaves on its own",
         {{0, Step::showNeverDismissed, 1}, {5000, Step::tap, 1}},
         "0+1 5000-1"},
    };
    // In the second scenario, 4 waits for a place. When 1 leaves at 2000, 4 appears at 2500 and
    // leaves at 4500. Meanwhile 2 and 3 leave 2 s after being shown at 300 and 600.
    for (const Scenario &scenario : scenarios) {
        EXPECT_EQ(run(scenario), scenario.expected) << scenario.name;
    }
}

TEST(OverlayQueue, WorkStillOnTheClockDoesNothingOnceTheQueueIsGone)
{
    ManualClock clock;
    int events = 0;
    {
        // With one place, 1 is shown (one event) and 2 waits. Once the queue is destroyed, the
        // timers still on the clock must not run its callbacks.
        OverlayQueue queue({1, 500ms, AutoDismiss::afterDelay(2000ms)}, clock,
                           {[&](OverlayQueue::Id) { ++events; }, [&](OverlayQueue::Id) { ++events; }});
        queue.request(1);
        queue.request(2);
    }
    EXPECT_EQ(events, 1);
    clock.advance(10s);
    EXPECT_EQ(events, 1);
}

}  // namespace
}  // namespace hb::overlay
