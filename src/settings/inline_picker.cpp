/*
 * Builds the rows of an inline picker and keeps their check marks and texts current. The
 * InlinePicker constructor makes one PickerRow per choice, appends it to the given list section
 * and turns its click into chosen(index). It never moves the mark itself, so the mark changes only
 * when setSelectedIndex is called. Each row paints its label, shortened with an ellipsis to leave
 * room for the mark, and repaints only when its selected state or text changes. Rows retranslate
 * through their own changeEvent; the picker, being a QObject that gets no such event, watches its
 * section with an event filter instead.
 */
#include "settings/inline_picker.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "settings/settings_list.h"
#include "toolkit/theme/palette.h"

namespace hb::settings {

namespace {

// In pixels; every row keeps checkMarkSide plus labelSpacing free at its trailing edge, marked or
// not, so all labels end at the same place.
constexpr int checkMarkSide = 14;
constexpr int labelSpacing = 12;

}  // namespace

PickerRow::PickerRow(i18n::LocalizedText label, QWidget *parent) : QAbstractButton(parent), m_label(label)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    retranslate();
}

void PickerRow::setSelected(bool selected)
{
    // setSelectedIndex reapplies the state to every row, so unchanged rows skip the accessibility
    // update and the repaint here.
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    // Screen readers hear which choice is the current one.
    setAccessibleDescription(selected ? tr("Selected") : QString());
    update();
}

QSize PickerRow::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // For example, a label 60 px wide with no margins gives 60 + 12 + 14 = 86 px of width, and the
    // height is the taller of a text line and the 14 px mark.
    return {fontMetrics().horizontalAdvance(text()) + labelSpacing + checkMarkSide + margins.left() + margins.right(),
            std::max(fontMetrics().height(), checkMarkSide) + margins.top() + margins.bottom()};
}

void PickerRow::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = contentsRect();
    const QRect labelArea = area.adjusted(0, 0, -(checkMarkSide + labelSpacing), 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(labelArea, Qt::AlignLeading | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, labelArea.width()));
    if (!m_selected) {
        return;
    }
    // The check mark: a short stroke down and a long one up, in the accent colour.
    const QRectF box(area.right() + 1 - checkMarkSide, area.center().y() - checkMarkSide / 2.0 + 0.5, checkMarkSide,
                     checkMarkSide);
    QPainterPath mark;
    // Points are fractions of the box, so the mark scales with checkMarkSide.
    mark.moveTo(box.left() + box.width() * 0.08, box.top() + box.height() * 0.55);
    mark.lineTo(box.left() + box.width() * 0.38, box.top() + box.height() * 0.85);
    mark.lineTo(box.left() + box.width() * 0.95, box.top() + box.height() * 0.12);
    QPen pen(theme::platformColor(theme::PlatformColor::accent, palette()));
    pen.setWidthF(2.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPath(mark);
}

void PickerRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QAbstractButton::changeEvent(event);
}

void PickerRow::retranslate()
{
    const QString label = m_label.text();
    setText(label);
    setAccessibleName(label);
    // Fetched again so that "Selected" follows the new language too.
    setAccessibleDescription(m_selected ? tr("Selected") : QString());
    updateGeometry();
    update();
}

InlinePicker::InlinePicker(i18n::LocalizedText label, const std::vector<i18n::LocalizedText> &choices,
                           ListSection &section)
    : QObject(&section), m_label(label), m_section(section)
{
    for (std::size_t index = 0; index < choices.size(); ++index) {
        auto *row = new PickerRow(choices[index]);
        section.addRow(row);
        // The index is captured by value, so each row reports its own position, even when it is
        // already the marked one.
        connect(row, &QAbstractButton::clicked, this, [this, index] { emit chosen(index); });
        m_rows.push_back(row);
    }
    section.installEventFilter(this);
    retranslate();
    // Row 0 carries the mark until the owner passes in the stored value.
    setSelectedIndex(0);
}

void InlinePicker::setSelectedIndex(std::size_t index)
{
    m_selectedIndex = index;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        // An index past the last row marks no row, but selectedIndex still returns it.
        m_rows[row]->setSelected(row == index);
    }
}

QString InlinePicker::labelText() const { return m_section.caption()->text(); }

bool InlinePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_section && event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    return QObject::eventFilter(watched, event);
}

void InlinePicker::retranslate()
{
    QLabel *caption = m_section.caption();
    caption->setText(m_label.text());
    // An empty label hides the caption rather than leaving a blank caption line above the rows.
    caption->setVisible(!caption->text().isEmpty());
    m_section.setAccessibleName(caption->text());
}

}  // namespace hb::settings
