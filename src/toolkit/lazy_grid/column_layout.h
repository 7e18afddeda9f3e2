#pragma once

#include <QLayout>
#include <QList>

namespace hb::lazy_grid {

// A layout that puts its items into adaptive columns of exactly one width, like the lazy grid but
// for a handful of widgets that are always built: as many columns as fit, `spacing` apart and
// centred, rows `spacing` apart, each row as tall as its tallest item. With less room than one
// column the single column takes the width there is.
class ColumnLayout : public QLayout {
    Q_OBJECT

public:
    ColumnLayout(int itemWidth, int spacing, QWidget *parent = nullptr);
    ~ColumnLayout() override;

    [[nodiscard]] int itemWidth() const { return m_itemWidth; }
    // The number of columns the current geometry holds.
    [[nodiscard]] int columnCount() const { return m_columns; }

    void addItem(QLayoutItem *item) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays out into `rect`, moving the items only when `apply`; gives the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_itemWidth;
    int m_columns = 1;
};

}  // namespace hb::lazy_grid
