/*
 * Checks that requestTrackingAuthorization answers denied, with raw value 2, through a callback
 * run on a thread other than the caller's, and that advertisingIdentifier returns the all-zero
 * UUID.
 */
#include "platform/tracking/tracking.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace hb::tracking {
namespace {

TEST(Tracking, AnswersDeniedOnAnotherThread)
{
    // The promise carries both the status and the callback's thread id out of the callback. The 5
    // s wait makes a callback that never comes fail rather than hang.
    std::promise<std::pair<AuthorizationStatus, std::thread::id>> answer;
    auto answered = answer.get_future();
    requestTrackingAuthorization([&answer](AuthorizationStatus status) {
        answer.set_value({status, std::this_thread::get_id()});
    });
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const auto [status, thread] = answered.get();
    EXPECT_EQ(status, AuthorizationStatus::denied);
    EXPECT_EQ(rawValue(status), 2u);
    EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(Tracking, TheAdvertisingIdentifierIsTheNullUuid)
{
    const QString identifier = advertisingIdentifier();
    EXPECT_EQ(identifier, QStringLiteral("00000000-0000-0000-0000-000000000000"));
    EXPECT_TRUE(QUuid::fromString(identifier).isNull());
}

}  // namespace
}  // namespace hb::tracking
