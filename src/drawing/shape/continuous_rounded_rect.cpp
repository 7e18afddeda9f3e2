#include "drawing/shape/continuous_rounded_rect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hb::shape {

namespace {

// How far along each edge the continuous corner reaches, in radii.
constexpr qreal fullExtent = 1.528;

// One corner is two cubic Bézier segments, mirror images about the corner's diagonal. Measured in
// radii from the corner point along the edge (`along`) and inwards (`inwards`), the first segment
// runs from (extent, 0) through handles (extent - handle, 0) and (middle + offset, middle - offset)
// to the diagonal point (middle, middle).
struct CornerShape {
    qreal extent;
    qreal handle;
    qreal middle;
    qreal offset;
};

// The continuous corner: the second handle lies on the edge too, so curvature starts at zero and
// rises steadily to its peak on the diagonal.
constexpr CornerShape continuousCorner{fullExtent, 0.45, 0.30, 0.30};

// Two 45-degree cubic arcs of a circle of radius 1: the shape a corner shrinks to when there is no
// room for the continuous one.
const CornerShape circularCorner{
    1.0,
    4.0 / 3.0 * std::tan(std::numbers::pi / 16.0),
    1.0 - 1.0 / std::numbers::sqrt2,
    4.0 / 3.0 * std::tan(std::numbers::pi / 16.0) / std::numbers::sqrt2,
};

CornerShape blend(const CornerShape &from, const CornerShape &to, qreal fraction)
{
    const auto mix = [fraction](qreal a, qreal b) { return a + (b - a) * fraction; };
    return {mix(from.extent, to.extent), mix(from.handle, to.handle), mix(from.middle, to.middle),
            mix(from.offset, to.offset)};
}

// Appends one corner, travelling clockwise. `corner` is the corner point of the rect; `incoming` is
// the unit direction of the edge that arrives at the corner and `outgoing` of the edge that leaves.
void addCorner(QPainterPath &path, QPointF corner, QPointF incoming, QPointF outgoing, const CornerShape &shape,
               qreal radius)
{
    // A point `back` radii before the corner along the incoming edge and `in` radii along the
    // outgoing one.
    const auto at = [&](qreal back, qreal in) {
        return corner - incoming * (back * radius) + outgoing * (in * radius);
    };
    const qreal e = shape.extent;
    const qreal h = shape.handle;
    const qreal m = shape.middle;
    const qreal k = shape.offset;
    path.lineTo(at(e, 0));
    path.cubicTo(at(e - h, 0), at(m + k, m - k), at(m, m));
    path.cubicTo(at(m - k, m + k), at(0, e - h), at(0, e));
}

}  // namespace

QPainterPath continuousRoundedRect(const QRectF &rect, qreal cornerRadius)
{
    QPainterPath path;
    const QRectF normal = rect.normalized();
    if (!std::isfinite(normal.x()) || !std::isfinite(normal.y()) || !std::isfinite(normal.width()) ||
        !std::isfinite(normal.height()) || normal.isEmpty()) {
        return path;
    }
    const qreal half = std::min(normal.width(), normal.height()) / 2.0;
    const qreal radius = std::isfinite(cornerRadius) ? std::min(cornerRadius, half) : 0.0;
    if (!(radius > 0.0)) {
        path.addRect(normal);
        return path;
    }
    // The share of the continuous corner that fits: 1 when its full extent fits within half the
    // shorter side, falling to 0 (a circular arc) when only the radius itself fits.
    const qreal room = half / radius;
    const qreal fraction = std::clamp((room - 1.0) / (fullExtent - 1.0), 0.0, 1.0);
    const CornerShape shape = blend(circularCorner, continuousCorner, fraction);

    const QPointF right(1, 0);
    const QPointF down(0, 1);
    path.moveTo(normal.center().x(), normal.top());
    addCorner(path, normal.topRight(), right, down, shape, radius);
    addCorner(path, normal.bottomRight(), down, -right, shape, radius);
    addCorner(path, normal.bottomLeft(), -right, -down, shape, radius);
    addCorner(path, normal.topLeft(), -down, right, shape, radius);
    path.closeSubpath();
    return path;
}

}  // namespace hb::shape
