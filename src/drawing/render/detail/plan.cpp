/*
 * Flattens a layer tree into drawing operations for the kernels. The constructor walks the tree
 * depth-first from the root, and each visible layer adds an operation for its background colour
 * and one for its axial or radial gradient, in painting order. addGradient chooses single or
 * double precision for each operation, and finish() then derives the single-precision and byte
 * copies of each operation's numbers. finish() also points each operation at the segment and
 * column-term buffers the Plan owns, and records per-row precision, uniformity along x and mirror
 * symmetry. The row queries only read these results, so finish must run after the last operation
 * is added.
 */
#include "drawing/render/detail/plan.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hb::render::detail {
namespace {

using graphics::BlendMode;
using graphics::Color;
using graphics::GradientLayer;
using graphics::GradientLayerType;
using graphics::Layer;

// One gradient stop: its location along the ramp and its colour as red, green, blue and alpha,
// each already clamped to [0, 1].
struct Stop {
    double location = 0.0;
    std::array<double, 4> colour{};
};

double clampComponent(double value)
{
    // NaN fails both comparisons and becomes 0.
    return value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0;
}

// Each channel is clamped on its own, so alpha 1.5 gives 1.0 and red −0.2 gives 0.0.
std::array<double, 4> components(const Color &colour)
{
    return {clampComponent(colour.red()), clampComponent(colour.green()), clampComponent(colour.blue()),
            clampComponent(colour.alpha())};
}

Composite compositeFor(BlendMode mode)
{
    switch (mode) {
    case BlendMode::multiply:
        return Composite::multiply;
    case BlendMode::screen:
        return Composite::screen;
    case BlendMode::overlay:
        return Composite::overlay;
    case BlendMode::lighten:
        return Composite::lighten;
    case BlendMode::softLight:
        return Composite::softLight;
    case BlendMode::colorBurn:
        return Composite::colorBurn;
    }
    // Any mode not matched above draws with plain source-over.
    return Composite::sourceOver;
}

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

// Locations are used only when present, as many as the colours and all finite. Otherwise they are
// spread evenly: three colours give 0, 0.5 and 1. A lone colour without usable locations stays at
// 0.
std::vector<Stop> stopsOf(const GradientLayer &layer)
{
    const auto &colours = layer.colors();
    const auto &locations = layer.locations();
    const bool usable = locations && locations->size() == colours.size() &&
                        std::all_of(locations->begin(), locations->end(), [](double l) { return std::isfinite(l); });
    std::vector<Stop> stops(colours.size());
    for (std::size_t index = 0; index < colours.size(); ++index) {
        stops[index].colour = components(colours[index]);
        if (usable) {
            stops[index].location = (*locations)[index];
        } else if (colours.size() > 1) {
            stops[index].location = static_cast<double>(index) / static_cast<double>(colours.size() - 1);
        }
    }
    // A stable sort keeps stops that share a location in their given order, so addGradient sees a
    // zero-length piece there and makes it a hard edge.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop &a, const Stop &b) { return a.location < b.location; });
    return stops;
}

// Largest error of t as the single-precision kernels compute it, for t of magnitude `magnitude`.
double singlePrecisionError(double magnitude) { return magnitude * 8.0 / 16777216.0; }

// Magnitudes (and inverse magnitudes) that single precision holds with room to spare.
constexpr double kSingleRange = 1e30;

}  // namespace

// Everything is added before finish(), because finish keeps pointers into m_ops and into the
// buffers beside it.
Plan::Plan(const Layer &root, double scale, int width, int height, Backdrop backdrop)
    : m_scale(scale), m_width(width), m_height(height), m_backdrop(backdrop)
{
    addLayer(root, 0.0, 0.0);
    finish();
}

