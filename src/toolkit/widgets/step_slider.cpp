/*
 * Keeps the value as an integer stop m_stop between 0 and m_stops, so value() is always minimum +
 * m_stop * step. stopAt maps a pointer position to a stop and knobCentre maps a stop to a
 * position, both over the span from trackLeft to trackRight. User input goes through moveTo, which
 * clamps, repaints, announces and emits valueChanged. setValue snaps and announces without
 * emitting.
 */
#include "toolkit/widgets/step_slider.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "toolkit/theme/palette.h"
#include "toolkit/widgets/accessibility_p.h"
#include "toolkit/widgets/fills_p.h"

namespace hb::widgets {

namespace {

// The slider's proportions: a 4-point track under a 27-point knob.
constexpr double knobDiameter = 27.0;
constexpr double trackThickness = 4.0;
constexpr int pageStops = 10;
constexpr int preferredWidth = 200;

}  // namespace

StepSlider::StepSlider(double minimum, double maximum, double step, QWidget *parent)
    : QWidget(parent), m_minimum(minimum), m_step(step)
{
    detail::installAccessibilityFactory();
    assert(step > 0.0 && maximum > minimum && "a slider needs a positive step and a range");
    // A small tolerance so that 200 to 600 in steps of 10 has its 40 steps despite rounding.
    m_stops = std::max(0, static_cast<int>(std::floor((maximum - minimum) / step + 1e-9)));
    // Reached by Tab only: a click or drag leaves the focus where it was, so the page's scroll keys
    // keep scrolling the page after the size was set with the mouse.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int StepSlider::stopFor(double value) const
{
    // NaN would pass through round and clamp unchanged, and converting it to int is undefined, so
    // it is caught first.
    if (std::isnan(value)) {
        return 0;
    }
    // For minimum 0 and step 0.3, a value of 0.44 gives round(1.47) = 1. Anything past the top
    // clamps to m_stops.
    const double stops = std::round((value - m_minimum) / m_step);
    return static_cast<int>(std::clamp(stops, 0.0, static_cast<double>(m_stops)));
}

void StepSlider::setValue(double value)
{
    const int stop = stopFor(value);
    if (stop != m_stop) {
        m_stop = stop;
        update();
        announceValue();
    }
}

void StepSlider::announceValue()
{
    // The event carries the snapped value, not the one that was passed in.
    QAccessibleValueChangeEvent event(this, this->value());
    QAccessible::updateAccessibility(&event);
}

// Half the knob plus one point, so a knob at either end stays a point inside the widget.
double StepSlider::trackLeft() const { return knobDiameter / 2.0 + 1.0; }

// Never left of trackLeft, so on a widget narrower than the knob the track has zero length instead
// of a negative one.
double StepSlider::trackRight() const { return std::max(trackLeft(), width() - knobDiameter / 2.0 - 1.0); }

QPointF StepSlider::knobCentre(int stop) const
{
    // With no steps (e.g. 0 to 5 in steps of 10), the knob sits at the left end. At width 200 the
    // track runs from 14.5 to 185.5, so stop 20 of 40 is centred at 100.
    const double fraction = m_stops == 0 ? 0.0 : static_cast<double>(std::clamp(stop, 0, m_stops)) / m_stops;
    return {trackLeft() + fraction * (trackRight() - trackLeft()), height() / 2.0};
}

int StepSlider::stopAt(double x) const
{
    const double length = trackRight() - trackLeft();
    // The inverse of knobCentre: x = 100 at width 200 with 40 stops gives a fraction of 0.5 and
    // stop 20. An x outside the track clamps to an end.
    const double fraction = length <= 0.0 ? 0.0 : (x - trackLeft()) / length;
    return static_cast<int>(std::clamp(std::round(fraction * m_stops), 0.0, static_cast<double>(m_stops)));
}

void StepSlider::moveTo(int stop)
{
    // Clamping lets keys overshoot freely, e.g. Page Up at stop 35 of 40 lands on 40.
    stop = std::clamp(stop, 0, m_stops);
    if (stop == m_stop) {
        return;
    }
    m_stop = stop;
    update();
    announceValue();
    emit valueChanged(value());
}

// 27 rounded up, plus 4, gives a height of 31, which also holds the knob's shadow below it.
QSize StepSlider::sizeHint() const { return {preferredWidth, static_cast<int>(std::ceil(knobDiameter)) + 4}; }

QSize StepSlider::minimumSizeHint() const
{
    return {static_cast<int>(std::ceil(knobDiameter * 2.0)), sizeHint().height()};
}

void StepSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press moves the knob to the pointer and starts a drag. Moves made without a press fall
    // through.
    m_dragging = true;
    moveTo(stopAt(event->position().x()));
    event->accept();
}

void StepSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    moveTo(stopAt(event->position().x()));
    event->accept();
}

void StepSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void StepSlider::keyPressEvent(QKeyEvent *event)
{
    const int towardsRight = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        moveTo(m_stop - towardsRight);
        break;
    case Qt::Key_Right:
        moveTo(m_stop + towardsRight);
        break;
    case Qt::Key_Down:
        moveTo(m_stop - 1);
        break;
    case Qt::Key_Up:
        moveTo(m_stop + 1);
        break;
    case Qt::Key_PageDown:
        moveTo(m_stop - pageStops);
        break;
    case Qt::Key_PageUp:
        moveTo(m_stop + pageStops);
        break;
    case Qt::Key_Home:
        moveTo(0);
        break;
    case Qt::Key_End:
        moveTo(m_stops);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void StepSlider::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        update();
    }
    QWidget::changeEvent(event);
}

void StepSlider::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    const QPointF knob = knobCentre(m_stop);
    const double top = height() / 2.0 - trackThickness / 2.0;
    const double radius = trackThickness / 2.0;

    QPainterPath track;
    // The track extends by its radius past both ends, so its rounded caps are centred on trackLeft
    // and trackRight.
    track.addRoundedRect(QRectF(trackLeft() - radius, top, trackRight() - trackLeft() + trackThickness, trackThickness),
                         radius, radius);
    painter.fillPath(track, detail::trackFill(colors));
    QPainterPath filled;
    // The filled part runs from the left cap to the knob's centre, hidden under the knob.
    filled.addRoundedRect(QRectF(trackLeft() - radius, top, knob.x() - trackLeft() + radius, trackThickness), radius,
                          radius);
    // A disabled slider is filled and ringed in the secondary label colour instead of the accent.
    const QColor accent = isEnabled() ? theme::platformColor(theme::PlatformColor::accent, colors)
                                      : theme::platformColor(theme::PlatformColor::secondaryLabel, colors);
    painter.fillPath(filled, accent);

    const double knobRadius = knobDiameter / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(detail::shadow(colors));
    // The shadow is half a point larger than the knob and 1.5 points lower, painted first so it
    // shows beneath it.
    painter.drawEllipse(knob + QPointF(0.0, 1.5), knobRadius + 0.5, knobRadius + 0.5);
    painter.setBrush(detail::knobFill(colors));
    painter.drawEllipse(knob, knobRadius, knobRadius);
    if (hasFocus()) {
        QPen focus(accent);
        focus.setWidthF(1.5);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        // The ring is inset by half the 1.5-point pen, so it stays inside the knob's edge.
        painter.drawEllipse(knob, knobRadius - 0.75, knobRadius - 0.75);
    }
}

}  // namespace hb::widgets
