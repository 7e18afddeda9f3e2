/*
 * Draws and drives a row of equal segments. segmentRect splits the width in whole points, and both
 * painting and hit-testing go through it. The selection is kept in m_selected and a press in
 * progress in m_pressed. Releases, keys and assistive actions all end in choose(), which repaints,
 * announces the selection to accessibility and emits selectionChanged. setSelectedIndex does the
 * same without the signal.
 */
#include "toolkit/widgets/segmented_picker.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "drawing/shape/continuous_rounded_rect.h"
#include "toolkit/theme/palette.h"
#include "toolkit/widgets/accessibility_p.h"
#include "toolkit/widgets/fills_p.h"

namespace hb::widgets {

namespace {

// The picker's proportions: the raised segment sits 2 points inside the well, with corners a
// little tighter than the well's so the gap between them looks even.
constexpr double wellRadius = 8.0;
constexpr double segmentInset = 2.0;
constexpr double segmentRadius = 6.5;
constexpr int labelHorizontalPadding = 12;
constexpr int labelVerticalPadding = 6;
constexpr double dividerHeightFraction = 0.5;

}  // namespace

SegmentedPicker::SegmentedPicker(QStringList labels, QWidget *parent) : QWidget(parent)
{
    detail::installAccessibilityFactory();
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setLabels(std::move(labels));
}

void SegmentedPicker::setLabels(QStringList labels)
{
    m_labels = std::move(labels);
    // A selection that no longer names a segment drops to -1. One still in range is kept, even if
    // its label has changed.
    if (m_selected >= count()) {
        m_selected = -1;
    }
    updateGeometry();
    update();
}

void SegmentedPicker::setSelectedIndex(int index)
{
    // Any index outside 0..count()-1 means no selection, so setSelectedIndex(7) on three segments
    // clears it.
    const int valid = index >= 0 && index < count() ? index : -1;
    if (valid == m_selected) {
        return;
    }
    m_selected = valid;
    update();
    announceSelection();
}

void SegmentedPicker::announceSelection()
{
    // No event is sent for an empty selection. The child index is the segment index that the
    // picker's accessible child() uses.
    if (m_selected < 0) {
        return;
    }
    QAccessibleEvent event(this, QAccessible::Selection);
    event.setChild(m_selected);
    QAccessible::updateAccessibility(&event);
}

QFont SegmentedPicker::labelFont(bool selected) const
{
    QFont result = font();
    result.setWeight(selected ? QFont::DemiBold : QFont::Medium);
    return result;
}

QSize SegmentedPicker::sizeHint() const
{
    // The size is measured in the heavier, selected weight, so selecting a segment never needs
    // more width than hinted. With a widest label of 60, each segment is 84 and three segments
    // hint 252.
    const QFontMetrics metrics(labelFont(true));
    int widest = 0;
    for (const QString &label : m_labels) {
        widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    const int segmentWidth = widest + 2 * labelHorizontalPadding;
    return {std::max(1, count()) * segmentWidth, metrics.height() + 2 * labelVerticalPadding};
}

QSize SegmentedPicker::minimumSizeHint() const
{
    // Labels may be elided, but each segment keeps room for a few letters.
    const QFontMetrics metrics(labelFont(true));
    // For example, an average character width of 7 gives 3 * 7 + 12 = 33 points per segment.
    return {std::max(1, count()) * (metrics.averageCharWidth() * 3 + labelHorizontalPadding), sizeHint().height()};
}

QRect SegmentedPicker::segmentRect(int index) const
{
    if (index < 0 || index >= count()) {
        return {};
    }
    // Whole points, spread so the segments together fill the width exactly.
    const int left = index * width() / count();
    // Integer division spreads the remainder. At width 301 with three segments the spans are
    // 0-100, 100-200 and 200-301, and the last right edge is always width().
    const int right = (index + 1) * width() / count();
    return {left, 0, right - left, height()};
}

int SegmentedPicker::segmentAt(const QPoint &point) const
{
    if (!rect().contains(point) || count() == 0) {
        return -1;
    }
    for (int index = 0; index < count(); ++index) {
        if (segmentRect(index).contains(point)) {
            return index;
        }
    }
    return -1;
}

void SegmentedPicker::choose(int index)
{
    if (index < 0 || index >= count() || index == m_selected) {
        return;
    }
    m_selected = index;
    update();
    announceSelection();
    emit selectionChanged(index);
}

void SegmentedPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Records the segment under the press, or -1 off any segment, so the painter dims that label
    // until release.
    m_pressed = segmentAt(event->position().toPoint());
    update();
    event->accept();
}

void SegmentedPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A press that slides off its segment and is released elsewhere chooses nothing.
    const int released = segmentAt(event->position().toPoint());
    // The press is cleared before choosing. If both are -1, choose(-1) returns without effect.
    const int pressed = std::exchange(m_pressed, -1);
    update();
    if (released == pressed) {
        choose(released);
    }
    event->accept();
}