void Plan::addLayer(const Layer &layer, double offsetX, double offsetY)
{
    const auto &bounds = layer.bounds();
    // A non-finite bound or offset drops this layer and, by returning early, all of its sublayers.
    // Empty bounds skip only this layer's drawing.
    if (!allFinite({bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height, offsetX, offsetY})) {
        return;
    }
    if (!bounds.isEmpty()) {
        KernelOp op;
        // Finite numbers in points can leave the range of doubles in pixels: each edge is scaled on
        // its own (an edge beyond the largest double is infinite, never NaN), and unit coordinates
        // are measured in points.
        op.scale = m_scale;
        op.unitLeft = bounds.origin.x + offsetX;
        op.unitTop = bounds.origin.y + offsetY;
        op.unitWidth = bounds.size.width;
        op.unitHeight = bounds.size.height;
        // Example: scale 2, unitLeft 1.25 and unitWidth 3 give left 2.5 and right 8.5 in pixels.
        op.left = op.unitLeft * m_scale;
        op.top = op.unitTop * m_scale;
        op.right = (op.unitLeft + op.unitWidth) * m_scale;
        op.bottom = (op.unitTop + op.unitHeight) * m_scale;
        // Floors the low edge and ceils the high edge, then clamps both to [0, limit]. Pixels 2.5
        // to 8.5 in a 100-wide image give columns 2 up to 9, end exclusive. An infinite edge
        // clamps to 0 or to limit.
        const auto span = [](double low, double high, int limit, int &begin, int &end) {
            begin = static_cast<int>(std::clamp(std::floor(low), 0.0, static_cast<double>(limit)));
            end = static_cast<int>(std::clamp(std::ceil(high), 0.0, static_cast<double>(limit)));
        };
        span(op.left, op.right, m_width, op.columnBegin, op.columnEnd);
        span(op.top, op.bottom, m_height, op.rowBegin, op.rowEnd);
        // Needs at least one row and one column, and positive unit sizes; a negative width or
        // height draws nothing.
        const bool visible =
            op.columnBegin < op.columnEnd && op.rowBegin < op.rowEnd && op.unitWidth > 0.0 && op.unitHeight > 0.0;
        if (visible) {
            if (const auto &background = layer.backgroundColor()) {
                KernelOp solid = op;
                const auto colour = components(*background);
                std::copy(colour.begin(), colour.end(), solid.first);
                // A fully transparent background adds nothing. The null entries keep the three
                // storage vectors index-aligned with m_ops.
                if (solid.first[3] > 0.0) {
                    m_ops.push_back(solid);
                    m_segments.push_back(nullptr);
                    m_columnTerms.push_back(nullptr);
                    m_columnTermsSingle.push_back(nullptr);
                }
            }
            // The gradient starts from a copy of op, so it shares the span but not the background
            // colour.
            if (const auto *gradient = layer.asGradientLayer())
                addGradient(*gradient, op);
        }
    }
    // Each sublayer maps its bounds origin onto its frame origin in its parent's space: offset 10,
    // frame x 5 and bounds x 2 give offset 13.
    for (const auto &sublayer : layer.sublayers()) {
        addLayer(*sublayer, offsetX + sublayer->frame().origin.x - sublayer->bounds().origin.x,
                 offsetY + sublayer->frame().origin.y - sublayer->bounds().origin.y);
    }
}

