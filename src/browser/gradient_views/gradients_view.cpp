#include "browser/gradient_views/gradients_view.h"

#include "catalogs/webgradients/gradients.h"

namespace hb {

GradientsView::GradientsView(QWidget *parent) : GradientsView(graphics::Rect{}, parent) {}

GradientsView::GradientsView(const graphics::Rect &frame, QWidget *parent)
    : View(frame, parent), m_gradientLayer(Gradients(Gradients::deepBlue).layer())
{
    // Unsized until the first layout; on top of anything already in the backing layer.
    layer().addSublayer(m_gradientLayer);
}

void GradientsView::layoutSubviews()
{
    View::layoutSubviews();
    const graphics::Rect area = bounds();
    m_gradientLayer->setFrame(area);
    // One level deep: the catalog's trees are a gradient root, or a plain root over gradient layers.
    for (const auto &sublayer : m_gradientLayer->sublayers())
        sublayer->setFrame(area);
}

}  // namespace hb
