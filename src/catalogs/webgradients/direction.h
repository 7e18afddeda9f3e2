#pragma once

#include "drawing/graphics/geometry.h"

#include <cstdint>
#include <optional>

namespace hb {

// The direction of a linear webgradients entry: an angle in degrees or one of the four sides.
// A direction yields two points in a layer's unit square (x from 0 at the left edge to 1 at the
// right, y from 0 at the top edge to 1 at the bottom): where the first colour stop lies and where
// the last one lies. Directions have no equality and no hashing: the same points can come from
// different angles (135 and -225), and nothing in the app compares directions.
class Direction {
public:
    enum class Kind : std::uint8_t { degree, top, left, right, bottom };

    // The angle is kept as given, not reduced to a turn: 0 runs from the right edge to the left,
    // 90 from the top edge down, 180 from left to right, 270 from bottom to top.
    static constexpr Direction degree(double angle) { return Direction(Kind::degree, angle); }
    static constexpr Direction top() { return Direction(Kind::top, 0.0); }
    static constexpr Direction left() { return Direction(Kind::left, 0.0); }
    static constexpr Direction right() { return Direction(Kind::right, 0.0); }
    static constexpr Direction bottom() { return Direction(Kind::bottom, 0.0); }

    constexpr Kind kind() const { return m_kind; }
    // The angle in degrees of a `degree` direction; no value for a side.
    constexpr std::optional<double> angle() const
    {
        return m_kind == Kind::degree ? std::optional<double>(m_angle) : std::nullopt;
    }

    graphics::Point startPoint() const;
    graphics::Point endPoint() const;

private:
    constexpr Direction(Kind kind, double angle) : m_kind(kind), m_angle(angle) {}

    Kind m_kind;
    double m_angle;
};

}  // namespace hb
