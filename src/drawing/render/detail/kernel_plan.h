#pragma once

// The flattened form of a layer tree that the pixel kernels read. It is deliberately made of plain
// numbers and raw pointers only: the kernels are compiled once per instruction set, and a kernel
// translation unit must not instantiate any shared inline library code (std::vector and friends),
// or the linker could pick an AVX-512 copy of it for the whole program.

#include <cstdint>

namespace hb::render::detail {

enum class OpKind : std::uint8_t { solid, axial, radial };

// Source-over, or one of the separable blend modes of W3C Compositing and Blending Level 1.
enum class Composite : std::uint8_t { sourceOver, multiply, screen, overlay, lighten, softLight, colorBurn };

// What lies under the first layer: a cleared buffer, or the pixels already in the target.
enum class Backdrop : std::uint8_t { transparent, opaqueBlack, existing };

// Single precision is exact enough (within 1/255) for ramps whose colour changes slowly compared
// with the rounding error of t; steep or hard-edged ramps are evaluated in double precision.
enum class Precision : std::uint8_t { single, full };

// One piece of a colour ramp between two consecutive stops (after sorting). The colour at t is
// first + the sum over segments of fraction(t) × delta, where the fraction is (t − location) ×
// inverseLength clamped to [0, 1], or for a hard edge (two stops at one location) 0 below the
// location and 1 from it on.
struct KernelSegment {
    double location = 0.0;
    double inverseLength = 0.0;
    bool hard = false;
    double delta[4] = {0.0, 0.0, 0.0, 0.0};
    // The same in single precision, so the single-precision kernels convert nothing per pixel.
    float locationSingle = 0.0f;
    float inverseLengthSingle = 0.0f;
    float deltaSingle[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // −location × inverseLength: the fraction in one multiply-add.
    float offsetSingle = 0.0f;
    // Red, green, blue deltas × 255, for opaque ramps written straight to 8 bits.
    float deltaBytes[3] = {0.0f, 0.0f, 0.0f};
};

struct KernelOp {
    OpKind kind = OpKind::solid;
    Composite composite = Composite::sourceOver;
    Precision precision = Precision::single;

    // Pixels touched, half-open, already clipped to the image.
    int columnBegin = 0;
    int columnEnd = 0;
    int rowBegin = 0;
    int rowEnd = 0;

    // The layer's edges in device pixels; pixels on them are covered by their share of area. An
    // edge beyond the largest double is infinite and covers everything on its side.
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    // The layer's bounds in points and the device pixels per point: unit coordinates are measured
    // from these, so that they stay finite where the rectangle in pixels does not.
    double scale = 1.0;
    double unitLeft = 0.0;
    double unitTop = 0.0;
    double unitWidth = 0.0;
    double unitHeight = 0.0;

