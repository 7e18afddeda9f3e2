/*
 * Paints a symbol-labelled button from a NiceButtonStyle that buttonStyle rebuilds on every call
 * from the palette's accent. sizeHint and paintEvent both take the symbol's square side from the
 * headline font's line height, so the size asked of the layout and the symbol drawn stay in step.
 * changeEvent requests new geometry on a font change and a repaint on a palette change.
 */
#include "controls/nice_button.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "drawing/shape/continuous_rounded_rect.h"
#include "toolkit/theme/palette.h"

namespace hb::controls {

NiceButton::NiceButton(symbols::Symbol symbol, double extraHorizontalPadding, QWidget *parent)
    : QAbstractButton(parent), m_symbol(symbol), m_extraHorizontalPadding(extraHorizontalPadding)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

NiceButtonStyle NiceButton::buttonStyle() const
{
    return NiceButtonStyle::standard(theme::platformColor(theme::PlatformColor::accent, palette()));
}

int NiceButton::symbolSide() const
{
    // A symbol sits in the line of its font, as tall as the text it stands for.
    return QFontMetrics(headlineFont(font())).height();
}

QSize NiceButton::sizeHint() const
{
    const double padding = buttonStyle().padding;
    const int side = symbolSide();
    // Example: side 20, padding 8 and extra padding 4 give width ceil(20 + 2 × 12) = 44 and height
    // ceil(20 + 16) = 36.
    const auto width = static_cast<int>(std::ceil(side + 2.0 * (padding + m_extraHorizontalPadding)));
    const auto height = static_cast<int>(std::ceil(side + 2.0 * padding));
    return {width, height};
}

void NiceButton::paintEvent(QPaintEvent * /*event*/)
{
    const NiceButtonStyle style = buttonStyle();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPainterPath outline = shape::continuousRoundedRect(QRectF(rect()), style.cornerRadius);
    // fill(isDown()) picks the deeper pressed colour while the button is held down.
    painter.fillPath(outline, style.fill(isDown()));

    const int side = symbolSide();
    // Centred by integer division, so an odd leftover puts the extra pixel on the right and
    // bottom: a leftover of 5 gives 2 before and 3 after.
    const QRect symbolRect((width() - side) / 2, (height() - side) / 2, side, side);
    const QIcon icon = symbols::symbolIcon(m_symbol, style.foregroundColor);
    // A disabled button draws its icon in the Disabled mode.
    icon.paint(&painter, symbolRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);

    // The focus ring reuses the fill's outline, stroked 1.5 wide in the label colour.
    if (hasFocus()) {
        QPen pen(style.foregroundColor);
        pen.setWidthF(1.5);
        painter.setPen(pen);
        painter.drawPath(outline);
    }
}

void NiceButton::changeEvent(QEvent *event)
{
    // The headline font derives from the inherited one, so a language's font change reaches it.
    if (event->type() == QEvent::FontChange) {
        // updateGeometry makes the layout ask for the new sizeHint.
        updateGeometry();
    }
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QAbstractButton::changeEvent(event);
}

}  // namespace hb::controls
