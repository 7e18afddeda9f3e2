#include "toolkit/toggle/toggle.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

#include "toolkit/theme/palette.h"

namespace hb::toggle {

namespace {

// Room around the track for the keyboard focus ring.
constexpr int ringMargin = 3;
// Between the title and the track, as between the items of a list row.
constexpr int titleSpacing = 12;
// The knob's inset from the track's edge.
constexpr double knobInset = 2.0;
constexpr int slideMilliseconds = 200;

// The off track is a translucent grey fill, deeper in dark mode so it still shows on black, drawn
// over whatever lies beneath.
QColor offTrackColor(theme::ColorScheme scheme)
{
    return scheme == theme::ColorScheme::dark ? QColor(120, 120, 128, 82) : QColor(120, 120, 128, 41);
}

QColor mix(const QColor &from, const QColor &to, double amount)
{
    auto channel = [amount](double a, double b) { return a + (b - a) * amount; };
    return QColor::fromRgbF(
        static_cast<float>(channel(from.redF(), to.redF())), static_cast<float>(channel(from.greenF(), to.greenF())),
        static_cast<float>(channel(from.blueF(), to.blueF())), static_cast<float>(channel(from.alphaF(), to.alphaF())));
}

}  // namespace

Toggle::Toggle(QWidget *parent) : Toggle(i18n::LocalizedText{}, parent) {}

Toggle::Toggle(i18n::LocalizedText title, QWidget *parent)
    : QAbstractButton(parent), m_title(title), m_hasTitle(title.key != nullptr && *title.key != '\0'),
      m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(m_hasTitle ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    m_slide->setDuration(slideMilliseconds);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_knobPosition = value.toDouble();
        update();
    });
    // Every change that did not come from the user's flip (setOn, setChecked) lands at once.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_slide->state() != QAbstractAnimation::Running) {
            m_knobPosition = on ? 1.0 : 0.0;
            update();
        }
    });
    retranslate();
}

void Toggle::setOn(bool on)
{
    m_slide->stop();
    setChecked(on);
    m_knobPosition = on ? 1.0 : 0.0;
    update();
}

void Toggle::nextCheckState()
{
    const double from = m_knobPosition;
    m_slide->stop();
    QAbstractButton::nextCheckState();
    // A flip on screen slides from where the knob was drawn; hidden, there is nothing to see.
    const double target = isChecked() ? 1.0 : 0.0;
    if (isVisible() && from != target) {
        m_knobPosition = from;
        m_slide->setStartValue(from);
        m_slide->setEndValue(target);
        m_slide->start();
    } else {
        m_knobPosition = target;
        update();
    }
}

QRect Toggle::trackRect() const
{
    // Contents margins let a list give the row its padding while the whole row stays clickable.
    const QRect area = contentsRect();
    const int left = area.right() + 1 - ringMargin - trackWidth;
    const int top = area.top() + (area.height() - trackHeight) / 2;
    return {left, top, trackWidth, trackHeight};
}

QSize Toggle::sizeHint() const
{
    int width = trackWidth + 2 * ringMargin;
    if (m_hasTitle) {
        width += fontMetrics().horizontalAdvance(text()) + titleSpacing;
    }
    const int height = std::max(trackHeight + 2 * ringMargin, fontMetrics().height());
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void Toggle::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    const theme::ColorScheme scheme = theme::schemeOf(palette());
    const QRectF track = trackRect();

    if (m_hasTitle) {
        const QRect area = contentsRect();
        const QRect titleArea(area.left(), area.top(), std::max(0, trackRect().left() - titleSpacing - area.left()),
                              area.height());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(titleArea, Qt::AlignLeading | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, titleArea.width()));
    }

    const double radius = track.height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        mix(offTrackColor(scheme), theme::platformColor(theme::PlatformColor::green, scheme), m_knobPosition));
    painter.drawRoundedRect(track, radius, radius);

    // The knob: white in both schemes, lifted off the track by a soft shadow.
    const double diameter = track.height() - 2.0 * knobInset;
    const double travel = track.width() - track.height();
    const QRectF knob(track.left() + knobInset + travel * m_knobPosition, track.top() + knobInset, diameter, diameter);
    painter.setBrush(QColor(0, 0, 0, 20));
    painter.drawEllipse(knob.adjusted(-0.5, 0.5, 0.5, 1.5));
    painter.setBrush(QColor(0, 0, 0, 38));
    painter.drawEllipse(knob.translated(0.0, 1.0));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(knob);

    if (hasFocus() && m_focusFromKeyboard) {
        QPen ring(theme::platformColor(theme::PlatformColor::accent, scheme));
        ring.setWidthF(2.0);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        const QRectF outline = track.adjusted(-2.0, -2.0, 2.0, 2.0);
        painter.drawRoundedRect(outline, outline.height() / 2.0, outline.height() / 2.0);
    }
}

void Toggle::keyPressEvent(QKeyEvent *event)
{
    // Space is the button's own key; Enter flips it too, as on desktop settings pages.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        m_focusFromKeyboard = true;
        click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        m_focusFromKeyboard = true;
    }
    QAbstractButton::keyPressEvent(event);
}

void Toggle::focusInEvent(QFocusEvent *event)
{
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        m_focusFromKeyboard = false;
        break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        m_focusFromKeyboard = true;
        break;
    default:
        break;  // the window coming back, a popup closing: the ring stays as it was
    }
    QAbstractButton::focusInEvent(event);
}

void Toggle::mousePressEvent(QMouseEvent *event)
{
    m_focusFromKeyboard = false;
    QAbstractButton::mousePressEvent(event);
}

void Toggle::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QAbstractButton::changeEvent(event);
}

void Toggle::retranslate()
{
    if (!m_hasTitle) {
        return;
    }
    const QString title = m_title.text();
    setText(title);
    setAccessibleName(title);
    updateGeometry();
    update();
}

}  // namespace hb::toggle