void Plan::addGradient(const GradientLayer &layer, KernelOp op)
{
    // No colours, or a conic gradient, adds no operation.
    if (layer.colors().empty() || layer.type() == GradientLayerType::conic)
        return;
    const auto start = layer.startPoint();
    const auto end = layer.endPoint();
    // One rule for both kinds: points so far apart that |end − start|² overflows give no gradient.
    if (!allFinite({start.x, start.y, end.x, end.y}))
        return;
    const double startToEndSquared = (end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y);
    if (!std::isfinite(startToEndSquared))
        return;
    // Only the first background filter's blend mode is used.
    if (!layer.backgroundFilters().empty())
        op.composite = compositeFor(layer.backgroundFilters().front().mode);

    const auto stops = stopsOf(layer);
    std::copy(stops.front().colour.begin(), stops.front().colour.end(), op.first);
    std::copy(stops.back().colour.begin(), stops.back().colour.end(), op.last);
    op.lastLocation = stops.back().location;
    auto segments = std::make_unique<std::vector<KernelSegment>>();
    // One segment per pair of neighbouring stops. A pair with the same colour is dropped, so a
    // single-colour ramp has no segments.
    for (std::size_t index = 0; index + 1 < stops.size(); ++index) {
        KernelSegment segment;
        segment.location = stops[index].location;
        bool changes = false;
        for (std::size_t channel = 0; channel < 4; ++channel) {
            segment.delta[channel] = stops[index + 1].colour[channel] - stops[index].colour[channel];
            changes = changes || segment.delta[channel] != 0.0;
        }
        if (!changes)
            continue;
        // Stops are sorted, so the length is at least zero. Equal locations give an infinite
        // inverse, which marks a hard edge and is then stored as 0.
        segment.inverseLength = 1.0 / (stops[index + 1].location - stops[index].location);
        segment.hard = !std::isfinite(segment.inverseLength);
        if (segment.hard)
            segment.inverseLength = 0.0;
        segments->push_back(segment);
    }
    // With no segments the first colour covers the whole ramp, so a transparent one draws nothing.
    if (segments->empty() && op.first[3] <= 0.0)
        return;  // transparent throughout: nothing to draw

    // Range and rounding error of t over the pixels touched, to decide whether single precision is
    // exact enough (within a small part of 1/255) for every segment of this ramp.
    double lowest = 0.0;
    double highest = 0.0;
    double magnitude = 0.0;
    double largestTerms = 0.0;  // radial: the largest t² over the pixels
    std::unique_ptr<std::vector<double>> terms;
    std::unique_ptr<std::vector<float>> termsSingle;
    if (layer.type() == GradientLayerType::axial) {
        op.kind = OpKind::axial;
        op.startX = start.x;
        op.startY = start.y;
        op.deltaX = end.x - start.x;
        op.deltaY = end.y - start.y;
        op.lengthSquared = op.deltaX * op.deltaX + op.deltaY * op.deltaY;
        // The span of t comes from the first and last rows and columns, taking t as a row base
        // plus step times column. A zero-length axis leaves lowest, highest and magnitude at 0.
        if (op.lengthSquared > 0.0) {
            const double step = axialColumnStep(op);
            const double firstBase = axialRowBase(op, op.rowBegin);
            const double lastBase = axialRowBase(op, op.rowEnd - 1);
            const double firstColumn = step * op.columnBegin;
            const double lastColumn = step * op.columnEnd;
            lowest = std::min({firstBase, lastBase}) + std::min(firstColumn, lastColumn);
            highest = std::max({firstBase, lastBase}) + std::max(firstColumn, lastColumn);
            magnitude = std::max(std::abs(firstBase), std::abs(lastBase)) +
                        std::max(std::abs(firstColumn), std::abs(lastColumn));
        }
    } else {
        op.kind = OpKind::radial;
        op.startX = start.x;
        op.startY = start.y;
        op.radiusX = std::abs(end.x - start.x);
        op.radiusY = std::abs(end.y - start.y);
        // Columns outside the op's span stay 0 in both tables.
        const std::size_t count = static_cast<std::size_t>(m_width) + 64;
        terms = std::make_unique<std::vector<double>>(count, 0.0);
        termsSingle = std::make_unique<std::vector<float>>(count, 0.0f);
        double largestColumn = 0.0;
        // Each column keeps du² in double from the unit coordinate, and the square of the
        // pixel-based distance in float. Only finite terms count towards the largest.
        for (int column = op.columnBegin; column < op.columnEnd; ++column) {
            const double du =
                radialDistance(unitCoordinate(column, op.scale, op.unitLeft, op.unitWidth), op.startX, op.radiusX);
            const double term = du * du;
            (*terms)[static_cast<std::size_t>(column)] = term;
            const double pixelDistance =
                radialDistanceInPixels(column, op.scale, op.unitLeft, op.unitWidth, op.startX, op.radiusX);
            (*termsSingle)[static_cast<std::size_t>(column)] = static_cast<float>(pixelDistance * pixelDistance);
            if (std::isfinite(term))
                largestColumn = std::max(largestColumn, term);
        }
        double largestRow = 0.0;
        for (const int row : {op.rowBegin, op.rowEnd - 1}) {
            const double term = radialRowTerm(op, row);
            if (std::isfinite(term))
                largestRow = std::max(largestRow, term);
        }
        // The row term is largest at the first or last row unless the centre lies outside; either
        // way the ends bound it, as |v − centre| is largest at an end of the row range.
        largestTerms = largestColumn + largestRow;
        // t here is a distance, so lowest stays 0. A largest column term of 9 and a largest row
        // term of 16 give highest 5.
        highest = std::sqrt(largestTerms);
        magnitude = highest;
    }

    // Magnitudes below 1 count as 1. Magnitude 1000 gives an error of 1000 × 8 / 16777216, about
    // 4.8e-4.
    const double error = singlePrecisionError(std::max(magnitude, 1.0));
    // Single precision holds t and the stops only within its range: t or a location near or past
    // its largest value, or a steepness too small for it, would turn into infinity or zero.
    bool fitsSingle = magnitude < kSingleRange && (op.kind != OpKind::radial || largestTerms < kSingleRange);
    // Each of location, inverse length and their product must be zero or lie strictly between
    // 1e-30 and 1e30.
    for (const auto &segment : *segments) {
        for (const double value : {segment.location, segment.inverseLength, segment.location * segment.inverseLength}) {
            fitsSingle = fitsSingle &&
                         (value == 0.0 || (std::abs(value) < kSingleRange && std::abs(value) > 1.0 / kSingleRange));
        }
    }
    if (!fitsSingle)
        op.precision = Precision::full;
    // Segments whose piece lies wholly outside [lowest − 4·error, highest + 4·error] are skipped.
    // Any other hard edge forces double precision. Otherwise double is forced when 2 × largest
    // delta × inverse length × error exceeds 0.1/255. With delta 1, inverse 100 and error 4.8e-4
    // this is 0.095, so full.
    for (const auto &segment : *segments) {
        // A hard edge or steep piece that no pixel comes near is harmless in single precision.
        const double location = segment.location;
        // A hard edge's piece ends where it starts.
        const double pieceEnd = segment.hard ? location : location + 1.0 / segment.inverseLength;
        if (pieceEnd < lowest - 4.0 * error || location > highest + 4.0 * error)
            continue;
        double largestDelta = 0.0;
        for (const double delta : segment.delta)
            largestDelta = std::max(largestDelta, std::abs(delta));
        if (segment.hard || 2.0 * largestDelta * segment.inverseLength * error > 0.1 / 255.0) {
            op.precision = Precision::full;
        }
    }

    // All four are pushed together so one index names an op and its storage. Moving the
    // unique_ptrs leaves the inner buffers where they are.
    m_ops.push_back(op);
    m_segments.push_back(std::move(segments));
    m_columnTerms.push_back(std::move(terms));
    m_columnTermsSingle.push_back(std::move(termsSingle));
}

