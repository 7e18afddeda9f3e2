#pragma once

#include <QAbstractButton>
#include <QObject>

#include <vector>

#include "platform/i18n/localized_text.h"

namespace hb::settings {

class ListSection;

// One choice of an inline picker: its label and, at the trailing edge, a check mark in the accent
// colour while it is the selected one. A click, Space or Enter chooses it.
class PickerRow : public QAbstractButton {
    Q_OBJECT

public:
    explicit PickerRow(i18n::LocalizedText label, QWidget *parent = nullptr);

    [[nodiscard]] QString labelText() const { return text(); }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    i18n::LocalizedText m_label;
    bool m_selected = false;
};

// A picker whose choices stand directly as rows of a list section, in the order given, with the
// picker's label as the section's caption. Choosing a row reports its index; the picker marks
// whatever index it is told is selected, so the mark follows the stored value and never runs ahead
// of it.
class InlinePicker : public QObject {
    Q_OBJECT

public:
    InlinePicker(i18n::LocalizedText label, const std::vector<i18n::LocalizedText> &choices, ListSection &section);

    void setSelectedIndex(std::size_t index);
    [[nodiscard]] std::size_t selectedIndex() const { return m_selectedIndex; }
    [[nodiscard]] const std::vector<PickerRow *> &rows() const { return m_rows; }
    [[nodiscard]] QString labelText() const;

signals:
    // The user chose the row at `index` (also when it is already the selected one).
    void chosen(std::size_t index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();

    i18n::LocalizedText m_label;
    ListSection &m_section;
    std::vector<PickerRow *> m_rows;
    std::size_t m_selectedIndex = 0;
};

}  // namespace hb::settings
