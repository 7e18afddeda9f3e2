#pragma once

#include "browser/gradient_views/gradients_view.h"
#include "catalogs/uigradients/ui_gradient.h"
#include "catalogs/uigradients/views/shufflehue_view.h"
#include "catalogs/webgradients/gradients.h"

#include <QWidget>

#include <functional>

namespace hb {

// A screen's view of one webgradients entry. It reads its binding (never writes it) and shows the
// entry through a GradientsView that fills whatever space the layout gives it; it has no size of
// its own. Main thread only.
//
// Whoever rebuilds the enclosing screen calls updateUIView() again: every update builds the entry's
// tree anew, even for the entry already shown.
class GGradientView : public QWidget {
public:
    using Binding = std::function<Gradients()>;

    explicit GGradientView(Binding gradient, QWidget *parent = nullptr);
    // A constant binding.
    explicit GGradientView(Gradients gradient, QWidget *parent = nullptr);

    // A new GradientsView with a zero frame (showing deepBlue until updated).
    static GradientsView *makeUIView(QWidget *parent);
    // Puts a new tree of the bound entry where the shown one stands among the view's sublayers and
    // lets the old one go; the next layout sizes it.
    void updateUIView(GradientsView &view) const;
    // The same on this wrapper's own view.
    void updateUIView() { updateUIView(*m_view); }

    GradientsView &uiView() const { return *m_view; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Binding m_gradient;
    GradientsView *m_view;
};

// A screen's view of one uiGradients entry, through a ShufflehueView. Making the view draws a
// random entry (and so moves the random picker's previous pick); the update right after shows the
// bound entry at once, before anything is drawn. Main thread only.
class RGradientView : public QWidget {
public:
    using Binding = std::function<UIGradient()>;

    explicit RGradientView(Binding gradient, QWidget *parent = nullptr);
    explicit RGradientView(UIGradient gradient, QWidget *parent = nullptr);

    static ShufflehueView *makeUIView(QWidget *parent);
    // The bound entry's colours, not animated, without a completion.
    void updateUIView(ShufflehueView &view) const;
    void updateUIView() { updateUIView(*m_view); }

    ShufflehueView &uiView() const { return *m_view; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Binding m_gradient;
    ShufflehueView *m_view;
};

}  // namespace hb
