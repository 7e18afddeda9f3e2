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
                      QWidget* parent = nullptr);

    Gradients gradient() const { return gradient_; }

    // Asks the screen to preview this entry (previewGradientSelected).
    void openPreview() override;

signals:
    // The screen sets its preview selection to the entry, moving with previewAnimation().
    void previewGradientSelected(hb::Gradients gradient);

private:
    Gradients gradient_;
};

}  // namespace hb::browser
