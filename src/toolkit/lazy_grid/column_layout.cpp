/*
 * A QLayout that owns its items and places the visible ones in rows of adaptive columns worked out
 * by adaptiveColumns. Every size query and setGeometry go through arrange: heightForWidth,
 * sizeHint and minimumSize call it without moving anything to learn the height, while setGeometry
 * records the column count and then calls it to place the items. Empty (hidden) items take no
 * cell.
 */
#include "toolkit/lazy_grid/column_layout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

#include "toolkit/lazy_grid/grid_geometry.h"

namespace hb::lazy_grid {

namespace {

int itemHeight(const QLayoutItem *item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

}  // namespace

// A width below 1 becomes 1 and a negative spacing 0, matching what adaptiveColumns would do
// anyway.
ColumnLayout::ColumnLayout(int itemWidth, int spacing, QWidget *parent)
    : QLayout(parent), m_itemWidth(std::max(1, itemWidth))
{
    setSpacing(std::max(0, spacing));
    setContentsMargins(0, 0, 0, 0);
}

ColumnLayout::~ColumnLayout()
{
    // The layout owns its items, so each one taken is deleted; deleting a widget item leaves the
    // widget itself to its parent.
    while (QLayoutItem *item = takeAt(0)) {
        delete item;
    }
}

void ColumnLayout::addItem(QLayoutItem *item) { m_items.append(item); }

int ColumnLayout::count() const { return static_cast<int>(m_items.size()); }

// QList::value gives nullptr past the end, which ends QLayout's iteration over items.
QLayoutItem *ColumnLayout::itemAt(int index) const { return m_items.value(index, nullptr); }

QLayoutItem *ColumnLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) {
        return nullptr;
    }
    return m_items.takeAt(index);
}

Qt::Orientations ColumnLayout::expandingDirections() const { return Qt::Horizontal; }

// A zero-height rect is enough because only its width decides the columns.
int ColumnLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize ColumnLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = m_itemWidth + margins.left() + margins.right();
    // For example, an item width of 600 and no margins ask for 600 wide, which is one column with
    // the items stacked.
    return {width, heightForWidth(width)};
}

// No minimum width: in a narrow window the single column narrows rather than forcing the window
// wider.
QSize ColumnLayout::minimumSize() const { return {0, heightForWidth(sizeHint().width())}; }

void ColumnLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // Computed from the same inputs as arrange, so columnCount agrees with the placement below.
    m_columns = adaptiveColumns(rect.marginsRemoved(contentsMargins()).width(), m_itemWidth, spacing()).columns;
    arrange(rect, true);
}

int ColumnLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const ColumnGeometry geometry = adaptiveColumns(area.width(), m_itemWidth, spacing());
    QList<QLayoutItem *> visible;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty()) {
            visible.append(item);
        }
    }
    int y = area.top();
    // adaptiveColumns never gives fewer than one column, so each pass moves forward.
    for (int first = 0; first < visible.size(); first += geometry.columns) {
        const int last = std::min(static_cast<int>(visible.size()), first + geometry.columns);
        // This is narrower than m_itemWidth when one column does not fit: an area 400 wide with
        // items 600 wide gives a single column 400 wide.
        const int columnWidth = static_cast<int>(std::lround(geometry.itemWidth));
        int rowHeight = 0;
        for (int index = first; index < last; ++index) {
            rowHeight = std::max(rowHeight, itemHeight(visible[index], columnWidth));
        }
        if (apply) {
            for (int index = first; index < last; ++index) {
                const int x = area.left() + static_cast<int>(std::lround(geometry.columnX(index - first)));
                // Each item keeps its own height, centred in its row.
                const int height = itemHeight(visible[index], columnWidth);
                // A row 200 tall holding an item 120 tall puts the item 40 below the row's top.
                const QRect cell(x, y + (rowHeight - height) / 2, columnWidth, height);
                // Placed directly, so the widget gets the whole cell whatever its size policy says.
                if (QWidget *widget = visible[index]->widget()) {
                    widget->setGeometry(cell);
                } else {
                    visible[index]->setGeometry(cell);
                }
            }
        }
        // Spacing goes only between rows, never after the last one.
        y += rowHeight + (last < visible.size() ? spacing() : 0);
    }
    // With no visible items, the result is just the top and bottom margins.
    return y - area.top() + contentsMargins().top() + contentsMargins().bottom();
}

}  // namespace hb::lazy_grid
