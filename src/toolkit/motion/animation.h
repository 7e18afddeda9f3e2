#pragma once

// How a change moves over time: the default ease-in-out curve, or a spring given by its
// response and damping fraction. A value type; the widgets that animate take one per change, so the
// action that makes a change decides how it moves.
namespace hb::motion {

class Animation {
public:
    // The default animation: ease-in-out over 0.35 s (the cubic curve 0.42, 0, 0.58, 1).
    Animation() = default;

    [[nodiscard]] static Animation easeInOut(double durationSeconds = defaultDuration);
    // A spring from rest: `response` is the period of the undamped spring in seconds (so a stiffness
    // of (2π / response)² on a unit mass), `dampingFraction` 1 stops without overshoot, less bounces,
    // more creeps. `blendDuration` only matters when one spring takes over from another; we start
    // each animation from where the last one left the value, so it adds nothing here. A response
    // below 1 ms counts as 1 ms and a negative damping as 0.
    [[nodiscard]] static Animation spring(double response, double dampingFraction, double blendDuration = 0.0);

    // Fraction of the way from the old value to the new after `seconds`: 0 at the start, exactly 1
    // from duration() on; a bouncing spring passes 1 on its way.
    [[nodiscard]] double progress(double seconds) const;
    // Seconds until the change is over: a spring counts as over once it stays within 0.1% of its
    // target.
    [[nodiscard]] double duration() const;

    [[nodiscard]] bool isSpring() const { return m_kind == Kind::spring; }

    static constexpr double defaultDuration = 0.35;

private:
    enum class Kind { easeInOut, spring };

    // The distance left to go after `seconds`, from 1 at the start.
    [[nodiscard]] double springDisplacement(double seconds) const;

    Kind m_kind = Kind::easeInOut;
    double m_duration = defaultDuration;
    double m_response = 0.0;
    double m_damping = 1.0;
};

// The curve of the default animation: the cubic Bézier from (0, 0) to (1, 1) with control points
// (0.42, 0) and (0.58, 1), as y for x in [0, 1] (clamped outside).
[[nodiscard]] double easeInOutCurve(double x);

}  // namespace hb::motion
