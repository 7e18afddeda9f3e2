/*
 * Lays one control inside a padded layout and strokes a thin rounded outline in the separator
 * colour over it. The panel repaints on a palette change, because that colour comes from the
 * palette.
 */
#include "toolkit/widgets/panel.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "drawing/shape/continuous_rounded_rect.h"
#include "toolkit/theme/palette.h"

namespace hb::widgets {

Panel::Panel(QWidget *content, double cornerRadius, int padding, QWidget *parent)
    : QWidget(parent), m_content(content), m_cornerRadius(cornerRadius)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    // Adding the control to the layout reparents it to the panel, which then owns it.
    layout->addWidget(content);
}

void Panel::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(theme::platformColor(theme::PlatformColor::separator, palette()));
    pen.setWidthF(outlineWidth);
    // The outline's stroke: butt caps, miter joins, miter limit 10, no dash.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // With the 0.5 width the inset is 0.25, so the stroke's outer edge lands exactly on the
    // widget's edge.
    const double inset = outlineWidth / 2.0;
    const QRectF outline = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.drawPath(shape::continuousRoundedRect(outline, m_cornerRadius));
}

void Panel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace hb::widgets
