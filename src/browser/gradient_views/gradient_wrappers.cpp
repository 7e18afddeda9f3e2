#include "browser/gradient_views/gradient_wrappers.h"

#include <QResizeEvent>

#include <utility>

namespace hb {

GGradientView::GGradientView(Binding gradient, QWidget *parent)
    : QWidget(parent), m_gradient(std::move(gradient)), m_view(makeUIView(this))
{
    // No size of its own: Qt's default size for a new widget would be one.
    setGeometry(0, 0, 0, 0);
    updateUIView();
}

GGradientView::GGradientView(Gradients gradient, QWidget *parent)
    : GGradientView(Binding([gradient] { return gradient; }), parent)
{
}

GradientsView *GGradientView::makeUIView(QWidget *parent) { return new GradientsView(parent); }

void GGradientView::updateUIView(GradientsView &view) const
{
    std::shared_ptr<graphics::Layer> root = m_gradient().layer();
    if (!view.layer().replaceSublayer(*view.m_gradientLayer, root)) {
        // Someone took the tree out of the view: the new one goes on top, as on a new view.
        view.layer().addSublayer(root);
    }
    view.m_gradientLayer = std::move(root);
    view.setNeedsDisplay();
}

void GGradientView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view->resize(event->size());
}

RGradientView::RGradientView(Binding gradient, QWidget *parent)
    : QWidget(parent), m_gradient(std::move(gradient)), m_view(makeUIView(this))
{
    // No size of its own: Qt's default size for a new widget would be one.
    setGeometry(0, 0, 0, 0);
    updateUIView();
}

RGradientView::RGradientView(UIGradient gradient, QWidget *parent)
    : RGradientView(Binding([gradient] { return gradient; }), parent)
{
}

ShufflehueView *RGradientView::makeUIView(QWidget *parent) { return new ShufflehueView(parent); }

void RGradientView::updateUIView(ShufflehueView &view) const { view.setGradient(m_gradient(), false, nullptr); }

void RGradientView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view->resize(event->size());
}

}  // namespace hb
