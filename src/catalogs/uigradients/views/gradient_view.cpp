#include "catalogs/uigradients/views/gradient_view.h"

#include "platform/graphics/animation.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace hb {

namespace {

using graphics::Color;

Color blend(const Color& from, const Color& to, double t)
{
    const auto mix = [t](double a, double b) { return a + t * (b - a); };
    return Color::rgb(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                      mix(from.alpha(), to.alpha()));
}

}  // namespace

GradientView::GradientView(QWidget* parent) : GradientView(graphics::Rect{}, parent) {}

GradientView::GradientView(const graphics::Rect& frame, QWidget* parent) : GradientView(layerClass(), frame, parent) {}

GradientView::GradientView(std::shared_ptr<graphics::Layer> layer, const graphics::Rect& frame, QWidget* parent)
    : View(std::move(layer), frame, parent)
{
    // Runs this class's setup: a subclass is not built yet, so its override cannot be reached here.
    setup();
}

std::shared_ptr<graphics::Layer> GradientView::layerClass()
{
    return graphics::GradientLayer::make();
}

void GradientView::setColors(std::optional<std::vector<Color>> colors)
{
    colors_ = std::move(colors);
    pushColors();
}

void GradientView::setLocations(std::optional<std::vector<double>> locations)
{
    locations_ = std::move(locations);
    pushLocations();
}

void GradientView::setStartPoint(graphics::Point point)
{
    startPoint_ = point;
    pushStartPoint();
}

void GradientView::setEndPoint(graphics::Point point)
{
    endPoint_ = point;
    pushEndPoint();
}

void GradientView::pushColors()
{
    if (graphics::GradientLayer* layer = gradientLayer()) {
        layer->setColors(colors_.value_or(std::vector<Color>{}));
        setNeedsDisplay();
    }
}

void GradientView::pushLocations()
{
    if (graphics::GradientLayer* layer = gradientLayer()) {
        layer->setLocations(locations_.value_or(std::vector<double>{}));
        setNeedsDisplay();
    }
}

void GradientView::pushStartPoint()
{
    if (graphics::GradientLayer* layer = gradientLayer()) {
        layer->setStartPoint(startPoint());
        setNeedsDisplay();
    }
}

void GradientView::pushEndPoint()
{
    if (graphics::GradientLayer* layer = gradientLayer()) {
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

std::optional<std::vector<Color>> GradientView::stretchedColors(const std::optional<std::vector<Color>>& list,
                                                                const std::optional<std::vector<Color>>& other)
{
    if (!list || list->empty()) return std::nullopt;
    if (!other || other->size() <= list->size()) return list;

    const std::vector<Color>& from = *list;
    const std::size_t count = other->size();
    const std::size_t segments = from.size() - 1;
    std::vector<Color> stretched;
    stretched.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Evenly spaced stops before and after: new stop i lies at i / (count − 1) along the
        // gradient, which is `position` segments into the old list.
        const double position = static_cast<double>(i * segments) / static_cast<double>(count - 1);
        const auto below = static_cast<std::size_t>(std::floor(position));
        const double t = position - static_cast<double>(below);
        // Where a new stop meets an old one, the old colour is kept as it is (model and all), so
        // the ends are exactly the list's first and last colours.
        if (t == 0.0 || below >= segments) {
            stretched.push_back(from[std::min(below, segments)]);
        } else {
            stretched.push_back(blend(from[below], from[below + 1], t));
        }
    }
    return stretched;
}

void GradientView::setColors(std::vector<Color> newColors, bool animated, double duration,
                             std::function<void()> completion)
{
    // The current look with as many colours as the new one, so that the two pair up.
    setColors(stretchedColors(colors(), newColors));
    graphics::GradientLayer* layer = gradientLayer();
    const std::optional<std::vector<Color>> fromValue =
        layer ? std::optional<std::vector<Color>>(layer->colors()) : std::nullopt;
    const std::optional<std::vector<Color>> stretchedNew = std::move(newColors);
    setColors(stretchedColors(stretchedNew, colors()));

    if (!animated || !layer) {
        if (completion) completion();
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
        if (completion) completion();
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
