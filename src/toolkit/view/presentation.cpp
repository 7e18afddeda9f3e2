/*
 * Builds a separate copy of a layer tree for drawing, in which gradient layers show the colours
 * their "colors" animations present at the progress the caller reports. presentationTree walks the
 * model depth first, copying each layer and adding the copies of its sublayers in the same order,
 * while presentedColors works out one gradient's colours from its animation list.
 */
#include "toolkit/view/presentation.h"

namespace hb::view {

namespace {

void copyCommon(const graphics::Layer &from, graphics::Layer &to)
{
    // The frame carries the position, the bounds their own origin; their sizes agree.
    to.setFrame(from.frame());
    to.setBounds(from.bounds());
    to.setBackgroundColor(from.backgroundColor());
    to.setOpaque(from.isOpaque());
    to.setBackgroundFilters(from.backgroundFilters());
}

std::vector<graphics::Color> presentedColors(const graphics::Layer &layer, const std::vector<graphics::Color> &model,
                                             const AnimationProgress &progress)
{
    std::vector<graphics::Color> colors = model;
    // Each matching animation starts again from the model colours and replaces the result, so the
    // last applicable "colors" animation in the list wins.
    for (const graphics::Layer::RunningAnimation &running : layer.animations()) {
        const graphics::BasicAnimation &animation = running.animation;
        if (animation.keyPath != "colors")
            continue;
        // Once finished, an animation keeps its end colours only with forwards or both fill mode;
        // otherwise it leaves the colours untouched.
        if (running.finished) {
            const bool holdsEnd =
                animation.fillMode == graphics::FillMode::forwards || animation.fillMode == graphics::FillMode::both;
            if (holdsEnd)
                colors = animation.colorsAt(1.0, model);
            continue;
        }
        colors = animation.colorsAt(progress(running), model);
    }
    return colors;
}

}  // namespace

std::shared_ptr<graphics::Layer> presentationTree(const graphics::Layer &model, const AnimationProgress &progress)
{
    std::shared_ptr<graphics::Layer> copy;
    // Any other kind of layer becomes a plain Layer that carries only the common properties.
    if (const graphics::GradientLayer *gradient = model.asGradientLayer()) {
        auto gradientCopy = graphics::GradientLayer::make();
        gradientCopy->setType(gradient->type());
        gradientCopy->setColors(presentedColors(model, gradient->colors(), progress));
        gradientCopy->setLocations(gradient->locations());
        gradientCopy->setStartPoint(gradient->startPoint());
        gradientCopy->setEndPoint(gradient->endPoint());
        copy = std::move(gradientCopy);
    } else {
        copy = graphics::Layer::make();
    }
    copyCommon(model, *copy);
    for (const std::shared_ptr<graphics::Layer> &sublayer : model.sublayers()) {
        copy->addSublayer(presentationTree(*sublayer, progress));
    }
    return copy;
}

}  // namespace hb::view
