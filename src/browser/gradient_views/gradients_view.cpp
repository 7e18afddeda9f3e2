#include "browser/gradient_views/gradients_view.h"

#include "catalogs/webgradients/gradients.h"

namespace hb {

GradientsView::GradientsView(QWidget* parent) : GradientsView(graphics::Rect{}, parent) {}

GradientsView::GradientsView(const graphics::Rect& frame, QWidget* parent)
    : View(frame, parent), gradientLayer_(Gradients(Gradients::deepBlue).layer())
{
    // Unsized until the first layout; on top of anything already in the backing layer.
    layer().addSublayer(gradientLayer_);
}

void GradientsView::layoutSubviews()
{
    View::layoutSubviews();
    const graphics::Rect area = bounds();
    gradientLayer_->setFrame(area);
    // One level deep: the catalog's trees are a gradient root, or a plain root over gradient layers.
    for (const auto& sublayer : gradientLayer_->sublayers()) sublayer->setFrame(area);
}

}  // namespace hb
