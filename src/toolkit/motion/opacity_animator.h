#pragma once

#include <QObject>
#include <QPointer>

#include "toolkit/motion/animation.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;
class QWidget;

namespace hb::motion {

// Moves a widget's opacity to a target along an Animation. The widget carries an opacity effect
// only while it is not fully opaque: the effect renders the widget through an off-screen pass, which
// is a cost a fully visible widget should not pay. A new target takes over from wherever the
// opacity is at that moment.
class OpacityAnimator : public QObject {
    Q_OBJECT

public:
    // Becomes a child of `target` and lives as long as it.
    explicit OpacityAnimator(QWidget *target);

    void animateTo(double opacity, const Animation &animation = {});
    // Jumps to `opacity` at once, stopping any animation.
    void setOpacity(double opacity);

    [[nodiscard]] double opacity() const { return m_opacity; }
    [[nodiscard]] double targetOpacity() const { return m_target; }
    [[nodiscard]] bool isAnimating() const;

    // Moves a running animation to `seconds` after its start, as a frame at that time would; for
    // tests that must not wait on the clock.
    void jumpTo(double seconds);

signals:
    // The opacity reached its target.
    void finished();

private:
    void apply(double opacity);
    void step(double seconds);
    void finish();

    QWidget *m_widget;
    QPointer<QGraphicsOpacityEffect> m_effect;
    QVariantAnimation *m_ticker;
    Animation m_animation;
    double m_from = 1.0;
    double m_opacity = 1.0;
    double m_target = 1.0;
    bool m_running = false;
};

// The widget's animator, made on first use.
[[nodiscard]] OpacityAnimator &opacityAnimator(QWidget *widget);

// The default transition, a fade: shows `widget` and fades it in from nothing.
void insertWithFade(QWidget *widget, const Animation &animation = {});
// Fades `widget` out and then deletes it. Input passes through it while it fades.
void removeWithFade(QWidget *widget, const Animation &animation = {});

}  // namespace hb::motion
