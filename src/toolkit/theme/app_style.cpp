/*
 * Restyles Fusion through a proxy. Focus-frame primitives and push buttons get a full-size accent
 * ring from drawFocusRing, and scroll bars are painted here as a track plus a rounded thumb.
 * subControlRect lays the bar out without arrow buttons, and drawComplexControl asks it where the
 * thumb goes, so the two must change together. Every other element falls through to Fusion.
 */
#include "toolkit/theme/app_style.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

#include "toolkit/theme/palette.h"

namespace hb::theme {

namespace {

// The thumb stands this far inside the track on its long sides.
constexpr double thumbInset = 3.0;
constexpr double ringRadius = 5.0;

// A ring inside `area`, so that no part of it is cut off by the widget's edge.
void drawFocusRing(QPainter *painter, const QRectF &area, const QPalette &palette)
{
    const QPen pen = focusRingPen(palette);
    // A pen is centred on its path, so insetting by half its width keeps the whole line inside the
    // area; at width 2 the rect shrinks by 1 on each side.
    const double half = pen.widthF() / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(area.adjusted(half, half, -half, -half), ringRadius, ringRadius);
    painter->restore();
}

bool showsKeyboardFocus(const QStyleOption *option)
{
    // Both flags are needed: focus alone also holds after a mouse click, and the ring is meant
    // only for keyboard navigation.
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
}

}  // namespace

// The proxy takes ownership of the Fusion instance it is given.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element == PE_FrameFocusRect) {
        // Shown once the keyboard has moved the focus in the window, as Fusion does.
        if (!(option->state & State_KeyboardFocusChange)) {
            return;
        }
        // A button's ring goes round the whole button, not round its label inside it.
        const bool button = qobject_cast<const QAbstractButton *>(widget) != nullptr;
        // For a button, widget->rect() makes the ring wrap the whole control; for anything else
        // the option's own rect is used.
        drawFocusRing(painter, button ? QRectF(widget->rect()) : QRectF(option->rect), option->palette);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                           const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Drawn after Fusion has painted the button, so the ring lies on top of it.
    if (element == CE_PushButton && showsKeyboardFocus(option)) {
        drawFocusRing(painter, widget != nullptr ? QRectF(widget->rect()) : QRectF(option->rect), option->palette);
    }
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                  const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    // Only a scroll bar with a slider option is drawn here; any other control, or an option of
    // another type, goes to Fusion.
    if (control != CC_ScrollBar || bar == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(option->rect, scrollBarTrackColor(option->palette));
    const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
    // With an empty range nothing scrolls, so only the track is drawn.
    if (bar->maximum > bar->minimum && slider.isValid()) {
        const bool horizontal = bar->orientation == Qt::Horizontal;
        // Along the bar the thumb loses 1 pixel at each end, and across it thumbInset on each
        // side, so a 14-wide vertical thumb ends up 8 wide.
        QRectF thumb = QRectF(slider).adjusted(horizontal ? 1.0 : thumbInset, horizontal ? thumbInset : 1.0,
                                               horizontal ? -1.0 : -thumbInset, horizontal ? -thumbInset : -1.0);
        // Highlighted only while the pointer is over or pressing the thumb itself, not elsewhere
        // on the bar.
        const bool active =
            (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_Sunken | State_MouseOver));
        // Half the shorter side rounds the ends fully.
        const double radius = std::min(thumb.width(), thumb.height()) / 2.0;
        QPainterPath path;
        path.addRoundedRect(thumb, radius, radius);
        painter->fillPath(path, scrollBarThumbColor(option->palette, active));
    }
    painter->restore();
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                               const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    // The whole bar is the groove: no arrow buttons.
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect area = option->rect;
    const int length = horizontal ? area.width() : area.height();
    const int range = bar->maximum - bar->minimum;
    int thumbLength = length;
    if (range > 0) {
        // The thumb's share is the page over the whole extent: range 300 and pageStep 100 on a
        // 200-pixel bar give 100/400 = 0.25, so 50 pixels. That is then clamped between the
        // style's minimum slider length and the bar length.
        const double share = static_cast<double>(bar->pageStep) / (static_cast<double>(range) + bar->pageStep);
        thumbLength =
            std::clamp(static_cast<int>(length * share), pixelMetric(PM_ScrollBarSliderMin, option, widget), length);
    }
    // Maps the position onto the free span, length − thumbLength, mirrored when upsideDown: with
    // the 200 and 50 above, position 150 of 0–300 gives 75.
    const int start =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumbLength, bar->upsideDown);
    const auto along = [&](int from, int size) {
        return horizontal ? QRect(area.left() + from, area.top(), size, area.height())
                          : QRect(area.left(), area.top() + from, area.width(), size);
    };
    switch (subControl) {
    case SC_ScrollBarGroove:
        return area;
    case SC_ScrollBarSlider:
        return along(start, thumbLength);
    // The sub and add pages cover the parts before and after the thumb, which is where a click
    // pages the view.
    case SC_ScrollBarSubPage:
        return along(0, start);
    case SC_ScrollBarAddPage:
        return along(start + thumbLength, length - start - thumbLength);
    default:
        // Any other sub-control, the arrow buttons among them, gets an empty rect, so it takes no
        // space and can't be hit.
        return {};
    }
}

}  // namespace hb::theme
