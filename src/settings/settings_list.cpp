#include "settings/settings_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "stored_settings/app_constants.h"
#include "toolkit/theme/palette.h"
#include "toolkit/toggle/toggle.h"

namespace hb::settings {

namespace {

// Grouped lists round their panels less than cards do.
constexpr double panelCornerRadius = 10.0;

// A held-down row darkens the panel a step.
QColor pressedRowColor(theme::ColorScheme scheme)
{
    return scheme == theme::ColorScheme::dark ? QColor(58, 58, 60) : QColor(209, 209, 214);
}

bool canTakeKeyboardFocus(const QWidget *widget)
{
    return widget->isEnabled() && widget->isVisibleTo(widget->window()) &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The row itself when it takes focus, else its first descendant that does.
QWidget *focusTarget(QWidget *row)
{
    if (canTakeKeyboardFocus(row)) {
        return row;
    }
    const auto children = row->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (canTakeKeyboardFocus(child)) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

ListSection::ListSection(QObject *keyFilter, QWidget *parent)
    : QWidget(parent), m_keyFilter(keyFilter), m_caption(new QLabel(this)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);  // room for the separator line
    m_caption->setContentsMargins(rowHorizontalPadding, 0, rowHorizontalPadding, 6);
    m_caption->hide();
    m_layout->addWidget(m_caption);
    recolor();
}

QRect ListSection::panelRect() const
{
    QRect panel = rect();
    if (!m_caption->isHidden()) {
        panel.setTop(m_caption->geometry().bottom() + 1);
    }
    return panel;
}

void ListSection::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange) {
        recolor();
    }
    QWidget::changeEvent(event);
}

void ListSection::recolor()
{
    QPalette colours = m_caption->palette();
    colours.setColor(QPalette::WindowText,
                     theme::platformColor(theme::PlatformColor::secondaryLabel, theme::schemeOf(palette())));
    m_caption->setPalette(colours);
}

void ListSection::addRow(QWidget *row)
{
    row->setParent(this);
    row->setMinimumHeight(minimumRowHeight);
    const QMargins padding(rowHorizontalPadding, rowVerticalPadding, rowHorizontalPadding, rowVerticalPadding);
    // Rows that lay out their own children take the padding inside, so the whole row stays one
    // click target; the others take it as contents margins.
    if (row->layout() != nullptr) {
        row->layout()->setContentsMargins(padding);
    } else {
        row->setContentsMargins(padding);
    }
    m_layout->addWidget(row);
    m_rows.push_back(row);
    row->installEventFilter(this);
    for (QWidget *child : row->findChildren<QWidget *>()) {
        child->installEventFilter(this);
    }
    // Buttons move the focus with the arrows themselves, along the window's whole tab chain and
    // round from the last to the first; the list's filter, installed last, runs first and keeps
    // the arrows within its rows.
    if (m_keyFilter != nullptr) {
        row->installEventFilter(m_keyFilter);
        for (QWidget *child : row->findChildren<QWidget *>()) {
            child->installEventFilter(m_keyFilter);
        }
    }
    if (auto *button = qobject_cast<QAbstractButton *>(row)) {
        connect(button, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
        connect(button, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
    }
    update();
}

std::vector<QWidget *> ListSection::focusableRows() const
{
    std::vector<QWidget *> targets;
    for (QWidget *row : m_rows) {
        if (QWidget *target = focusTarget(row)) {
            targets.push_back(target);
        }
    }
    return targets;
}

bool ListSection::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::MouseFocusReason:
            m_keyboardFocus = false;
            break;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            m_keyboardFocus = true;
            break;
        default:
            break;  // the window coming back: the ring stays as it was
        }
        update();
    } else if (event->type() == QEvent::FocusOut) {
        update();
    } else if (event->type() == QEvent::MouseButtonPress) {
        m_keyboardFocus = false;
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void ListSection::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::ColorScheme scheme = theme::schemeOf(palette());
    const QRectF panel = QRectF(panelRect());
    QPainterPath outline;
    outline.addRoundedRect(panel, panelCornerRadius, panelCornerRadius);
    painter.setClipPath(outline);
    painter.fillPath(outline, theme::platformColor(theme::PlatformColor::secondarySystemBackground, scheme));

    const QColor separator = theme::platformColor(theme::PlatformColor::separator, scheme);
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const QWidget *row = m_rows[index];
        if (!row->isVisible()) {
            continue;
        }
        const QRect area = row->geometry();
        // A switch row is not highlighted when held, and draws its own focus ring round the track.
        const bool isSwitch = qobject_cast<const toggle::Toggle *>(row) != nullptr;
        const auto *button = qobject_cast<const QAbstractButton *>(row);
        if (button != nullptr && button->isDown() && !isSwitch) {
            painter.fillRect(area, pressedRowColor(scheme));
        }
        // Only keyboard focus is drawn: a click also focuses the row, and a ring after every click
        // would be noise.
        const QWidget *focused = focusWidget();
        if (m_keyboardFocus && !isSwitch && focused != nullptr && focused->hasFocus() &&
            (focused == row || row->isAncestorOf(focused))) {
            QPen ring(theme::platformColor(theme::PlatformColor::accent, scheme));
            ring.setWidthF(2.0);
            painter.setPen(ring);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(area).adjusted(2.0, 2.0, -2.0, -2.0), 6.0, 6.0);
        }
        if (index + 1 < m_rows.size()) {
            painter.fillRect(QRectF(area.left() + rowHorizontalPadding, area.bottom() + 1, area.width(), 1.0),
                             separator);
        }
    }
}

