#pragma once

#include "browser/cards/gradient_card_view.h"
#include "catalogs/webgradients/gradients.h"

namespace hb::browser {

// The card of a webgradients entry: number and likes by its raw value (1 to 180), likes under
// `webgradientsLikes`, toasts in the container "GradientCardView" + raw value, the entry's own
// layer tree saved.
class GGradientCardView final : public GradientCardView {
    Q_OBJECT

public:
    // `itemWidth` is the screen's binding to the stored item width, read when saving.
    GGradientCardView(Gradients gradient, CardServices services, defaults::AppStorage<double> itemWidth,
                      QWidget *parent = nullptr);

    Gradients gradient() const { return m_gradient; }

    // Asks the screen to preview this entry (previewGradientSelected).
    void openPreview() override;

    // This card's height at `width` were it showing `other`'s texts.
    using GradientCardView::heightForWidthShowing;
    int heightForWidthShowing(Gradients other, int width) const;

signals:
    // The screen sets its preview selection to the entry; how the preview comes in is the screen's.
    void previewGradientSelected(hb::Gradients gradient);

private:
    Gradients m_gradient;
};

}  // namespace hb::browser