void SegmentedPicker::keyPressEvent(QKeyEvent *event)
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Left:
        // Right-to-left swaps the direction. With no selection (-1), Left gives 0 and Right gives
        // min(count-1, 0), so either key picks the first segment. On an empty picker both keys
        // reach choose with an out-of-range index and do nothing.
        choose(std::max(0, m_selected + (rightToLeft ? 1 : -1)));
        break;
    case Qt::Key_Right:
        choose(std::min(count() - 1, m_selected + (rightToLeft ? -1 : 1)));
        break;
    case Qt::Key_Home:
        choose(0);
        break;
    case Qt::Key_End:
        choose(count() - 1);
        break;
    default:
        // Other keys go to the base class without being accepted, so they can propagate.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SegmentedPicker::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // A new font changes the label widths, so the layout must ask for sizeHint again.
        updateGeometry();
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::EnabledChange) {
        update();
    }
    QWidget::changeEvent(event);
}

void SegmentedPicker::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    painter.fillPath(shape::continuousRoundedRect(QRectF(rect()), wellRadius), detail::trackFill(colors));

    // Dividers stand between two unselected segments only, as the raised segment needs no edge.
    const QColor divider = theme::platformColor(theme::PlatformColor::separator, colors);
    for (int index = 1; index < count(); ++index) {
        // Each divider sits at a segment's left edge and is skipped on both sides of the selected
        // segment.
        if (index == m_selected || index - 1 == m_selected) {
            continue;
        }
        const double x = segmentRect(index).left();
        const double half = height() * dividerHeightFraction / 2.0;
        painter.setPen(QPen(divider, 1.0));
        painter.drawLine(QPointF(x, height() / 2.0 - half), QPointF(x, height() / 2.0 + half));
    }

    if (m_selected >= 0) {
        const QRectF raised =
            QRectF(segmentRect(m_selected)).adjusted(segmentInset, segmentInset, -segmentInset, -segmentInset);
        // The shadow is the raised shape moved 0.75 down and painted first, so only a sliver of it
        // shows below the fill.
        painter.fillPath(shape::continuousRoundedRect(raised.translated(0.0, 0.75), segmentRadius),
                         detail::shadow(colors));
        painter.fillPath(shape::continuousRoundedRect(raised, segmentRadius), detail::selectedSegmentFill(colors));
        // The ring goes only around the selected segment, so a focused picker with no selection
        // shows none.
        if (hasFocus()) {
            QPen focus(theme::platformColor(theme::PlatformColor::accent, colors));
            focus.setWidthF(1.5);
            painter.setPen(focus);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(shape::continuousRoundedRect(raised, segmentRadius));
        }
    }

    QColor text = theme::platformColor(theme::PlatformColor::label, colors);
    if (!isEnabled()) {
        text = theme::platformColor(theme::PlatformColor::secondaryLabel, colors);
    }
    for (int index = 0; index < count(); ++index) {
        const bool selected = index == m_selected;
        painter.setFont(labelFont(selected));
        QColor labelColor = text;
        if (index == m_pressed && !selected) {
            // A pressed label that is not selected is drawn at half its alpha, as press feedback.
            labelColor.setAlphaF(labelColor.alphaF() * 0.5F);
        }
        painter.setPen(labelColor);
        // The text area is the segment less 6 points on each side. Labels too wide for it are
        // elided on the right.
        const QRect area = segmentRect(index).adjusted(labelHorizontalPadding / 2, 0, -labelHorizontalPadding / 2, 0);
        const QString shown = painter.fontMetrics().elidedText(m_labels[index], Qt::ElideRight, area.width());
        painter.drawText(area, Qt::AlignCenter, shown);
    }
}

}  // namespace hb::widgets
