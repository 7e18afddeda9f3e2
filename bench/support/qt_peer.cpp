/*
 * Draws a graphics layer tree with QPainter, mirroring our renderer: a fill for the background
 * colour, then a linear or radial gradient brush, then each sublayer into the same rectangle,
 * recursively. Gradient points are unit fractions of the rectangle and are mapped onto it by the
 * brush transform. Stops are turned into a Qt stop list confined to 0..1. The first background
 * filter's blend mode picks the composition mode for the gradient.
 */
#include "qt_peer.h"

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace hb::bench {
namespace {

using graphics::GradientLayer;
using graphics::Layer;

QColor qtColor(const hb::graphics::Color &colour)
{
    return QColor::fromRgbF(float(colour.red()), float(colour.green()), float(colour.blue()), float(colour.alpha()));
}

// QGradient takes stops in 0..1 only: stops outside are replaced by the colours the gradient has
// at 0 and 1, interpolated as our renderer does.
QGradientStops qtStops(const GradientLayer &layer)
{
    const auto &colours = layer.colors();
    const auto &locations = layer.locations();
    std::vector<std::pair<double, hb::graphics::Color>> stops;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Without locations, or when their count differs from the colours', stops are spread
        // evenly: three colours sit at 0, 0.5 and 1, and a lone colour sits at 0.
        const double even = colours.size() == 1 ? 0.0 : double(i) / double(colours.size() - 1);
        stops.emplace_back(locations && locations->size() == colours.size() ? (*locations)[i] : even, colours[i]);
    }
    // A stable sort keeps colours that share a location in their given order, so the later one
    // wins just past that point.
    std::stable_sort(stops.begin(), stops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    const auto colourAt = [&stops](double t) {
        if (t <= stops.begin()->first)
            return qtColor(stops.begin()->second);
        if (t >= stops.rbegin()->first)
            return qtColor(stops.rbegin()->second);
        // The walk stops before the end because t is strictly below the last location here.
        // Example: red at -0.5 and blue at 0.5 give, at t = 0, k = 0 and f = 0.5, an even mix.
        std::size_t k = 0;
        while (stops[k + 1].first <= t)
            ++k;
        const double f = (t - stops[k].first) / (stops[k + 1].first - stops[k].first);
        const auto &a = stops[k].second;
        const auto &b = stops[k + 1].second;
        const auto mix = [f](double x, double y) { return float(x + (y - x) * f); };
        return QColor::fromRgbF(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                                mix(a.alpha(), b.alpha()));
    };
    // The colours at exactly 0 and 1 come from colourAt, so stops at or beyond either end are
    // skipped below and folded into these two.
    QGradientStops result{{0.0, colourAt(0.0)}};
    for (const auto &[at, colour] : stops) {
        if (at > 0.0 && at < 1.0)
            result.append({at, qtColor(colour)});
    }
    result.append({1.0, colourAt(1.0)});
    return result;
}

QPainter::CompositionMode qtMode(const Layer &layer)
{
    // With no background filter, or a mode not listed, the gradient is drawn source-over. Only the
    // first filter's mode counts.
    if (layer.backgroundFilters().empty())
        return QPainter::CompositionMode_SourceOver;
    switch (layer.backgroundFilters().front().mode) {
    case hb::graphics::BlendMode::multiply:
        return QPainter::CompositionMode_Multiply;
    case hb::graphics::BlendMode::screen:
        return QPainter::CompositionMode_Screen;
    case hb::graphics::BlendMode::overlay:
        return QPainter::CompositionMode_Overlay;
    case hb::graphics::BlendMode::lighten:
        return QPainter::CompositionMode_Lighten;
    case hb::graphics::BlendMode::softLight:
        return QPainter::CompositionMode_SoftLight;
    case hb::graphics::BlendMode::colorBurn:
        return QPainter::CompositionMode_ColorBurn;
    }
    return QPainter::CompositionMode_SourceOver;
}

}  // namespace

void qtDrawLayer(QPainter &painter, const Layer &layer, const QRectF &rect)
{
    if (const auto &background = layer.backgroundColor()) {
        // The mode is set here because a gradient drawn earlier may have left another composition
        // mode on the painter.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(rect, qtColor(*background));
    }
    // Our renderer draws no gradient for a conic layer (the catalogs have none); neither does this.
    const GradientLayer *gradient = layer.asGradientLayer();
    if (gradient && !gradient->colors().empty() && gradient->type() != hb::graphics::GradientLayerType::conic) {
        const auto start = gradient->startPoint();
        const auto end = gradient->endPoint();
        QBrush brush;
        if (gradient->type() == hb::graphics::GradientLayerType::radial) {
            QRadialGradient radial(QPointF(0, 0), 1.0);
            radial.setStops(qtStops(*gradient));
            brush = QBrush(radial);
            // The unit radial gradient at the origin is moved to the start point and stretched so
            // its radius reaches the end point on each axis. The 1e-9 floor keeps the scale
            // nonzero when start and end share an axis.
            brush.setTransform(QTransform::fromTranslate(start.x * rect.width(), start.y * rect.height())
                                   .scale(std::max(std::abs(end.x - start.x), 1e-9) * rect.width(),
                                          std::max(std::abs(end.y - start.y), 1e-9) * rect.height()));
        } else {
            QLinearGradient linear(QPointF(start.x, start.y), QPointF(end.x, end.y));
            linear.setStops(qtStops(*gradient));
            brush = QBrush(linear);
            // Scaling by width and height maps the unit point (1, 1) to a full-width, full-height
            // offset.
            brush.setTransform(QTransform::fromScale(rect.width(), rect.height()));
        }
        painter.setCompositionMode(qtMode(*gradient));
        painter.fillRect(rect, brush);
    }
    // Sublayers are drawn after their parent and in order, so later ones land on top.
    for (const auto &sublayer : layer.sublayers()) {
        qtDrawLayer(painter, *sublayer, rect);
    }
}

}  // namespace hb::bench
