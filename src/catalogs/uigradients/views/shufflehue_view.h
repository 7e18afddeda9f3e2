#pragma once

#include "catalogs/uigradients/ui_gradient.h"
#include "catalogs/uigradients/views/gradient_view.h"

#include <functional>
#include <optional>

namespace hb {

// A gradient view that shows one uiGradients entry. It starts on an entry drawn by the module's
// random picker, which also becomes the picker's previous pick. Main thread only.
class ShufflehueView : public GradientView {
public:
    // Both end with randomize(false, no completion), this class's own.
    explicit ShufflehueView(QWidget *parent = nullptr);
    explicit ShufflehueView(const graphics::Rect &frame, QWidget *parent = nullptr);

    // The last entry drawn by randomize; setGradient does not change it, and setting it changes
    // nothing on screen.
    virtual std::optional<UIGradient> gradient() const { return m_gradient; }
    virtual void setGradient(std::optional<UIGradient> gradient) { m_gradient = gradient; }
    using GradientView::setGradient;

    // Draws an entry, keeps it in `gradient` and shows its colours over 1.0 second when animated.
    virtual UIGradient randomize(bool animated, std::function<void()> completion);

private:
    std::optional<UIGradient> m_gradient;
};

}  // namespace hb
