/*
 * Draws a toast and resolves what it shows at the moment of use. Colours are taken from the
 * widget's current palette, and the text is translated each time it is asked for. The constructor
 * fixes the height and caps the width. fillRect centres the fill between the side margins, and
 * textRect and paintEvent build on it. A language change refreshes the accessible name and
 * schedules a repaint, so a toast already on screen picks up the new language.
 */
#include "browser/toasts/message.h"

#include "drawing/shape/continuous_rounded_rect.h"
#include "stored_settings/app_constants.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace hb::browser {

QColor ColorStyle::resolve(const QPalette &palette) const
{
    // A theme colour is looked up in the palette passed in, so the same ColorStyle gives different
    // colours in a light or a dark widget.
    if (const auto *named = std::get_if<theme::PlatformColor>(&m_value)) {
        return theme::platformColor(*named, palette);
    }
    return std::get<QColor>(m_value);
}

QString LocalizedStringKey::text() const { return QCoreApplication::translate(context.constData(), key.constData()); }

Message::Message(double height, ColorStyle background, LocalizedStringKey text, ColorStyle textColor, QWidget *parent)
    : overlay::OverlayView(parent), m_height(height), m_background(std::move(background)), m_text(std::move(text)),
      m_textColor(std::move(textColor))
{
    // The height is exact whatever the text; the width grows to the maximum and shrinks with a
    // narrow host, the margins staying.
    const int points = std::max(0, static_cast<int>(std::lround(m_height)));
    // The height is rounded and clamped at zero: 49.6 gives 50, and -3 gives 0.
    setFixedHeight(points);
    setMaximumWidth(maximumFillWidth + 2 * sideMargin);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(shownText());
}

QRect Message::fillRect() const
{
    // For a 300-point widget, available is 260, the fill is 260 wide and starts at 20. For 600
    // points it is capped at 400 and starts at 100. For 30 points available clamps to 0, giving an
    // empty fill at 15.
    const int available = std::max(0, width() - 2 * sideMargin);
    const int width = std::min(available, maximumFillWidth);
    return {(this->width() - width) / 2, 0, width, height()};
}

QRect Message::textRect() const
{
    static_assert(textPadding == static_cast<int>(app::standardSpacing), "the layout's standard padding");
    return fillRect().adjusted(textPadding, textPadding, -textPadding, -textPadding);
}

QSize Message::sizeHint() const { return {maximumFillWidth + 2 * sideMargin, height()}; }

overlay::ViewSettings Message::overlaySettings() const
{
    overlay::ViewSettings settings;
    settings.dismissOnTap = true;
    settings.transition = overlay::Transition::fadeAndMoveFromBottom();
    settings.animation = overlay::Animation::platformDefault;
    return settings;
}

void Message::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect fill = fillRect();
    painter.fillPath(shape::continuousRoundedRect(fill, app::standardCornerRadius), m_background.resolve(palette()));
    painter.setPen(m_textColor.resolve(palette()));
    // Wrapped within the padding, so a long text (an error's description) stays off the fill's
    // edges.
    painter.drawText(textRect(), Qt::AlignCenter | Qt::TextWordWrap, shownText());
}

// The accessible name is reset here because it was set from the old translation in the
// constructor.
void Message::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(shownText());
        update();
    }
    overlay::OverlayView::changeEvent(event);
}

}  // namespace hb::browser
