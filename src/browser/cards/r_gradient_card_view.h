#pragma once

#include "browser/cards/gradient_card_view.h"
#include "catalogs/uigradients/ui_gradient.h"

namespace hb::browser {

// The card of a uiGradients entry: likes and events by its raw value (0 to 381), the number in
// its title one more, likes under `uigradientsLikes`, toasts in the container "RGradientCardView"
// + raw value, the entry's render layer saved.
class RGradientCardView final : public GradientCardView {
    Q_OBJECT

public:
    RGradientCardView(UIGradient gradient, CardServices services, defaults::AppStorage<double> itemWidth,
                      QWidget *parent = nullptr);

    UIGradient gradient() const { return m_gradient; }

    void openPreview() override;

    // This card's height at `width` were it showing `other`'s texts.
    using GradientCardView::heightForWidthShowing;
    int heightForWidthShowing(UIGradient other, int width) const;

signals:
    void previewGradientSelected(hb::UIGradient gradient);

private:
    UIGradient m_gradient;
};

}  // namespace hb::browser