SettingsList::SettingsList(QWidget *parent)
    : QScrollArea(parent), m_content(new QWidget), m_layout(new QVBoxLayout(m_content))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The rows take the focus, and the list scrolls to whichever has it; the list itself is no stop
    // on the way through with Tab.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int spacing = static_cast<int>(app::standardSpacing);
    m_layout->setContentsMargins(2 * spacing - 4, spacing, 2 * spacing - 4, spacing);
    m_layout->setSpacing(2 * spacing);
    m_layout->addStretch(1);
    setWidget(m_content);
    // Keys the rows leave alone come up to the content first, before the scroll area would scroll
    // with them; the rows' own keys come through the sections (ListSection::addRow).
    m_content->installEventFilter(this);
    recolor();
}

ListSection *SettingsList::addSection()
{
    auto *section = new ListSection(this, m_content);
    m_layout->insertWidget(m_layout->count() - 1, section);
    m_sections.push_back(section);
    return section;
}

std::vector<QWidget *> SettingsList::focusableRows() const
{
    std::vector<QWidget *> targets;
    for (const ListSection *section : m_sections) {
        const std::vector<QWidget *> rows = section->focusableRows();
        targets.insert(targets.end(), rows.begin(), rows.end());
    }
    return targets;
}

bool SettingsList::moveFocus(int step)
{
    const std::vector<QWidget *> targets = focusableRows();
    if (targets.empty()) {
        return false;
    }
    QWidget *focused = QApplication::focusWidget();
    auto current = std::find(targets.begin(), targets.end(), focused);
    std::ptrdiff_t index = 0;
    if (current == targets.end()) {
        index = step > 0 ? 0 : static_cast<std::ptrdiff_t>(targets.size()) - 1;
    } else {
        index = std::clamp<std::ptrdiff_t>(std::distance(targets.begin(), current) + step, 0,
                                           static_cast<std::ptrdiff_t>(targets.size()) - 1);
    }
    QWidget *target = targets[static_cast<std::size_t>(index)];
    target->setFocus(Qt::TabFocusReason);
    ensureWidgetVisible(target);
    return true;
}

bool SettingsList::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::KeyPress && widget != nullptr &&
        (widget == m_content || m_content->isAncestorOf(widget))) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeypadModifier) {
            return QScrollArea::eventFilter(watched, event);
        }
        switch (key->key()) {
        case Qt::Key_Up:
            return moveFocus(-1);
        case Qt::Key_Down:
            return moveFocus(1);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
                button != nullptr && m_content->isAncestorOf(button) && !key->isAutoRepeat()) {
                button->click();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void SettingsList::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // The page this one replaced goes away only after this event; look once it has.
    QMetaObject::invokeMethod(this, &SettingsList::focusFirstRowIfFocusIsLost, Qt::QueuedConnection);
}

void SettingsList::focusFirstRowIfFocusIsLost()
{
    // A new page leaves the keyboard focus nowhere when the row that had it went with the old page;
    // the first row takes it so that the arrows work at once. The reason is not a keyboard one, so a
    // page opened with the mouse shows no focus ring.
    const QWidget *focused = window()->focusWidget();  // the window's, also while it is not active
    if (!isVisible() || (focused != nullptr && focused->isVisible())) {
        return;
    }
    const std::vector<QWidget *> rows = focusableRows();
    if (!rows.empty()) {
        rows.front()->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void SettingsList::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange) {
        recolor();
    }
    QScrollArea::changeEvent(event);
}

void SettingsList::recolor()
{
    const theme::ColorScheme scheme = theme::schemeOf(palette());
    // The list's foreground is the label colour and behind it lies the page background; rows take
    // both from here, so they follow light and dark.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, theme::platformColor(theme::PlatformColor::label, scheme));
    colours.setColor(QPalette::Window, theme::platformColor(theme::PlatformColor::systemBackground, scheme));
    m_content->setPalette(colours);
    m_content->setAutoFillBackground(true);
    viewport()->setAutoFillBackground(false);
}

}  // namespace hb::settings
