#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

#include "toolkit/lazy_grid/grid_geometry.h"

namespace hb::lazy_grid {

// A vertically scrolling grid that builds a cell widget only for the rows in or near view.
//
// The grid shows a list of items, each named by an id the owner chooses (a catalog raw value, say);
// a cell is built through the factory when its row comes within half a viewport of the view, and
// deleted once its row is more than a viewport away, so the number of live cells depends on the
// viewport, never on the item count. Columns are adaptive: as many columns of exactly the item
// width as fit, `spacing` apart, centred; rows are `spacing` apart, each as tall as the row height
// function says for its items (the tallest of them, say), so rows of short cells stay close.
//
// The header and the columns keep the scroll bar's room beside them while the bar is hidden, so
// they stay where they are when it appears or goes.
//
// Above the cells sits an optional header that scrolls with them, and over the top of the view an
// optional inset (a top bar): the content starts below the inset and scrolls under it, so anything
// translucent in the inset lets the content show through.
//
// Scrolling: the wheel, the scroll bar, Page Up/Down, Home/End and the arrow keys.
//
// Keyboard focus: Tab and Shift+Tab go through the inset, the header and then the cells in the
// order of the items, and the view scrolls to show the control the focus lands on. The cell that
// holds the focus is kept while it is out of view.
class LazyGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Builds the cell of the item at `index` of the current list. The grid owns what it returns.
    using CellFactory = std::function<QWidget *(int index)>;
    // The height of the row holding the items [firstIndex, endIndex) of the current list at the
    // column width (the item width, or less in a view narrower than one column). Asked for every row whenever the width, the columns or the items change, so it
    // should measure cheaply; with setEstimatesFarRows, only for the rows near the view then, and
    // for the others as they come near.
    using RowHeight = std::function<int(int firstIndex, int endIndex, int itemWidth)>;
    // One height for every row; without either function, every row is as tall as a built cell.
    using RowHeightForWidth = std::function<int(int itemWidth)>;

    explicit LazyGrid(QWidget *parent = nullptr);
    ~LazyGrid() override;

    void setCellFactory(CellFactory factory);
    void setRowHeight(RowHeight rowHeight);
    void setRowHeightForWidth(RowHeightForWidth rowHeight);
    // Measures every row again, as after a change of the texts or fonts the row heights follow.
    void invalidateRowHeights();
    // With a row height function, measures only the rows within a viewport of the view; the others
    // take the mean height of the rows measured at this width until they come that near, and are
    // measured then without moving what is on screen. Off by default: every row is measured
    // whenever the width, the columns or the items change.
    void setEstimatesFarRows(bool estimates);

    // The items to show, in order, by id. Cells of ids still in the list are kept and move to their
    // new place; the others go at once. Ids are expected to be unique.
    void setItems(QList<std::int64_t> ids);
    // Drops every cell so that each is built again from the factory.
    void rebuildCells();
    [[nodiscard]] const QList<std::int64_t> &items() const { return m_ids; }
    [[nodiscard]] int itemCount() const { return static_cast<int>(m_ids.size()); }

    // The width of every column, in points; the grid lays out again at once. When not even one
    // column of this width fits the view, the one column is as wide as the view allows.
    void setItemWidth(int width);
    [[nodiscard]] int itemWidth() const { return m_itemWidth; }
    void setSpacing(int spacing);
    [[nodiscard]] int spacing() const { return m_spacing; }
    // Space around the block of cells (not around the header).
    void setGridMargins(const QMargins &margins);

    // A widget above the cells, as wide as the columns' room, that scrolls with them. The grid owns it;
    // nullptr removes (and deletes) the current one.
    void setHeader(QWidget *header);
    [[nodiscard]] QWidget *header() const { return m_header; }
    // A widget over the top of the view that stays put while the content scrolls under it. The
    // grid owns it; nullptr removes (and deletes) the current one.
    void setTopInset(QWidget *inset);
    [[nodiscard]] QWidget *topInset() const { return m_topInset; }

