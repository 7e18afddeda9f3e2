#include "catalogs/uigradients/views/gradient_view.h"

#include "drawing/graphics/basic_animation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace hb {

namespace {

using graphics::Color;

Color blend(const Color &from, const Color &to, double t)
{
    const auto mix = [t](double a, double b) { return a + t * (b - a); };
    return Color::rgb(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                      mix(from.alpha(), to.alpha()));
}

// The gradient `list` shows with evenly spaced stops, read at `count` evenly spaced stops. Where a
// new stop meets an old one the old colour is kept as it is (model and all), so the ends are exactly
// the list's first and last colours. `list` must not be empty and `count` must be at least 2.
std::vector<Color> resampled(const std::vector<Color> &list, std::size_t count)
{
    const std::size_t segments = list.size() - 1;
    std::vector<Color> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // New stop i lies at i / (count − 1) along the gradient, `position` old segments in.
        const double position = static_cast<double>(i * segments) / static_cast<double>(count - 1);
        const auto below = std::min(static_cast<std::size_t>(std::floor(position)), segments);
        const double t = position - static_cast<double>(below);
        if (t == 0.0 || below == segments) {
            result.push_back(list[below]);
        } else {
            result.push_back(blend(list[below], list[below + 1], t));
        }
    }
    return result;
}

// Whether n evenly spaced colours can be stretched to m without changing the look: every old stop
// must fall on a new one.
bool stretchesExactly(std::size_t n, std::size_t m) { return n == 1 || (m - 1) % (n - 1) == 0; }

}  // namespace

GradientView::GradientView(QWidget *parent) : GradientView(graphics::Rect{}, parent) {}

GradientView::GradientView(const graphics::Rect &frame, QWidget *parent) : GradientView(layerClass(), frame, parent) {}

GradientView::GradientView(std::shared_ptr<graphics::Layer> layer, const graphics::Rect &frame, QWidget *parent)
    : View(std::move(layer), frame, parent)
{
    // Runs this class's setup: a subclass is not built yet, so its override cannot be reached here.
    setup();
}

std::shared_ptr<graphics::Layer> GradientView::layerClass() { return graphics::GradientLayer::make(); }

void GradientView::setColors(std::optional<std::vector<Color>> colors)
{
    m_colors = std::move(colors);
    pushColors();
}

void GradientView::setLocations(std::optional<std::vector<double>> locations)
{
    m_locations = std::move(locations);
    pushLocations();
}

void GradientView::setStartPoint(graphics::Point point)
{
    m_startPoint = point;
    pushStartPoint();
}

void GradientView::setEndPoint(graphics::Point point)
{
    m_endPoint = point;
    pushEndPoint();
}

void GradientView::pushColors()
{
    if (graphics::GradientLayer *layer = gradientLayer()) {
        layer->setColors(m_colors.value_or(std::vector<Color>{}));
        setNeedsDisplay();
    }
}

void GradientView::pushLocations()
{
    if (graphics::GradientLayer *layer = gradientLayer()) {
        layer->setLocations(m_locations.value_or(std::vector<double>{}));
        setNeedsDisplay();
    }
}

void GradientView::pushStartPoint()
{
    if (graphics::GradientLayer *layer = gradientLayer()) {
        layer->setStartPoint(startPoint());
        setNeedsDisplay();
    }
}

void GradientView::pushEndPoint()
{
    if (graphics::GradientLayer *layer = gradientLayer()) {
        layer->setEndPoint(endPoint());
        setNeedsDisplay();
    }
}

void GradientView::setup()
{
    setColors(std::vector<Color>{Color::white(), Color::black()});
    // Through the getters, so that a subclass's direction reaches the layer. The locations stay
    // absent on the layer, which then spaces the colours evenly.
    pushStartPoint();
    pushEndPoint();
}

std::optional<std::vector<Color>> GradientView::stretchedColors(const std::optional<std::vector<Color>> &list,
                                                                const std::optional<std::vector<Color>> &other)
{
    if (!list || list->empty())
        return std::nullopt;
    if (!other || other->size() <= list->size())
        return list;
    return resampled(*list, other->size());
}

void GradientView::setColors(std::vector<Color> newColors, bool animated, double duration,
                             std::function<void()> completion)
{
    // The current look with as many colours as the new one, so that the two pair up.
    setColors(stretchedColors(colors(), newColors));
    graphics::GradientLayer *layer = gradientLayer();
    std::optional<std::vector<Color>> fromValue =
        layer ? std::optional<std::vector<Color>>(layer->colors()) : std::nullopt;
    const std::size_t current = colors() ? colors()->size() : 0;
    if (!newColors.empty() && current > newColors.size() && !stretchesExactly(newColors.size(), current)) {
        // Stretched to the current count, the new list would show a different gradient (its stops
        // cannot all land on evenly spaced new ones). The end look must be exact, so the new list
        // stays as it is and the start of the animation is the one read at its stops instead.
        if (fromValue && !fromValue->empty())
            fromValue = resampled(*fromValue, newColors.size());
        setColors(std::optional<std::vector<Color>>(std::move(newColors)));
    } else {
        const std::optional<std::vector<Color>> requested = std::move(newColors);
        setColors(stretchedColors(requested, colors()));
    }

    if (!animated || !layer) {
        if (completion)
            completion();
        return;
    }
    graphics::Transaction::begin();
    auto animation = graphics::BasicAnimation::withKeyPath("colors");
    animation.fromValue = fromValue;
    animation.toValue = layer->colors();
    animation.duration = duration;
    animation.removedOnCompletion = true;
    animation.fillMode = graphics::FillMode::forwards;
    animation.timingFunction = graphics::TimingFunction::linear;
    graphics::Transaction::setCompletionBlock([completion = std::move(completion)] {
        if (completion)
            completion();
    });
    layer->addAnimation(std::move(animation), "colors");
    graphics::Transaction::commit();
    setNeedsDisplay();
}

void GradientView::setGradient(UIGradient gradient, bool animated, std::function<void()> completion)
{
    setColors(gradient.data().colors, animated, 1.0, std::move(completion));
}

}  // namespace hb
