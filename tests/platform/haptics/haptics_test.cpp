/*
 * Checks that play sends each feedback to the recorder of the innermost live ScopedPlayer, or to
 * the shared deviceRecorder when none is live. It also checks that a Recorder keeps the order of
 * requests, counts them per kind and in total, and loses none when called from several threads.
 */
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace hb::haptics {
namespace {

TEST(Haptics, PlayingRecordsEachRequestInOrder)
{
    Recorder recorder;
    const ScopedPlayer scope(recorder);
    play(Feedback::lightImpact);
    play(Feedback::errorNotification);
    play(Feedback::lightImpact);
    play(Feedback::successNotification);

    EXPECT_EQ(recorder.history(), (std::vector<Feedback>{Feedback::lightImpact, Feedback::errorNotification,
                                                         Feedback::lightImpact, Feedback::successNotification}));
    EXPECT_EQ(recorder.count(Feedback::lightImpact), 2u);
    EXPECT_EQ(recorder.count(Feedback::successNotification), 1u);
    EXPECT_EQ(recorder.count(Feedback::errorNotification), 1u);
    recorder.clear();
    EXPECT_EQ(recorder.totalCount(), 0u);
}

TEST(Haptics, WithoutAScopeTheDeviceRecorderHearsIt)
{
    Recorder &device = deviceRecorder();
    // deviceRecorder is shared by every test in the process, so only the change from this baseline
    // is checked.
    const std::size_t before = device.count(Feedback::successNotification);
    play(Feedback::successNotification);
    EXPECT_EQ(device.count(Feedback::successNotification), before + 1);
}

TEST(Haptics, ScopesNestAndRestore)
{
    Recorder outer;
    Recorder inner;
    {
        const ScopedPlayer outerScope(outer);
        {
            const ScopedPlayer innerScope(inner);
            play(Feedback::lightImpact);
        }
        play(Feedback::errorNotification);
    }
    // The baseline is taken after both scopes have ended, so the one play below must land on the
    // device recorder.
    const std::size_t deviceBefore = deviceRecorder().totalCount();
    play(Feedback::lightImpact);
    EXPECT_EQ(inner.history(), std::vector<Feedback>{Feedback::lightImpact});
    EXPECT_EQ(outer.history(), std::vector<Feedback>{Feedback::errorNotification});
    EXPECT_EQ(deviceRecorder().totalCount(), deviceBefore + 1);
}

TEST(Haptics, RecordingFromManyThreadsLosesNothing)
{
    Recorder recorder;
    const ScopedPlayer scope(recorder);
    std::vector<std::thread> threads;
    // Four threads of 250 plays each make 1000 requests; the count matches only if the recorder
    // keeps every concurrent call.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 250; ++i) {
                play(Feedback::lightImpact);
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(recorder.count(Feedback::lightImpact), 1000u);
}

}  // namespace
}  // namespace hb::haptics
