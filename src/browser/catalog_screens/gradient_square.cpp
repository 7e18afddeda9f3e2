#include "browser/catalog_screens/gradient_square.h"

namespace hb::browser {

namespace {

std::shared_ptr<graphics::Layer> topToBottom(UIGradient entry)
{
    auto layer = graphics::GradientLayer::make();
    layer->setColors(entry.data().colors);
    layer->setStartPoint({0.5, 0.0});
    layer->setEndPoint({0.5, 1.0});
    return layer;
}

}  // namespace

GradientSquare::GradientSquare(Gradients entry, QWidget *parent) : view::View(parent) { showTree(entry.layer()); }

GradientSquare::GradientSquare(UIGradient entry, QWidget *parent) : view::View(parent) { showTree(topToBottom(entry)); }

void GradientSquare::showTree(std::shared_ptr<graphics::Layer> tree)
{
    m_tree = std::move(tree);
    layer().addSublayer(m_tree);
    setNeedsLayout();
    setNeedsDisplay();
}

void GradientSquare::layoutSubviews()
{
    // The root and its direct sublayers all cover the view: the layered entries draw each of their
    // gradients over the whole square.
    const graphics::Rect area = bounds();
    m_tree->setFrame(area);
    for (const std::shared_ptr<graphics::Layer> &sublayer : m_tree->sublayers()) {
        sublayer->setFrame(area);
    }
}

}  // namespace hb::browser
