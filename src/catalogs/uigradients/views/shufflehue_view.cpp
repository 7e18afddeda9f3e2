/*
 * Keeps a gradient view on a randomly drawn uiGradients entry. Each draw is stored first, and then
 * its colours go to the view's colour change.
 */
#include "catalogs/uigradients/views/shufflehue_view.h"

#include "catalogs/uigradients/shufflehue.h"

#include <utility>

namespace hb {

ShufflehueView::ShufflehueView(QWidget *parent) : ShufflehueView(graphics::Rect{}, parent) {}

ShufflehueView::ShufflehueView(const graphics::Rect &frame, QWidget *parent) : GradientView(frame, parent)
{
    randomize(false, nullptr);
}

UIGradient ShufflehueView::randomize(bool animated, std::function<void()> completion)
{
    const UIGradient drawn = Shufflehue::randomize();
    // The entry is stored before the colours change, so gradient() names the new entry even while
    // an animation is still running.
    setGradient(std::optional<UIGradient>(drawn));
    setColors(drawn.data().colors, animated, 1.0, std::move(completion));
    return drawn;
}

}  // namespace hb
