#pragma once

#include <QStringList>
#include <QWidget>

namespace hb::widgets {

// A segmented picker: a row of equally wide segments in a rounded well, the selected one raised.
//
// A click on another segment, or Left/Right while it has focus, selects that segment and emits
// selectionChanged. Choosing the segment that is already selected does nothing and emits nothing.
// setSelectedIndex() is how the owner shows a value it holds; it emits nothing either.
//
// Screen readers see a list of tabs, one per segment, the selected one marked, as for a tab bar.
class SegmentedPicker : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedPicker(QStringList labels, QWidget *parent = nullptr);

    [[nodiscard]] const QStringList &labels() const { return m_labels; }
    void setLabels(QStringList labels);
    [[nodiscard]] int count() const { return static_cast<int>(m_labels.size()); }

    // -1 when nothing is selected (no segments, or an index out of range was set).
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);

    // Chooses a segment as a click on it does: emits selectionChanged when it is another one than
    // the selected one. Assistive technologies press segments through this.
    void choose(int index);

    // Where a segment stands in the picker's own coordinates; empty for an index out of range.
    [[nodiscard]] QRect segmentRect(int index) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    // The user chose another segment.
    void selectionChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void announceSelection();
    [[nodiscard]] int segmentAt(const QPoint &point) const;
    [[nodiscard]] QFont labelFont(bool selected) const;

    QStringList m_labels;
    int m_selected = -1;
    int m_pressed = -1;
};

}  // namespace hb::widgets
