/*
 * Tests the bundle lookups: infoValue returns an optional string for an Info key, and resource
 * returns optional bytes found by name and type. An unknown or empty key, a missing name or a
 * wrong type gives nullopt.
 */
#include "platform/bundle/bundle.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace hb::bundle {
namespace {

TEST(Bundle, InfoKeysCarryTheProjectVersionAndABuildNumber)
{
    // The short version string must equal the version passed to the test build as
    // HUEBLOOM_EXPECTED_VERSION.
    EXPECT_EQ(infoValue(QStringLiteral("CFBundleShortVersionString")), QStringLiteral(HUEBLOOM_EXPECTED_VERSION));

    const std::optional<QString> build = infoValue(QStringLiteral("CFBundleVersion"));
    ASSERT_TRUE(build.has_value());
    // The build number must be one or more digits and nothing else.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+$")).match(*build).hasMatch()) << build->toStdString();
}

TEST(Bundle, UnknownKeysAndResourcesGiveNoValue)
{
    EXPECT_EQ(infoValue(QStringLiteral("CFBundleIdentifierThatIsNotThere")), std::nullopt);
    EXPECT_EQ(infoValue(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(resource(QStringLiteral("missing"), QStringLiteral("json")), std::nullopt);
    // The type is part of the name: the Info keys are no text resource.
    EXPECT_EQ(resource(QStringLiteral("Info"), QStringLiteral("txt")), std::nullopt);
}

TEST(Bundle, ResourcesAreReadByNameAndType)
{
    const std::optional<QByteArray> info = resource(QStringLiteral("Info"), QStringLiteral("json"));
    ASSERT_TRUE(info.has_value());
    // Finding the resource is not enough: its bytes must parse as a JSON object.
    EXPECT_TRUE(QJsonDocument::fromJson(*info).isObject());

    // Files vendored under resources/bundle/ are bundle resources under their own names.
    const std::optional<QByteArray> analytics = resource(QStringLiteral("analytics"), QStringLiteral("json"));
    ASSERT_TRUE(analytics.has_value());
    EXPECT_TRUE(QJsonDocument::fromJson(*analytics).isObject());
}

}  // namespace
}  // namespace hb::bundle
