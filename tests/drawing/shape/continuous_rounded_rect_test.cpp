#include "drawing/shape/continuous_rounded_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using hb::shape::continuousRoundedRect;

struct Case {
    const char *name;
    QRectF rect;
    qreal radius;
};

const Case shapes[] = {
    {"card", QRectF(0, 0, 200, 200), 20},
    {"wide panel", QRectF(10, 30, 428, 60), 20},
    {"button", QRectF(5, 5, 44, 32), 10},
    {"capsule", QRectF(0, 0, 120, 20), 10},
    {"radius beyond half", QRectF(-40, 7, 30, 18), 50},
    {"tiny", QRectF(0, 0, 3, 2), 10},
};

TEST(ContinuousRoundedRect, StaysInsideTheRectAndIsSymmetric)
{
    for (const Case &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QPainterPath path = continuousRoundedRect(shape.rect, shape.radius);
        const QRectF bounds = path.boundingRect();
        EXPECT_GE(bounds.left(), shape.rect.left() - 1e-9);
        EXPECT_GE(bounds.top(), shape.rect.top() - 1e-9);
        EXPECT_LE(bounds.right(), shape.rect.right() + 1e-9);
        EXPECT_LE(bounds.bottom(), shape.rect.bottom() + 1e-9);
        // It still reaches every edge: only the corners are cut.
        EXPECT_NEAR(bounds.width(), shape.rect.width(), 1e-9);
        EXPECT_NEAR(bounds.height(), shape.rect.height(), 1e-9);
        EXPECT_TRUE(path.contains(shape.rect.center()));

        const QPointF centre = shape.rect.center();
        constexpr int steps = 24;
        for (int i = 0; i <= steps; ++i) {
            for (int j = 0; j <= steps; ++j) {
                // Offsets that avoid the exact outline, so contains() decides cleanly.
                const QPointF point(shape.rect.left() + shape.rect.width() * (i + 0.37) / (steps + 1),
                                    shape.rect.top() + shape.rect.height() * (j + 0.41) / (steps + 1));
                const QPointF mirroredX(2 * centre.x() - point.x(), point.y());
                const QPointF mirroredY(point.x(), 2 * centre.y() - point.y());
                const QPointF mirroredBoth(mirroredX.x(), mirroredY.y());
                const bool inside = path.contains(point);
                EXPECT_EQ(inside, path.contains(mirroredX)) << point.x() << "," << point.y();
                EXPECT_EQ(inside, path.contains(mirroredY)) << point.x() << "," << point.y();
                EXPECT_EQ(inside, path.contains(mirroredBoth)) << point.x() << "," << point.y();
            }
        }
    }
}

TEST(ContinuousRoundedRect, CornerEasesInEarlierThanACircularArc)
{
    const QRectF rect(0, 0, 200, 200);
    const qreal radius = 20;
    const QPainterPath continuous = continuousRoundedRect(rect, radius);
    QPainterPath circular;
    circular.addRoundedRect(rect, radius, radius);

    // Along the top edge, one radius from the corner: the circular arc only begins there, so a
    // point just below the edge is inside it, but the continuous corner has already left the edge.
    const QPointF nearEdge(rect.left() + 1.0 * radius, rect.top() + 0.008 * radius);
    EXPECT_TRUE(circular.contains(nearEdge));
    EXPECT_FALSE(continuous.contains(nearEdge));
    // Well before 1.53 radii it runs along the edge.
    EXPECT_TRUE(continuous.contains(QPointF(rect.left() + 1.6 * radius, rect.top() + 0.02 * radius)));

    // On the diagonal both pass close to each other (the same visual radius), yet not through the
    // same point.
    const auto diagonalCrossing = [&](const QPainterPath &path) {
        qreal low = 0;
        qreal high = radius;
        for (int i = 0; i < 60; ++i) {
            const qreal middle = (low + high) / 2;
            (path.contains(QPointF(middle, middle)) ? high : low) = middle;
        }
        return high;
    };
    const qreal circularDiagonal = diagonalCrossing(circular);
    const qreal continuousDiagonal = diagonalCrossing(continuous);
    EXPECT_NEAR(circularDiagonal, radius * (1 - 1 / std::numbers::sqrt2), 0.01 * radius);
    EXPECT_NEAR(continuousDiagonal, circularDiagonal, 0.05 * radius);
    EXPECT_GT(std::abs(continuousDiagonal - circularDiagonal), 0.001 * radius);
}

TEST(ContinuousRoundedRect, DegeneratesToTheRectOrNothing)
{
    const QRectF rect(3, 4, 50, 30);
    const qreal notFinite = std::numeric_limits<qreal>::quiet_NaN();
    for (const qreal radius : {0.0, -5.0, notFinite}) {
        SCOPED_TRACE(radius);
        const QPainterPath path = continuousRoundedRect(rect, radius);
        EXPECT_EQ(path.boundingRect(), rect);
        EXPECT_TRUE(path.contains(QPointF(rect.left() + 0.01, rect.top() + 0.01)));
        EXPECT_TRUE(path.contains(QPointF(rect.right() - 0.01, rect.bottom() - 0.01)));
    }
    const QRectF empty[] = {QRectF(), QRectF(5, 5, 0, 10), QRectF(5, 5, 10, 0),
                            QRectF(0, 0, std::numeric_limits<qreal>::infinity(), 10), QRectF(notFinite, 0, 10, 10)};
    for (const QRectF &nothing : empty) {
        EXPECT_TRUE(continuousRoundedRect(nothing, 10).isEmpty());
    }
    // A rect given with negative sides is the same rect.
    EXPECT_EQ(continuousRoundedRect(QRectF(53, 34, -50, -30), 0).boundingRect(), rect);
}

TEST(ContinuousRoundedRect, TooSmallForTheRadiusBecomesRound)
{
    // A square whose radius reaches its half is a circle; a bar with radius half its height is a
    // capsule.
    const QRectF square(0, 0, 10, 10);
    const QPainterPath circle = continuousRoundedRect(square, 40);
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const qreal angle = degrees * std::numbers::pi / 180;
        EXPECT_TRUE(circle.contains(QPointF(5 + 4.9 * std::cos(angle), 5 + 4.9 * std::sin(angle)))) << degrees;
        EXPECT_FALSE(circle.contains(QPointF(5 + 5.1 * std::cos(angle), 5 + 5.1 * std::sin(angle)))) << degrees;
    }
    const QPainterPath capsule = continuousRoundedRect(QRectF(0, 0, 100, 20), 10);
    EXPECT_TRUE(capsule.contains(QPointF(0.2, 10)));
    EXPECT_FALSE(capsule.contains(QPointF(1.5, 3)));
    EXPECT_TRUE(capsule.contains(QPointF(50, 0.1)));
}

}  // namespace