    // What the layout currently is.
    [[nodiscard]] ColumnGeometry columnGeometry() const;
    // The height of a row as laid out (an estimate for a row far from the view while estimates are
    // on); 0 for a row out of range or before anything could be measured.
    [[nodiscard]] int rowHeight(int row) const;
    // Whether the row's height was measured rather than estimated.
    [[nodiscard]] bool isRowMeasured(int row) const;
    // Where the item's cell stands in content coordinates (0 is the top of the scrolled content);
    // an empty rectangle for an index out of range.
    [[nodiscard]] QRect cellRect(int index) const;
    // The built cell of the item at `index`, or nullptr while none is built.
    [[nodiscard]] QWidget *cellAt(int index) const;
    [[nodiscard]] int builtCellCount() const { return static_cast<int>(m_cells.size()); }
    // The most cells alive at once since the grid was made (or since resetCellHighWater()).
    [[nodiscard]] int cellHighWater() const { return m_highWater; }
    void resetCellHighWater() { m_highWater = builtCellCount(); }

    [[nodiscard]] int scrollPosition() const;
    void setScrollPosition(int position);
    // The content's full height, including the inset, header and margins.
    [[nodiscard]] int contentHeight() const { return m_contentHeight; }

signals:
    // The frames of the cells moved on screen: the content scrolled or was laid out again. One
    // signal per change, for whoever watches the scroll state; never while no cell is built.
    void cellFramesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void orderTabStops();
    void scrollToShow(const QWidget *widget);
    void relayout();
    void updateBuiltCells();
    void placeCell(int index, QWidget *cell) const;
    void dropCell(std::int64_t id);
    [[nodiscard]] int measureUniformRowHeight(int columnWidth);
    // Where each row starts below the grid's top, measured again when stale or the columns or
    // their width changed; false while nothing can be measured yet.
    bool ensureRowTops(const ColumnGeometry &geometry);
    // Measures the rows near the view that hold an estimate, and estimates the rest again; true
    // when a height changed. `shift` gets how far the row at the view's top moved.
    bool measureRowsNearView(int *shift);
    [[nodiscard]] int measureRow(int row) const;
    void sumRowTops();
    // Lays the content out again after rows near the view were measured while scrolling, moving
    // the scroll position by `shift` so that what is on screen stays where it is.
    void applyMeasuredRows(int shift);
    [[nodiscard]] static int columnWidthOf(const ColumnGeometry &geometry);
    [[nodiscard]] int rowTopsCount() const { return static_cast<int>(m_rowTops.size()); }
    [[nodiscard]] int gridTop() const;
    // The width the header and the columns are laid out in: the view's, less the scroll bar's
    // room even while the bar is hidden.
    [[nodiscard]] int layoutWidth() const;

    CellFactory m_factory;
    RowHeight m_rowHeight;
    QList<std::int64_t> m_ids;
    QHash<std::int64_t, int> m_indexOfId;
    QHash<std::int64_t, QWidget *> m_cells;
    QWidget *m_content = nullptr;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_topInset;
    int m_itemWidth = 200;
    int m_spacing = 12;
    QMargins m_gridMargins;
    // Row r starts m_rowTops[r] below the grid's top; the last entry is where a row after the last
    // would start (the rows' heights and gaps summed), so a band finds its rows by binary search.
    QList<int> m_rowTops;
    std::vector<int> m_rowHeights;
    std::vector<bool> m_rowMeasured;
    bool m_estimatesFarRows = false;
    // Set while the scroll position follows rows measured above the view: the pixels on screen
    // stay as they are.
    bool m_holdingPixels = false;
    bool m_rowTopsStale = true;
    int m_rowTopsColumns = 0;
    int m_rowTopsWidth = 0;
    int m_contentHeight = 0;
    int m_highWater = 0;
};

}  // namespace hb::lazy_grid
