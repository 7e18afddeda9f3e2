#include "toolkit/motion/animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hb::motion {

namespace {

// A spring is over once its displacement stays below this; 0.1% of a 1000-point move is 1 point.
constexpr double settledDisplacement = 1e-3;

double bezier(double t, double first, double second)
{
    // Cubic Bézier with end points 0 and 1.
    const double u = 1.0 - t;
    return 3.0 * u * u * t * first + 3.0 * u * t * t * second + t * t * t;
}

double bezierSlope(double t, double first, double second)
{
    const double u = 1.0 - t;
    return 3.0 * u * u * first + 6.0 * u * t * (second - first) + 3.0 * t * t * (1.0 - second);
}

}  // namespace

double easeInOutCurve(double x)
{
    constexpr double x1 = 0.42;
    constexpr double x2 = 0.58;
    if (!(x > 0.0)) {
        return 0.0;
    }
    if (x >= 1.0) {
        return 1.0;
    }
    // Find the curve parameter whose x is `x`: Newton steps, then bisection if they stray.
    double t = x;
    for (int step = 0; step < 8; ++step) {
        const double error = bezier(t, x1, x2) - x;
        const double slope = bezierSlope(t, x1, x2);
        if (std::abs(error) < 1e-9 || std::abs(slope) < 1e-9) {
            break;
        }
        t -= error / slope;
    }
    if (!(t >= 0.0 && t <= 1.0) || std::abs(bezier(t, x1, x2) - x) > 1e-7) {
        double low = 0.0;
        double high = 1.0;
        for (int step = 0; step < 60; ++step) {
            t = (low + high) / 2.0;
            (bezier(t, x1, x2) < x ? low : high) = t;
        }
    }
    return bezier(t, 0.0, 1.0);
}

Animation Animation::easeInOut(double durationSeconds)
{
    Animation animation;
    animation.m_duration = std::isfinite(durationSeconds) ? std::max(0.0, durationSeconds) : defaultDuration;
    return animation;
}

Animation Animation::spring(double response, double dampingFraction, double /*blendDuration*/)
{
    Animation animation;
    animation.m_kind = Kind::spring;
    animation.m_response = std::isfinite(response) ? std::max(0.001, response) : 0.55;
    animation.m_damping = std::isfinite(dampingFraction) ? std::max(0.0, dampingFraction) : 1.0;
    // Walk forward until the envelope of the motion is below the threshold for good. The envelope
    // bounds the displacement, so once it is below, the spring never comes back out.
    const double omega = 2.0 * std::numbers::pi / animation.m_response;
    const double zeta = animation.m_damping;
    auto envelope = [omega, zeta](double t) {
        if (zeta < 1.0) {
            const double damped = omega * std::sqrt(1.0 - zeta * zeta);
            return std::exp(-zeta * omega * t) * (1.0 + (damped > 0.0 ? zeta * omega / damped : 0.0));
        }
        if (zeta == 1.0) {
            return std::exp(-omega * t) * (1.0 + omega * t);
        }
        // Overdamped: the slow root dominates.
        const double slow = omega * (zeta - std::sqrt(zeta * zeta - 1.0));
        const double fast = omega * (zeta + std::sqrt(zeta * zeta - 1.0));
        return (fast * std::exp(-slow * t) + slow * std::exp(-fast * t)) / (fast - slow);
    };
    double t = 0.0;
    // An undamped spring never settles; stop it after a minute rather than never.
    while (envelope(t) > settledDisplacement && t < 60.0) {
        t += 0.001;
    }
    animation.m_duration = t;
    return animation;
}

double Animation::springDisplacement(double seconds) const
{
    const double omega = 2.0 * std::numbers::pi / m_response;
    const double zeta = m_damping;
    const double t = seconds;
    if (zeta < 1.0) {
        const double damped = omega * std::sqrt(1.0 - zeta * zeta);
        return std::exp(-zeta * omega * t) * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
    }
    if (zeta == 1.0) {
        return std::exp(-omega * t) * (1.0 + omega * t);
    }
    const double root = std::sqrt(zeta * zeta - 1.0);
    const double slow = -omega * (zeta - root);
    const double fast = -omega * (zeta + root);
    return (fast * std::exp(slow * t) - slow * std::exp(fast * t)) / (fast - slow);
}

double Animation::progress(double seconds) const
{
    if (!(seconds > 0.0)) {
        return 0.0;
    }
    if (seconds >= m_duration) {
        return 1.0;
    }
    if (m_kind == Kind::easeInOut) {
        return easeInOutCurve(seconds / m_duration);
    }
    return 1.0 - springDisplacement(seconds);
}

double Animation::duration() const { return m_duration; }

}  // namespace hb::motion
