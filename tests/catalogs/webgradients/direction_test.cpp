/*
 * Tests Direction, which turns a side or an angle in degrees into start and end points of a linear
 * gradient in the unit square. Sides give fixed points and report no angle. Degree angles give a
 * start on the circle of radius 0.5 centred at (0.5, 0.5), with the end opposite it. Those points
 * are checked against four-decimal figures, against equivalent angles and sides, and against exact
 * floating-point results.
 */
#include "catalogs/webgradients/direction.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using graphics::Point;

// Published to four decimals; a point within half a unit of the last decimal matches.
constexpr double fourDecimals = 0.00005;
// Angles that name the same line through different arithmetic agree to within a few ulps.
constexpr double floatingPointError = 1e-12;

// Tolerates each coordinate separately, not the distance between the two points.
void expectNear(Point actual, Point expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(Direction, SidesTakeFixedPoints)
{
    const struct {
        const char *name;
        Direction direction;
        Point start;
        Point end;
    } cases[] = {
        {"top: first colour at the bottom edge", Direction::top(), {0.5, 1}, {0.5, 0}},
        {"left", Direction::left(), {1, 0.5}, {0, 0.5}},
        {"right", Direction::right(), {0, 0.5}, {1, 0.5}},
        {"bottom", Direction::bottom(), {0.5, 0}, {0.5, 1}},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Side points are compared exactly, with no tolerance.
        EXPECT_EQ(testCase.direction.startPoint(), testCase.start);
        EXPECT_EQ(testCase.direction.endPoint(), testCase.end);
        EXPECT_FALSE(testCase.direction.angle().has_value());
    }
}

// The tabled points fit start = (0.5 + 0.5·cos a, 0.5 − 0.5·sin a). At 60 degrees, for example,
// 0.5 + 0.5·0.5 = 0.75 and 0.5 − 0.5·0.8660 ≈ 0.0670. Angle -225 shares 135's row because the two
// differ by a full turn.
TEST(Direction, PointsOfEveryAngleTheCatalogUses)
{
    const struct {
        double angle;
        Point start;
        Point end;
    } cases[] = {
        {15, {0.9830, 0.3706}, {0.0170, 0.6294}},
        {33, {0.9193, 0.2277}, {0.0807, 0.7723}},
        {45, {0.8536, 0.1464}, {0.1464, 0.8536}},
        {60, {0.75, 0.0670}, {0.25, 0.9330}},
        {120, {0.25, 0.0670}, {0.75, 0.9330}},
        {135, {0.1464, 0.1464}, {0.8536, 0.8536}},
        {180, {0, 0.5}, {1, 0.5}},
        {-20, {0.9698, 0.6710}, {0.0302, 0.3290}},
        {-60, {0.75, 0.9330}, {0.25, 0.0670}},
        {-225, {0.1464, 0.1464}, {0.8536, 0.8536}},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(::testing::Message() << "degree " << testCase.angle);
        const Direction direction = Direction::degree(testCase.angle);
        // angle() returns the value given, compared exactly.
        EXPECT_EQ(direction.angle(), testCase.angle);
        expectNear(direction.startPoint(), testCase.start, fourDecimals);
        expectNear(direction.endPoint(), testCase.end, fourDecimals);
    }
}

TEST(Direction, AnglesThatNameTheSameLineGiveTheSamePoints)
{
    const struct {
        const char *name;
        Direction angle;
        Point start;
        Point end;
    } cases[] = {
        {"-225 is 135 one turn back", Direction::degree(-225), Direction::degree(135).startPoint(),
         Direction::degree(135).endPoint()},
        {"90 runs like bottom", Direction::degree(90), Direction::bottom().startPoint(),
         Direction::bottom().endPoint()},
        {"0 runs like left", Direction::degree(0), Direction::left().startPoint(), Direction::left().endPoint()},
        {"180 runs like right", Direction::degree(180), Direction::right().startPoint(), Direction::right().endPoint()},
        {"270 runs like top", Direction::degree(270), Direction::top().startPoint(), Direction::top().endPoint()},
        {"the angle is not reduced, but 405 still lands on 45", Direction::degree(405),
         Direction::degree(45).startPoint(), Direction::degree(45).endPoint()},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Different arithmetic reaches these points, so agreement within 1e-12 is required rather
        // than equality.
        expectNear(testCase.angle.startPoint(), testCase.start, floatingPointError);
        expectNear(testCase.angle.endPoint(), testCase.end, floatingPointError);
    }
}

// The points are used as computed, not rounded onto the edges: renderers and the colour text see
// these exact values.
TEST(Direction, PointsKeepTheHairsOfFloatingPointArithmetic)
{
    const Direction halfTurn = Direction::degree(180);
    // sin of the double nearest pi is about 1.2e-16, not 0.
    EXPECT_LT(halfTurn.startPoint().y, 0.5);
    EXPECT_GT(halfTurn.endPoint().y, 0.5);
    // The x coordinates here are exact, 0 and 1, even though the y coordinates are not.
    EXPECT_EQ(halfTurn.startPoint().x, 0.0);
    EXPECT_EQ(halfTurn.endPoint().x, 1.0);

    // The end's x goes through cos(t + pi), not 1 - start.x; at 60 degrees the two differ.
    const Direction sixty = Direction::degree(60);
    EXPECT_EQ(sixty.startPoint().x, 0.75);
    // Just under 0.25, so computing end.x by mirroring start.x would fail this check.
    EXPECT_LT(sixty.endPoint().x, 0.25);
}

TEST(Direction, BothPointsLieOnOneDiameterOfTheInscribedCircle)
{
    // Steps of 7.5 are exact in binary, so the loop visits 97 angles from -360 to 360 without
    // drift.
    for (double angle = -360; angle <= 360; angle += 7.5) {
        SCOPED_TRACE(::testing::Message() << "degree " << angle);
        const Point start = Direction::degree(angle).startPoint();
        const Point end = Direction::degree(angle).endPoint();
        // A squared distance of 0.25 from the centre puts the start on the inscribed circle.
        // Coordinate sums of 1 put the end at its mirror image through (0.5, 0.5).
        EXPECT_NEAR((start.x - 0.5) * (start.x - 0.5) + (start.y - 0.5) * (start.y - 0.5), 0.25, floatingPointError);
        EXPECT_NEAR(start.x + end.x, 1.0, floatingPointError);
        EXPECT_NEAR(start.y + end.y, 1.0, floatingPointError);
    }
}

}  // namespace
}  // namespace hb
