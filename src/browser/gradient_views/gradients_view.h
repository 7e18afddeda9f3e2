#pragma once

#include "drawing/graphics/geometry.h"
#include "drawing/graphics/layer.h"
#include "toolkit/view/view.h"

#include <memory>

namespace hb {

class GGradientView;

// A plain-layered view that holds one webgradients layer tree as a sublayer of its own layer and
// sizes it, and each of the tree's direct sublayers, to its bounds on every layout. It starts with
// the tree of deepBlue. Main thread only.
class GradientsView : public view::View {
public:
    explicit GradientsView(QWidget *parent = nullptr);
    explicit GradientsView(const graphics::Rect &frame, QWidget *parent = nullptr);

    void layoutSubviews() override;

    // The root of the tree shown now; always a direct sublayer of layer().
    const std::shared_ptr<graphics::Layer> &gradientLayer() const { return m_gradientLayer; }

private:
    // The wrapper swaps the tree in place (GGradientView::updateUIView).
    friend class GGradientView;

    std::shared_ptr<graphics::Layer> m_gradientLayer;
};

}  // namespace hb
