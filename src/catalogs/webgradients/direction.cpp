#include "catalogs/webgradients/direction.h"

#include <cmath>

namespace hb {
namespace {

// The double nearest pi, spelt out because the points are part of the catalog's look down to the
// last bit (the hair off 0.5 at 180 degrees comes from sin of this value not being 0).
constexpr double pi = 3.141592653589793;

double radians(double degrees) { return degrees * pi / 180.0; }

}  // namespace

// For an angle, both points lie on the circle of radius 0.5 about the centre, at the two ends of
// one diameter, and the gradient runs along (-cos t, sin t) with y pointing down. The points never
// reach the corners: 45 degrees runs from near the upper right to near the lower left.
graphics::Point Direction::startPoint() const
{
    switch (m_kind) {
    case Kind::top:
        return {0.5, 1.0};
    case Kind::left:
        return {1.0, 0.5};
    case Kind::right:
        return {0.0, 0.5};
    case Kind::bottom:
        return {0.5, 0.0};
    case Kind::degree:
        break;
    }
    const double t = radians(m_angle);
    return {(1.0 + std::cos(t)) / 2.0, (1.0 - std::sin(t)) / 2.0};
}

graphics::Point Direction::endPoint() const
{
    switch (m_kind) {
    case Kind::top:
        return {0.5, 0.0};
    case Kind::left:
        return {0.0, 0.5};
    case Kind::right:
        return {1.0, 0.5};
    case Kind::bottom:
        return {0.5, 1.0};
    case Kind::degree:
        break;
    }
    const double t = radians(m_angle);
    // x goes through cos(t + pi) rather than 1 - start.x. The two agree in exact arithmetic but not
    // always in doubles (at 60 degrees this gives a hair under 0.25), and this is the form whose
    // values the catalog's gradients are defined by.
    return {(1.0 + std::cos(t + pi)) / 2.0, (1.0 + std::sin(t)) / 2.0};
}

}  // namespace hb