// Runs once, after all ops are added: it stores raw pointers into the segment and term buffers,
// and m_ops.data() in the KernelPlan.
void Plan::finish()
{
    m_uniformAlongX.resize(m_ops.size());
    m_symmetricSingle.resize(m_ops.size());
    m_symmetricFull.resize(m_ops.size());
    for (std::size_t index = 0; index < m_ops.size(); ++index) {
        KernelOp &op = m_ops[index];
        for (std::size_t channel = 0; channel < 4; ++channel)
            op.firstSingle[channel] = static_cast<float>(op.first[channel]);
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Channel value × 255 + 0.5, so 0.5 becomes 128.0; alpha gets no byte value.
            op.firstBytes[channel] = static_cast<float>(op.first[channel] * 255.0 + 0.5);
        }
        // Opaque only when the first alpha is exactly 1 and no segment changes alpha.
        op.opaque = op.first[3] == 1.0;
        op.lastLocationSingle = static_cast<float>(op.lastLocation);
        for (std::size_t channel = 0; channel < 4; ++channel)
            op.lastSingle[channel] = static_cast<float>(op.last[channel]);
        if (m_segments[index]) {
            for (auto &segment : *m_segments[index]) {
                op.opaque = op.opaque && segment.delta[3] == 0.0;
                segment.locationSingle = static_cast<float>(segment.location);
                segment.inverseLengthSingle = static_cast<float>(segment.inverseLength);
                // With this offset, t × inverse + offset equals (t − location) × inverse. Location
                // 0.25 and inverse 2 give −0.5.
                segment.offsetSingle = static_cast<float>(-segment.location * segment.inverseLength);
                for (std::size_t channel = 0; channel < 4; ++channel) {
                    segment.deltaSingle[channel] = static_cast<float>(segment.delta[channel]);
                }
                for (std::size_t channel = 0; channel < 3; ++channel) {
                    segment.deltaBytes[channel] = static_cast<float>(segment.delta[channel] * 255.0);
                }
            }
            op.segments = m_segments[index]->data();
            op.segmentCount = static_cast<int>(m_segments[index]->size());
        }
        if (m_columnTerms[index]) {
            op.columnTerms = m_columnTerms[index]->data();
            op.columnTermsSingle = m_columnTermsSingle[index]->data();
        }
        // The op must reach both image edges for its rows to be uniform or mirrored.
        const bool fullWidth = op.left <= 0.0 && op.right >= static_cast<double>(m_width);
        bool uniform = fullWidth;
        // Axial ops are uniform when the axis has no x part or no positive length, including NaN.
        // Ops of other kinds need full width alone.
        if (op.kind == OpKind::axial) {
            uniform = uniform && (op.deltaX == 0.0 || !(op.lengthSquared > 0.0));
        } else if (op.kind == OpKind::radial) {
            const auto *terms = op.columnTerms;
            uniform = uniform && std::all_of(terms + op.columnBegin, terms + op.columnEnd,
                                             [&](double term) { return term == terms[op.columnBegin]; });
        }
        m_uniformAlongX[index] = uniform;

        // Mirror symmetry about the vertical centre line, bit for bit in the terms the kernels use.
        const auto symmetric = [&](const auto *terms) {
            for (int column = 0; column < m_width / 2; ++column) {
                if (terms[column] != terms[m_width - 1 - column])
                    return false;
            }
            return true;
        };
        // Uniform ops count as symmetric. Only full-width radial ops are tested, and every other
        // non-uniform op counts as not symmetric.
        bool symmetricSingle = uniform;
        bool symmetricFull = uniform;
        if (!uniform && fullWidth && op.kind == OpKind::radial) {
            symmetricSingle = symmetric(op.columnTermsSingle);
            symmetricFull = symmetric(op.columnTerms);
        }
        m_symmetricSingle[index] = symmetricSingle;
        m_symmetricFull[index] = symmetricFull;
    }
    // Asked for every row while the work is classified: kept per row rather than searched for.
    m_fullRows.assign(static_cast<std::size_t>(m_height), 0);
    for (const KernelOp &op : m_ops) {
        if (op.precision == Precision::full) {
            std::fill(m_fullRows.begin() + op.rowBegin, m_fullRows.begin() + op.rowEnd, std::uint8_t{1});
        }
    }
    // Holds m_ops.data(), so m_ops must not grow after this.
    m_kernelPlan = KernelPlan{m_ops.data(), static_cast<int>(m_ops.size()), m_width, m_height, m_backdrop};
}

