/*
 * Drives one widget's opacity from its current value to a target, using a QVariantAnimation only
 * as a clock. On each tick the elapsed seconds go through the Animation's progress curve, and the
 * result is applied through a QGraphicsOpacityEffect that exists only while opacity is below 1.
 * animateTo and setOpacity each stop any run in progress first, so a new target starts from the
 * opacity last applied. The free functions find or make the one animator per widget by its object
 * name, and build a fade-in, and a fade-out followed by deletion, on top of it.
 */
#include "toolkit/motion/opacity_animator.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace hb::motion {

OpacityAnimator::OpacityAnimator(QWidget *target)
    : QObject(target), m_widget(target), m_ticker(new QVariantAnimation(this))
{
    // opacityAnimator() finds this instance again by this exact name; without it each call would
    // make another animator for the same widget.
    setObjectName(QStringLiteral("opacityAnimator"));
    // The ticker only counts time; the curve is the Animation's.
    m_ticker->setStartValue(0.0);
    m_ticker->setEndValue(1.0);
    m_ticker->setEasingCurve(QEasingCurve::Linear);
    // The ticker's value is ignored: elapsed milliseconds are read and turned into seconds, so all
    // easing comes from Animation::progress.
    connect(m_ticker, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &) { step(m_ticker->currentTime() / 1000.0); });
    // Covers a run whose last frame fell short of the duration; finish() returns early if step()
    // got there first.
    connect(m_ticker, &QVariantAnimation::finished, this, &OpacityAnimator::finish);
}

bool OpacityAnimator::isAnimating() const { return m_ticker->state() == QAbstractAnimation::Running; }

void OpacityAnimator::animateTo(double opacity, const Animation &animation)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    // Cleared before stopping, so a late step or finish from the old run is a no-op.
    m_running = false;
    m_ticker->stop();
    m_target = opacity;
    // Starting from the last applied value lets a reversed fade continue mid-way, e.g. fading in
    // after a fade-out stopped at 0.4 runs 0.4 to 1.
    m_from = m_opacity;
    m_animation = animation;
    // Nothing to animate: the target is applied and finished is emitted before this returns, which
    // is why removeWithFade connects first.
    if (m_from == m_target || animation.duration() <= 0.0) {
        apply(m_target);
        emit finished();
        return;
    }
    // Seconds to whole milliseconds, at least 1, e.g. 0.25 s gives 250 ms and 0.0004 s rounds to
    // 0, then becomes 1.
    m_ticker->setDuration(std::max(1, static_cast<int>(std::lround(animation.duration() * 1000.0))));
    m_running = true;
    m_ticker->start();
}

void OpacityAnimator::setOpacity(double opacity)
{
    m_running = false;
    m_ticker->stop();
    m_target = std::clamp(opacity, 0.0, 1.0);
    apply(m_target);
}

void OpacityAnimator::jumpTo(double seconds)
{
    if (isAnimating()) {
        m_ticker->setCurrentTime(static_cast<int>(std::lround(seconds * 1000.0)));
    }
}

void OpacityAnimator::step(double seconds)
{
    if (!m_running) {
        return;
    }
    // A frame at or past the Animation's duration ends exactly on the target instead of on a
    // sample of the curve.
    if (seconds >= m_animation.duration()) {
        finish();
        return;
    }
    // Blends start and target by the curve's progress, e.g. from 1 to 0 at progress 0.25 applies
    // 0.75; apply() clamps any overshoot.
    apply(m_from + (m_target - m_from) * m_animation.progress(seconds));
}

void OpacityAnimator::finish()
{
    // Reached from the last frame and from the ticker's own end, whichever comes first.
    if (!m_running) {
        return;
    }
    // Cleared before emitting, so a handler of finished can start a new animateTo.
    m_running = false;
    m_ticker->stop();
    apply(m_target);
    emit finished();
}

void OpacityAnimator::apply(double opacity)
{
    // A bouncing spring may pass its target; opacity has nowhere to go beyond 0 and 1.
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    // At full opacity the effect is dropped; m_effect is a QPointer, so it turns null when Qt
    // deletes the effect.
    if (m_opacity >= 1.0) {
        if (m_effect) {
            m_widget->setGraphicsEffect(nullptr);  // deletes the effect
        }
        return;
    }
    // Made again lazily the first time opacity falls below 1.
    if (!m_effect) {
        m_effect = new QGraphicsOpacityEffect(m_widget);
        m_widget->setGraphicsEffect(m_effect);
    }
    m_effect->setOpacity(m_opacity);
}

OpacityAnimator &opacityAnimator(QWidget *widget)
{
    // Only direct children count, so the animator of a child widget is not taken for this
    // widget's.
    if (auto *existing =
            widget->findChild<OpacityAnimator *>(QStringLiteral("opacityAnimator"), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    return *new OpacityAnimator(widget);
}

void insertWithFade(QWidget *widget, const Animation &animation)
{
    OpacityAnimator &animator = opacityAnimator(widget);
    // Transparent before show(), so the first painted frame is already invisible.
    animator.setOpacity(0.0);
    widget->show();
    animator.animateTo(1.0, animation);
}

void removeWithFade(QWidget *widget, const Animation &animation)
{
    // Input passes through from the very start of the fade.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    OpacityAnimator &animator = opacityAnimator(widget);
    // Connected before animateTo, which may emit finished at once when the duration is zero or the
    // opacity is already 0.
    QObject::connect(&animator, &OpacityAnimator::finished, widget, &QObject::deleteLater);
    animator.animateTo(0.0, animation);
}

}  // namespace hb::motion
