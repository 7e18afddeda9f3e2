#pragma once

#include <memory>

#include "catalogs/uigradients/ui_gradient.h"
#include "catalogs/webgradients/gradients.h"
#include "platform/view/view.h"

namespace hb::browser {

// One catalog entry's gradient filling the view: the entry's layer tree (webgradients) or its
// colours from top to bottom (uiGradients), sized to the view at every layout.
class GradientSquare : public view::View {
    Q_OBJECT

public:
    explicit GradientSquare(Gradients entry, QWidget *parent = nullptr);
    explicit GradientSquare(UIGradient entry, QWidget *parent = nullptr);

    void layoutSubviews() override;

private:
    void showTree(std::shared_ptr<graphics::Layer> tree);

    std::shared_ptr<graphics::Layer> m_tree;
};

}  // namespace hb::browser