bool Plan::isRowSymmetric(int row) const
{
    // With an existing backdrop, no row is reported symmetric.
    if (m_backdrop == Backdrop::existing)
        return false;
    // The row's precision picks the flag, since single and double column terms can differ in
    // symmetry.
    const bool full = needsFullPrecision(row);
    for (std::size_t index = 0; index < m_ops.size(); ++index) {
        const KernelOp &op = m_ops[index];
        if (row < op.rowBegin || row >= op.rowEnd)
            continue;
        if (!(full ? m_symmetricFull[index] : m_symmetricSingle[index]))
            return false;
    }
    return true;
}

// No range check: row must lie in [0, height).
bool Plan::needsFullPrecision(int row) const { return m_fullRows[static_cast<std::size_t>(row)] != 0; }

// One precision value, then coverage and gradient for each op: three ops give 7.
std::size_t Plan::rowKeySize() const { return 1 + 2 * m_ops.size(); }

std::vector<std::uint8_t> Plan::uniformRows() const
{
    // Rows start uniform unless the backdrop is existing. Each op not uniform along x clears its
    // rows, and rows no op covers stay uniform.
    std::vector<std::uint8_t> uniform(static_cast<std::size_t>(m_height), m_backdrop == Backdrop::existing ? 0 : 1);
    for (std::size_t index = 0; index < m_ops.size(); ++index) {
        if (m_uniformAlongX[index])
            continue;
        std::fill(uniform.begin() + m_ops[index].rowBegin, uniform.begin() + m_ops[index].rowEnd, std::uint8_t{0});
    }
    return uniform;
}

// key must have room for rowKeySize() values. A coverage of −1 with gradient 0 marks an op that
// does not cover the row.
void Plan::rowKey(int row, double *key) const
{
    // The precision the row is drawn in, then each operation's row terms (or a mark that the
    // operation does not touch the row).
    const bool full = needsFullPrecision(row);
    *key++ = full ? 1.0 : 0.0;
    for (const KernelOp &op : m_ops) {
        RowTerms terms{-1.0, 0.0};
        if (row >= op.rowBegin && row < op.rowEnd)
            terms = rowTerms(op, row, full);
        *key++ = terms.coverage;
        *key++ = terms.gradient;
    }
}

}  // namespace hb::render::detail
