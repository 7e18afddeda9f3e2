#pragma once

#include <QPainterPath>
#include <QRectF>

namespace hb::shape {

// A rectangle with "continuous" corners: each corner eases out of the straight edge with zero
// curvature and bends progressively, so no kink in curvature shows where edge and corner meet, as a
// circular arc does. For the same radius the corner starts about 1.53 radii from the corner point
// (a circular arc starts at 1) and passes through the diagonal close to where the arc would.
//
// The radius is clamped to half the shorter side. When the rect is too small for the full corner,
// the corner is shortened towards a circular arc of the clamped radius, so a radius of half the
// height still gives a capsule and the outline never leaves the rect. A radius that is not
// positive (or not finite) gives the plain rect; an empty or non-finite rect gives an empty path.
[[nodiscard]] QPainterPath continuousRoundedRect(const QRectF &rect, qreal cornerRadius);

}  // namespace hb::shape
