#pragma once

#include <QScrollArea>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace hb::settings {

// One group of rows on a rounded panel, with thin separators between rows. The panel draws what the
// rows do not draw themselves: the highlight of a row held down and the ring of the row that has
// keyboard focus. Rows are any widgets; button rows (CellButton, Toggle, picker rows) get the
// highlight.
class ListSection : public QWidget {
    Q_OBJECT

public:
    // `keyFilter`, when given, sees the key presses of every row before the row does.
    explicit ListSection(QObject *keyFilter = nullptr, QWidget *parent = nullptr);

    // Adds a row at the end; the section gives it the list's row padding and minimum height.
    void addRow(QWidget *row);
    [[nodiscard]] const std::vector<QWidget *> &rows() const { return m_rows; }

    // Rows that keyboard focus can land on, in order.
    [[nodiscard]] std::vector<QWidget *> focusableRows() const;

    // A line above the panel in the secondary label colour, e.g. a picker's label; hidden while
    // it has no text.
    [[nodiscard]] QLabel *caption() const { return m_caption; }

    // Padding of every row and the height a row never goes below, in points.
    static constexpr int rowHorizontalPadding = 16;
    static constexpr int rowVerticalPadding = 8;
    static constexpr int minimumRowHeight = 44;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] QRect panelRect() const;
    void recolor();

    QObject *m_keyFilter = nullptr;
    QLabel *m_caption = nullptr;
    QVBoxLayout *m_layout = nullptr;
    std::vector<QWidget *> m_rows;
    bool m_keyboardFocus = false;
};

// The list of a settings page: sections stacked with space between them, scrolling when the window
// is short. Up and Down move keyboard focus between rows across sections; Enter on a focused button
// row runs it as a click does (Space is the buttons' own key); Tab walks the rows as well.
class SettingsList : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsList(QWidget *parent = nullptr);

    // A new empty section at the end.
    ListSection *addSection();

    [[nodiscard]] std::vector<QWidget *> focusableRows() const;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recolor();
    void focusFirstRowIfFocusIsLost();
    bool moveFocus(int step);

    QWidget *m_content = nullptr;
    QVBoxLayout *m_layout = nullptr;
    std::vector<ListSection *> m_sections;
};

}  // namespace hb::settings