    // Unpremultiplied red, green, blue, alpha of the ramp's first stop (or the solid colour).
    double first[4] = {0.0, 0.0, 0.0, 0.0};
    float firstSingle[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Red, green, blue × 255 + 0.5: an opaque ramp so scaled gives bytes by truncation alone.
    float firstBytes[3] = {0.0f, 0.0f, 0.0f};
    bool opaque = false;  // alpha 1 wherever the ramp is evaluated
    // From the last stop on, the last colour exactly: the sum of rounded deltas need not reach it,
    // and a channel a little above the alpha it belongs to would round above it.
    double lastLocation = __builtin_inf();
    float lastLocationSingle = __builtin_inff();
    double last[4] = {0.0, 0.0, 0.0, 0.0};
    float lastSingle[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const KernelSegment *segments = nullptr;
    int segmentCount = 0;

    // Gradient geometry in the layer's unit space.
    double startX = 0.0;
    double startY = 0.0;
    double deltaX = 0.0;  // axial: end − start
    double deltaY = 0.0;
    double lengthSquared = 0.0;  // axial: |end − start|², 0 means "t is infinite"
    double radiusX = 0.0;  // radial: |end.x − start.x|
    double radiusY = 0.0;
    // Radial: the squared normalised horizontal distance of each pixel column's centre, for each column of
    // the image (infinite off the centre line of a zero radius).
    // Indexed by absolute column, with room for a full vector past the image's right edge.
    const double *columnTerms = nullptr;
    const float *columnTermsSingle = nullptr;
};

struct KernelPlan {
    const KernelOp *ops = nullptr;
    int opCount = 0;
    int width = 0;
    int height = 0;
    Backdrop backdrop = Backdrop::transparent;
};

// The widest run of pixels one kernel call draws.
inline constexpr int kTileWidth = 256;

// Where a tile's pixels go: `row` (the start of the image row, which with Backdrop::existing also
// holds the pixels to draw over) and, when set, the same columns of `copyRow` (the row's mirror
// image below the centre). With `mirrorColumns` every pixel at column c is also stored at column
// width − 1 − c, for rows that are symmetric about the vertical centre line. Writing each pixel
// everywhere it belongs as it is made costs far less than copying rows afterwards.
struct TileOutput {
    std::uint8_t *row = nullptr;
    std::uint8_t *copyRow = nullptr;
    bool mirrorColumns = false;
    int width = 0;
};

// Draws pixels [columnBegin, columnEnd) of one row (at most kTileWidth), 4 bytes per pixel.
using TileFunction = void (*)(const KernelPlan &plan, int row, int columnBegin, int columnEnd, const TileOutput &out);

// Writes `pixel` (4 bytes, R G B A in memory order) `width` times from `row` on.
using FillFunction = void (*)(std::uint8_t *row, int width, std::uint32_t pixel);

// Per-row helpers shared by the kernels and the planner, evaluated exactly as the definition says.
// They have internal linkage so that no instruction-set-specific copy can leak into other files.
namespace {

// Unit-space coordinate of a pixel centre along an axis of a layer whose bounds start at `origin`
// and are `extent` long, in points.
inline double unitCoordinate(int pixel, double scale, double origin, double extent)
{
    return ((static_cast<double>(pixel) + 0.5) / scale - origin) / extent;
}

// Normalised distance of a unit coordinate from a radial centre; a zero radius gives 0 on the
// centre line and infinity everywhere else (the limit of the rule).
inline double radialDistance(double unit, double centre, double radius)
{
    if (radius > 0.0)
        return (unit - centre) / radius;
    return unit == centre ? 0.0 : __builtin_inf();
}

// Axial t in the form base + x × step, for single precision; `rowBase` is t at pixel column 0.
inline double axialRowBase(const KernelOp &op, int row)
{
    const double v = unitCoordinate(row, op.scale, op.unitTop, op.unitHeight);
    const double u = unitCoordinate(0, op.scale, op.unitLeft, op.unitWidth);
    return ((u - op.startX) * op.deltaX + (v - op.startY) * op.deltaY) / op.lengthSquared;
}

inline double axialColumnStep(const KernelOp &op) { return op.deltaX / (op.unitWidth * op.scale * op.lengthSquared); }

// The single-precision kernels measure radial distances from the centre in pixels, so that rows
// (and columns) mirrored about a centre on a pixel boundary get bit-identical terms and can be
// copied. A zero radius keeps the exact on-line test of the definition, and where the centre or
// the radius leaves the range of doubles in pixels (it cannot in unit space) the unit form is used.
inline double radialDistanceInPixels(int pixel, double scale, double origin, double extent, double centre,
                                     double radius)
{
    const double pixelExtent = extent * scale;
    const double inPixels =
        (static_cast<double>(pixel) + 0.5 - origin * scale - centre * pixelExtent) / (radius * pixelExtent);
    if (!(radius > 0.0) || !__builtin_isfinite(inPixels)) {
        return radialDistance(unitCoordinate(pixel, scale, origin, extent), centre, radius);
    }
    return inPixels;
}

inline double radialRowTermSingle(const KernelOp &op, int row)
{
    const double dv = radialDistanceInPixels(row, op.scale, op.unitTop, op.unitHeight, op.startY, op.radiusY);
    return dv * dv;
}

inline double radialRowTerm(const KernelOp &op, int row)
{
    const double dv = radialDistance(unitCoordinate(row, op.scale, op.unitTop, op.unitHeight), op.startY, op.radiusY);
    return dv * dv;
}

// Share of pixel [p, p + 1) inside [low, high); either edge may be infinite.
inline double coverage(int pixel, double low, double high)
{
    const double begin = static_cast<double>(pixel);
    const double from = low > begin ? low : begin;
    const double to = high < begin + 1.0 ? high : begin + 1.0;
    const double share = to - from;
    return share > 0.0 ? (share < 1.0 ? share : 1.0) : 0.0;
}

// Everything a kernel takes from the row number when it draws one operation on that row: the
// share of the row the layer covers, and the gradient's term for the row (axial: the row's part of
// t, as the kernels of that precision add it up; radial: the squared normalised vertical distance,
// in pixels for single precision). Nothing else about a row reaches the kernels, so two rows whose
// terms are equal for every operation, in the precision they are drawn in, get the same pixels:
// that is the rule for copying a row (Plan::rowKey), and the kernels read their row terms from
// here so that the rule and the drawing cannot drift apart.
struct RowTerms {
    double coverage = 0.0;
    double gradient = 0.0;
};

inline RowTerms rowTerms(const KernelOp &op, int row, bool fullPrecision)
{
    RowTerms terms;
    terms.coverage = coverage(row, op.top, op.bottom);
    if (op.kind == OpKind::axial && op.lengthSquared > 0.0) {
        terms.gradient = fullPrecision
                             ? (unitCoordinate(row, op.scale, op.unitTop, op.unitHeight) - op.startY) * op.deltaY
                             : axialRowBase(op, row);
    } else if (op.kind == OpKind::radial) {
        terms.gradient = fullPrecision ? radialRowTerm(op, row) : radialRowTermSingle(op, row);
    }
    return terms;
}

}  // namespace

}  // namespace hb::render::detail
